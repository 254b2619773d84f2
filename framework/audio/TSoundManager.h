#pragma once

#include "framework/core/TClock.h"
#include "platform/audio/AudioDevice.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class TSoundStream;

// The audio engine: the output device, the playing streams, master and group volumes, the enabled
// flag, the sound lock and the sound thread that keeps the streams' buffers filled.
//
// One lock guards every stream and the manager's own state; it is taken by the sound thread for a
// whole service pass and by the main thread around every operation on sounds. It is an ordinary
// in-process lock: nothing outside the process can hold it. Lock order: this lock, then the
// device's mixer lock (taken inside buffer calls); the output callback takes only the latter.
class TSoundManager {
public:
    // Master volume 1, no streams, no group volumes, enabled; no device and no thread yet.
    TSoundManager();
    // Stops and joins the sound thread, then releases every stream and the device.
    ~TSoundManager();

    TSoundManager(const TSoundManager&) = delete;
    TSoundManager& operator=(const TSoundManager&) = delete;

    // The manager of the process (the first one alive), or null before sound is set up.
    static TSoundManager* Instance();

    // Starts the sound thread (once) and opens the sound card; false when there is no usable
    // output, and the program then runs silent. True at once when already set up.
    bool Init();
    // The same with a given device (a null one in tests); a null device leaves sound off.
    bool Init(std::unique_ptr<platform::audio::AudioDevice> device);

    void Lock();
    void Unlock();

    // One service pass over the streams; the caller holds the lock.
    void Update(bool fromSoundThread);
    // The main thread's half of the service: releases retired streams and tells listeners.
    void NotifyListeners();
    // How soon that half has work, for the main loop's sleep: at once while finished streams wait
    // to be released or a listener waits to be told; within the sound thread's period while a
    // queued source may take over, since its hand-over tells a listener; else kNothingDue.
    // Refilling the streams is the sound thread's work, on its own pace: however long the main
    // loop sleeps, no stream runs dry.
    std::uint32_t MillisecondsUntilMainService();

    void AddStream(const std::shared_ptr<TSoundStream>& stream);
    void RemoveStream(TSoundStream* stream);
    // The caller holds the lock: moves the stream to the retired list, to be released on the main
    // thread.
    void RetireStream(TSoundStream* stream);

    float GetGroupVolume(int group);
    void SetMasterVolume(float volume);
    void SetGroupVolume(int group, float volume);
    void ApplyAllVolumes();
    void ApplyStreamVolume(TSoundStream& stream);
    void SetEnabled(bool enabled);

    bool IsEnabled() const { return enabled_; }
    bool IsInitialised() const { return initialised_; }
    bool IsShuttingDown() const { return shutDown_; }
    int GetLockDepth() const { return lockDepth_; }
    std::size_t GetStreamCount();
    std::size_t GetRetiredCount();

    // A device buffer for a stream, or null when sound is off or the format is not supported.
    std::shared_ptr<platform::audio::SoundBuffer> CreateBuffer(const platform::audio::PcmFormat& format,
                                                               std::uint32_t bytes);

private:
    void StartThread();
    void ThreadProc();

    std::recursive_mutex mutex_;
    int lockDepth_ = 0;

    std::unique_ptr<platform::audio::AudioDevice> device_;
    std::list<std::shared_ptr<TSoundStream>> streams_;
    std::list<std::shared_ptr<TSoundStream>> retired_;
    float masterVolume_ = 1.0f;
    std::map<int, float> groupVolumes_;

    TClock serviceClock_;
    bool initialised_ = false;
    bool shutDown_ = false;
    bool enabled_ = true;

    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
};

// Holds the sound lock for its scope; does nothing without a manager.
class TSoundLock {
public:
    explicit TSoundLock(TSoundManager* manager) : manager_(manager) {
        if (manager_) {
            manager_->Lock();
        }
    }
    ~TSoundLock() {
        if (manager_) {
            manager_->Unlock();
        }
    }
    TSoundLock(const TSoundLock&) = delete;
    TSoundLock& operator=(const TSoundLock&) = delete;

private:
    TSoundManager* manager_;
};
