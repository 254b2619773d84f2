/*
 * Owns the audio device, the list of playing streams and the group volumes, and runs a sound
 * thread that services the streams. The thread wakes every 50 ms, but Update services only after
 * more than 500 ms on the service clock. A finished stream moves to a retired list when the thread
 * finds it, or is removed at once for other callers. The main thread releases retired streams and
 * delivers hand-over notices in NotifyListeners, and MillisecondsUntilMainService says how soon to
 * call it. One manager is published atomically, and only that one installs the sound asset loader.
 */
#include "framework/audio/TSoundManager.h"

#include "framework/audio/SoundAssetLoader.h"
#include "framework/audio/TSoundStream.h"
#include "framework/core/DebugLog.h"
#include "framework/core/DueTime.h"
#include "platform/audio/SdlAudioDevice.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kServiceIntervalMs = 500;
constexpr std::uint32_t kThreadPeriodMs = 50;
constexpr auto kThreadPeriod = std::chrono::milliseconds(kThreadPeriodMs);

// Set only by a constructor that finds it empty, and cleared only by that same manager's
// destructor.
std::atomic<TSoundManager*> gInstance{nullptr};

}  // namespace

TSoundManager::TSoundManager() {
    TSoundManager* none = nullptr;
    // A manager made while another is registered stays unregistered and installs nothing.
    if (gInstance.compare_exchange_strong(none, this)) {
        SoundAssetLoader::Install();
    }
}

TSoundManager::~TSoundManager() {
    {
        std::lock_guard lock(mutex_);
        std::lock_guard wakeLock(wakeMutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    // The thread has joined, so only this thread touches the lists; streams are dropped before the
    // device that made their buffers.
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    retired_.clear();
    streams_.clear();
    device_.reset();
    groupVolumes_.clear();
    TSoundManager* self = this;
    // Only the registered manager empties the slot and withdraws the loader.
    if (gInstance.compare_exchange_strong(self, nullptr)) {
        SoundAssetLoader::Withdraw();
    }
}

TSoundManager* TSoundManager::Instance() { return gInstance.load(); }

bool TSoundManager::Init() {
    if (initialised_) {
        return true;
    }
    std::string error;
    auto device = platform::audio::SdlAudioDevice::Open(&error);
    if (!device) {
        // The thread starts even without a device, so added streams are still serviced;
        // initialised_ stays false and CreateBuffer returns empty.
        StartThread();
        DebugLog("Sound device could not be opened: %s", error.c_str());
        return false;
    }
    return Init(std::move(device));
}

bool TSoundManager::Init(std::unique_ptr<platform::audio::AudioDevice> device) {
    if (initialised_) {
        return true;
    }
    StartThread();
    // An empty device also leaves the manager uninitialised with its thread running, so Init may
    // be tried again.
    if (!device) {
        return false;
    }
    Lock();
    device_ = std::move(device);
    initialised_ = true;
    Unlock();
    return true;
}

void TSoundManager::StartThread() {
    // Init may be called again after a failed start; one thread serves the manager all its life.
    if (thread_.joinable()) {
        return;
    }
    // The service clock starts here, so the first servicing pass comes more than 500 ms after the
    // thread starts.
    Lock();
    serviceClock_.Reset();
    serviceClock_.Start();
    Unlock();
    thread_ = std::thread(&TSoundManager::ThreadProc, this);
}

void TSoundManager::ThreadProc() {
    while (!quit_) {
        Lock();
        // Checked again under the lock, so a destructor that set quit_ meanwhile gets no further
        // pass.
        if (!quit_) {
            Update(true);
        }
        Unlock();
        std::unique_lock wakeLock(wakeMutex_);
        // Waits up to 50 ms, and returns at once when the destructor sets quit_ and notifies.
        wake_.wait_for(wakeLock, kThreadPeriod, [this] { return quit_.load(); });
    }
}

void TSoundManager::Lock() {
    mutex_.lock();
    // lockDepth_ is only changed while mutex_ is held.
    ++lockDepth_;
}

void TSoundManager::Unlock() {
    --lockDepth_;
    mutex_.unlock();
}

void TSoundManager::Update(bool fromSoundThread) {
    // With 50 ms wakes, a servicing pass comes on about every eleventh one, once the clock has
    // passed 500 ms.
    if (serviceClock_.GetTime() <= kServiceIntervalMs) {
        return;
    }
    serviceClock_.Reset();
    serviceClock_.Start();
    // A snapshot, because retiring or removing a stream changes streams_ during the walk.
    const std::vector<std::shared_ptr<TSoundStream>> snapshot(streams_.begin(), streams_.end());
    for (const auto& stream : snapshot) {
        if (!stream->Service(false)) {
            if (fromSoundThread) {
                // The sound thread only moves the stream aside, so its last reference is dropped
                // when NotifyListeners clears retired_; other callers remove it outright.
                RetireStream(stream.get());
            } else {
                RemoveStream(stream.get());
            }
        }
    }
}

void TSoundManager::NotifyListeners() {
    TSoundLock lock(this);
    // Releases the streams the sound thread set aside since the last call.
    retired_.clear();
    const std::vector<std::shared_ptr<TSoundStream>> snapshot(streams_.begin(), streams_.end());
    for (const auto& stream : snapshot) {
        if (auto listener = stream->GetListener().lock()) {
            // TSoundData::StreamNotify clears the stream's listener, so each hand-over is reported
            // once.
            listener->StreamNotify(*stream);
        }
    }
}

std::uint32_t TSoundManager::MillisecondsUntilMainService() {
    TSoundLock lock(this);
    if (!retired_.empty()) {
        // 0 means call NotifyListeners now, since there are retired streams to release or a
        // listener waiting. A stream that tells on hand-over asks for a look within 50 ms;
        // otherwise the result is kNothingDue.
        return 0;
    }
    std::uint32_t due = kNothingDue;
    for (const auto& stream : streams_) {
        if (!stream->GetListener().expired()) {
            return 0;
        }
        if (stream->TellsOnHandOver()) {
            due = kThreadPeriodMs;
        }
    }
    return due;
}

void TSoundManager::AddStream(const std::shared_ptr<TSoundStream>& stream) {
    TSoundLock lock(this);
    streams_.push_back(stream);
}

void TSoundManager::RemoveStream(TSoundStream* stream) {
    TSoundLock lock(this);
    // The entry may hold the last reference: let it go after the lists are consistent.
    std::list<std::shared_ptr<TSoundStream>> removed;
    const auto matches = [stream](const std::shared_ptr<TSoundStream>& s) { return s.get() == stream; };
    // Both lists are searched, so an already retired stream is taken too. removed is destroyed
    // before the lock, so the streams are released still under it but after both lists are
    // updated.
    for (auto* list : {&streams_, &retired_}) {
        for (auto it = list->begin(); it != list->end();) {
            // Taken before the splice, which unlinks it from the list being walked.
            auto next = std::next(it);
            if (matches(*it)) {
                removed.splice(removed.end(), *list, it);
            }
            it = next;
        }
    }
}

void TSoundManager::RetireStream(TSoundStream* stream) {
    // Takes no lock itself; its caller here, Update on the sound thread, runs under the manager
    // lock.
    const auto it = std::find_if(streams_.begin(), streams_.end(),
                                 [stream](const std::shared_ptr<TSoundStream>& s) { return s.get() == stream; });
    if (it != streams_.end()) {
        retired_.splice(retired_.end(), streams_, it);
    }
}

float TSoundManager::GetGroupVolume(int group) {
    TSoundLock lock(this);
    const auto it = groupVolumes_.find(group);
    // The group scales the master: master 0.8 and group 0.5 give 0.4, and a group never set plays
    // at the master volume.
    return it == groupVolumes_.end() ? masterVolume_ : masterVolume_ * it->second;
}

void TSoundManager::SetMasterVolume(float volume) {
    {
        TSoundLock lock(this);
        masterVolume_ = volume;
    }
    // The new value is pushed to the streams only after it is stored.
    ApplyAllVolumes();
}

void TSoundManager::SetGroupVolume(int group, float volume) {
    {
        TSoundLock lock(this);
        groupVolumes_[group] = volume;
    }
    ApplyAllVolumes();
}

void TSoundManager::ApplyAllVolumes() {
    TSoundLock lock(this);
    for (const auto& stream : streams_) {
        ApplyStreamVolume(*stream);
    }
}

void TSoundManager::ApplyStreamVolume(TSoundStream& stream) {
    const float volume = GetGroupVolume(stream.GetGroup());
    // A step away and back, so that the device always sees a change.
    stream.SetVolume(volume >= 0.5f ? volume - 0.05f : volume + 0.05f);
    // 0.8 is sent as 0.75 then 0.8, and 0.2 as 0.25 then 0.2.
    stream.SetVolume(volume);
}

void TSoundManager::SetEnabled(bool enabled) {
    TSoundLock lock(this);
    enabled_ = enabled;
    const std::vector<std::shared_ptr<TSoundStream>> snapshot(streams_.begin(), streams_.end());
    for (const auto& stream : snapshot) {
        // Disabling suspends every stream; enabling resumes each one and reapplies volumes to all
        // streams. With no streams, only enabled_ changes.
        stream->SetSuspended(!enabled);
        if (enabled) {
            ApplyAllVolumes();
        }
    }
}

std::size_t TSoundManager::GetStreamCount() {
    TSoundLock lock(this);
    return streams_.size();
}

std::size_t TSoundManager::GetRetiredCount() {
    TSoundLock lock(this);
    return retired_.size();
}

std::shared_ptr<platform::audio::SoundBuffer> TSoundManager::CreateBuffer(const platform::audio::PcmFormat& format,
                                                                          std::uint32_t bytes) {
    TSoundLock lock(this);
    // Empty until Init has installed a device.
    if (!initialised_ || !device_) {
        return nullptr;
    }
    return device_->CreateBuffer(format, bytes);
}
