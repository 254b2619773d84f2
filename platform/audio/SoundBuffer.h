#pragma once

#include "platform/audio/PcmFormat.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::audio {

class AudioMixer;

// One secondary sound buffer mixed into the output: a block of PCM played from a moving cursor,
// once or as a ring. Callers serialise their own use of one buffer; everything the mixer reads is
// guarded by the mixer's lock, so the output thread never sees a half-made change.
class SoundBuffer {
public:
    static constexpr std::uint32_t kStatusPlaying = 0x1;
    static constexpr std::uint32_t kStatusBufferLost = 0x2;  // kept for callers that test it; never set
    static constexpr std::uint32_t kStatusLooping = 0x4;

    static constexpr std::int32_t kVolumeMin = -10000;  // hundredths of a decibel: silence
    static constexpr std::int32_t kVolumeMax = 0;

    static constexpr std::uint32_t kMinBytes = 4;
    static constexpr std::uint32_t kMaxBytes = 0x0FFFFFFF;
    static constexpr std::uint32_t kNotifyAtStop = 0xFFFFFFFF;

    // Only 1 or 2 channels of 16-bit samples at 100..200,000 Hz and a size of kMinBytes..kMaxBytes
    // (at least one sample frame) are accepted; anything else gives null.
    static std::shared_ptr<SoundBuffer> Create(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                                               std::uint32_t bytes);
    ~SoundBuffer();

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const PcmFormat& Format() const { return format_; }
    std::uint32_t Size() const { return size_; }

    // Gives a writable view of [offset, offset + bytes) holding the buffer's current bytes; the
    // written bytes reach the mixer at Unlock. One region at a time, never wrapping the end.
    std::span<std::uint8_t> Lock(std::uint32_t offset, std::uint32_t bytes);
    bool Unlock();

    // Starts from the current position; a buffer played without looping stops itself at its end.
    void Play(bool looping);
    // Stops and keeps the position.
    void Stop();

    // Play cursor and write cursor in bytes. While playing, the write cursor leads by about 10 ms
    // (the data up to it may already be on its way out); stopped, both are equal.
    void GetCurrentPosition(std::uint32_t& play, std::uint32_t& write) const;
    std::uint32_t GetStatus() const;

    // Clamped to kVolumeMin..kVolumeMax; the gain is 10^(v/2000), exactly 0 at kVolumeMin.
    void SetVolume(std::int32_t hundredthsOfDecibel);
    std::int32_t GetVolume() const;

    // Positions are checked and accepted, but nothing is signalled: callers poll the cursors.
    bool SetNotificationPositions(std::span<const std::uint32_t> offsets) const;

    // Buffers are never lost here; kept so callers written for a losable device have their path.
    bool Restore() { return true; }

    static float GainOf(std::int32_t hundredthsOfDecibel);

private:
    friend class AudioMixer;

    SoundBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format, std::uint32_t bytes);

    // Called by the mixer with its lock held: adds this buffer's next frames to the accumulator
    // (interleaved stereo at the output rate) and moves the cursor.
    void MixInto(std::int32_t* accumulator, int frames);
    std::int32_t SampleAt(std::uint32_t frame, int channel) const;
    std::uint32_t WriteLeadFrames() const;

    std::shared_ptr<AudioMixer> mixer_;
    PcmFormat format_;
    std::uint32_t size_;
    std::uint32_t frames_;
    std::uint64_t step_;  // source frames per output frame, 32.32 fixed point

    // Guarded by the mixer's lock.
    std::vector<std::int16_t> samples_;
    std::uint64_t position_ = 0;  // source frame, 32.32 fixed point
    bool playing_ = false;
    bool looping_ = false;
    std::int32_t volume_ = kVolumeMax;
    float gain_ = 1.0f;

    // Owned by the caller between Lock and Unlock.
    std::vector<std::uint8_t> staging_;
    std::uint32_t lockedOffset_ = 0;
    bool locked_ = false;
};

}  // namespace platform::audio
