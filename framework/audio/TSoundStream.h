#pragma once

#include "framework/core/TClock.h"
#include "framework/audio/TStreamNotify.h"
#include "framework/audio/TStreamSpooler.h"
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <memory>

class TSoundInstance;

// One playing sound: a device buffer used as a ring of two halves, refilled from a spooler. A
// source that fits the buffer whole may play it once instead ("one-shot"). Without a device the
// stream still runs, silently, by its clock. Every operation runs under the sound lock.
class TSoundStream : public std::enable_shared_from_this<TSoundStream> {
public:
    // Which half of the buffer a refill writes.
    enum Region { kNone = 0, kFirstHalf = 1, kSecondHalf = 2 };

    // Makes the stream and registers it with the sound manager (when there is one). The listener
    // goes with this first source: it is told when the stream moves on to a queued source.
    static std::shared_ptr<TSoundStream> Create(std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                                                std::weak_ptr<TStreamNotify> listener);
    ~TSoundStream();

    TSoundStream(const TSoundStream&) = delete;
    TSoundStream& operator=(const TSoundStream&) = delete;

    // Makes the device buffer (when sound is set up) and fills its first half.
    void CreateBuffer(int samplesPerSecond, int channels, int bitsPerSample, float seconds);
    void Play(bool oneShot);
    void SetPaused(bool paused);
    void SetSuspended(bool suspended);
    void SetVolume(float volume);
    void Stop(bool fromSoundThread);
    // One refill step; false once the stream has finished.
    bool Service(bool initialFill);

    // Queues a source to follow the current one without a gap, with its own listener.
    void QueueNext(std::unique_ptr<TStreamSpooler> spooler, std::weak_ptr<TStreamNotify> listener);
    void AdvanceSpooler();

    int GetGroup() const { return group_; }
    bool IsPaused() const { return paused_; }
    bool IsSuspended() const { return suspended_; }
    bool IsOneShot() const { return oneShot_; }
    bool IsFinished() const { return finished_; }
    bool HasBuffer() const { return buffer_ != nullptr; }
    std::uint32_t GetBufferBytes() const { return bufferBytes_; }
    float GetBufferSeconds() const { return bufferSeconds_; }
    std::int32_t GetDrainBytes() const { return drainBytes_; }
    bool HasSourceEnded() const { return sourceEnded_; }
    const std::shared_ptr<platform::audio::SoundBuffer>& GetBuffer() const { return buffer_; }

    const std::weak_ptr<TStreamNotify>& GetListener() const { return listener_; }
    void ClearListener() { listener_.reset(); }
    // A queued source will take over, and its hand-over has a listener to tell.
    bool TellsOnHandOver() const { return nextSpooler_ != nullptr && !nextListener_.expired(); }
    const std::weak_ptr<TSoundInstance>& GetInstance() const { return instance_; }
    void SetInstance(std::weak_ptr<TSoundInstance> instance) { instance_ = std::move(instance); }

    // Device buffer size for a length of sound: rounded to whole bytes, raised to a multiple of
    // 8, kept within 4..0x0FFFFFFF.
    static std::uint32_t BufferBytesFor(std::uint32_t bytesPerSecond, float seconds);
    // Device attenuation in hundredths of a decibel for a volume of 0..1.
    static std::int32_t AttenuationFor(float volume);
    // The half to refill for the cursors, or kNone when neither half is free yet.
    static Region ChooseHalf(bool initialFill, std::uint32_t play, std::uint32_t write, std::uint32_t half);

private:
    TSoundStream(std::unique_ptr<TStreamSpooler> spooler, bool loop, int group,
                 std::weak_ptr<TStreamNotify> listener);

    bool ServiceWithoutBuffer();
    void Finish();

    std::unique_ptr<TStreamSpooler> spooler_;
    std::unique_ptr<TStreamSpooler> nextSpooler_;
    std::weak_ptr<TStreamNotify> nextListener_;
    std::weak_ptr<TStreamNotify> queuedListener_;
    std::weak_ptr<TStreamNotify> listener_;
    std::weak_ptr<TSoundInstance> instance_;
    std::shared_ptr<platform::audio::SoundBuffer> buffer_;
    bool sourceEnded_ = false;
    bool oneShot_ = false;
    std::uint32_t bufferBytes_ = 0;
    float bufferSeconds_ = 0.0f;
    std::int32_t drainBytes_ = 0;
    int group_;
    bool loop_;
    bool paused_ = false;
    bool suspended_ = false;
    bool started_ = false;
    bool finished_ = false;
    TClock clock_;
    Region lastRegion_ = kNone;
};
