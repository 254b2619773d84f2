/*
 * Tests TSoundManager with AudioRig's fake clock and rendered output. They cover group volumes and
 * how changes reach playing buffers, when streams are refilled, and finished streams waiting for
 * the main thread. They also cover the main loop sleeping while a stream plays, enabling and
 * disabling, starting without a device or driver, shutdown, SDL's dummy output and the sound lock.
 * Several tests hold TSoundLock so the real sound thread stays off, then call Update themselves,
 * which makes each pass happen at a known clock time. Threads are counted from /proc/self/task.
 */
#include "framework/audio/TSoundManager.h"
#include "tests/framework/audio/AudioRig.h"
#include "tests/framework/core/IdlePumpRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// Waits for the sound thread to do something, with a generous bound.
template <typename Condition>
bool eventually(Condition condition) {
    // Up to 500 tries, 5 ms apart, which is about 2.5 s, then one last check.
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

TEST(TSoundManagerTest, GroupVolumeIsMasterTimesTheGroupsOwnFactor) {
    AudioRig rig;
    TSoundManager& manager = *rig.manager;
    // Groups that were never set read as 1.0, and so do negative groups.
    EXPECT_FLOAT_EQ(manager.GetGroupVolume(1000), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetGroupVolume(-1), 1.0f);
    manager.SetMasterVolume(0.8f);
    manager.SetGroupVolume(1001, 0.5f);
    struct Case {
        int group;
        float volume;
    };
    // Group 1001 gets 0.8 × 0.5 = 0.4. Every other group, including unset ones, follows the master
    // volume alone.
    const Case cases[] = {{1001, 0.4f}, {1000, 0.8f}, {-1, 0.8f}, {7, 0.8f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(manager.GetGroupVolume(c.group), c.volume) << c.group;
    }
}

TEST(TSoundManagerTest, VolumeChangesReachPlayingStreams) {
    AudioRig rig;
    auto data = openTone(3.0, 2, 44100);
    auto music = startStream(data, true, false, 1001);
    auto effect = startStream(data, true, false, 1000);
    // Buffer volumes are attenuations, and 0 is what the test expects at full volume.
    EXPECT_EQ(music->GetBuffer()->GetVolume(), 0);
    rig.manager->SetMasterVolume(0.8f);
    rig.manager->SetGroupVolume(1001, 0.5f);
    EXPECT_EQ(music->GetBuffer()->GetVolume(), TSoundStream::AttenuationFor(0.4f));
    EXPECT_EQ(effect->GetBuffer()->GetVolume(), TSoundStream::AttenuationFor(0.8f));
    rig.manager->SetGroupVolume(1000, 0.0f);
    // A group at 0.0 must give -10000.
    EXPECT_EQ(effect->GetBuffer()->GetVolume(), -10000);
}

TEST(TSoundManagerTest, MixedOutputHasTheTonesEnergyAtVolumeOneAndNoneAtZero) {
    struct Case {
        float groupVolume;
        double minRms;
        double maxRms;
    };
    // A sine's RMS is its peak over √2, so half of 16-bit full scale gives about 11585. The bounds
    // are ±5% of that, or exactly 0 when the group is silent.
    const double toneRms = 0.5 * 32767 / std::sqrt(2.0);
    const Case cases[] = {{1.0f, toneRms * 0.95, toneRms * 1.05}, {0.0f, 0.0, 0.0}};
    for (const Case& c : cases) {
        for (int channels : {1, 2}) {
            AudioRig rig;
            rig.manager->SetGroupVolume(1000, c.groupVolume);
            // Mono at 22050 Hz and stereo at 44100 Hz both have to come through the mixer with the
            // same energy.
            auto data = openTone(3.0, channels, channels == 1 ? 22050 : 44100);
            auto stream = startStream(data, false, false);
            rig.render(0.05);  // past the encoder's start-up ramp
            const double measured = rms(rig.render(0.5));
            EXPECT_GE(measured, c.minRms) << c.groupVolume << ", " << channels << " ch";
            EXPECT_LE(measured, c.maxRms) << c.groupVolume << ", " << channels << " ch";
        }
    }
}

TEST(TSoundManagerTest, StreamsAreServicedOnlyAfterHalfASecond) {
    AudioRig rig;
    auto data = openTone(3.0, 2, 44100);
    auto stream = startStream(data, false, false);
    rig.render(0.3);  // the write cursor is in the first half: the second half is due
    {
        TSoundLock lock(rig.manager.get());
        rig.clock.Advance(500);
        rig.manager->Update(false);
    }
    // 176400 bytes is one second of stereo 16-bit audio at 44100 Hz. The test reads its first
    // frame, which is still zero at exactly 500 ms.
    auto second = stream->GetBuffer()->Lock(176400, 4);
    EXPECT_EQ(second[0] | second[1] | second[2] | second[3], 0) << "not serviced at 500 ms";
    stream->GetBuffer()->Unlock();
    {
        TSoundLock lock(rig.manager.get());
        // One more millisecond puts the time past 500 ms, so this Update has to refill.
        rig.clock.Advance(1);
        rig.manager->Update(false);
    }
    // 4000 bytes past the half, where the refill must now hold sound.
    const auto after = stream->GetBuffer()->Lock(176400 + 4000, 4000);
    EXPECT_NE(after[100] | after[101], 0) << "refilled once past 500 ms";
    stream->GetBuffer()->Unlock();
}

TEST(TSoundManagerTest, StreamsFinishedOnTheSoundThreadWaitForTheMainThread) {
    AudioRig rig;
    auto data = openTone(0.1, 2, 44100);
    // A weak_ptr only, so when it expires the manager's last hold on the stream has gone.
    std::weak_ptr<TSoundStream> watched = startStream(data, false, true);
    EXPECT_EQ(rig.manager->GetStreamCount(), 1u);
    // 2.1 s of rendering plays out the whole 0.1 s tone and its buffer.
    rig.render(2.1);
    // The buffer has played out; the thread's passes drain it and then find it finished.
    ASSERT_TRUE(eventually([&] {
        // Advancing 501 ms makes each pass due. The thread first drains the buffer, then finds the
        // stream finished.
        rig.advance(501);
        return rig.manager->GetRetiredCount() == 1;
    }));
    // A retired stream has left the active streams but is still held.
    EXPECT_EQ(rig.manager->GetStreamCount(), 0u);
    EXPECT_FALSE(watched.expired()) << "still held until the main thread's pass";
    // Only the main thread's NotifyListeners releases retired streams.
    rig.manager->NotifyListeners();
    EXPECT_EQ(rig.manager->GetRetiredCount(), 0u);
    EXPECT_TRUE(watched.expired());
}

// A source that never ends: frame n of its stereo PCM holds n modulo kCycle on both channels, so
// the output shows whether every frame came once and in order.
class CountingSpooler : public TStreamSpooler {
public:
    static constexpr int kCycle = 30000;
    // Fills whole 4-byte stereo frames and always reports the full count and true, so the source
    // never ends and never loops.
    bool Read(void* dest, int bytes, int* written, bool) override {
        auto* samples = static_cast<std::int16_t*>(dest);
        for (int i = 0; i < bytes / 4; ++i) {
            // n % 30000 fits in int16_t, and next_ is 64-bit, so the count does not overflow.
            samples[2 * i] = samples[2 * i + 1] = static_cast<std::int16_t>(next_++ % kCycle);
        }
        *written = bytes;
        return true;
    }
    void SeekTime(float) override {}
    float GetLength() override { return 3600.0f; }

private:
    std::int64_t next_ = 0;
};

// The main loop sleeps its longest waits while a stream plays, and the stream still plays every
// frame once and in order: refilling is the sound thread's work, on its own pace. The clock is
// fake and the thread is held off by the sound lock; its passes are made here, every 50 ms of the
// clock, as the thread makes them, while the output plays the sound of each 10 ms.
TEST(TSoundManagerTest, AStreamPlaysOnThroughLongSleepsOfTheMainLoop) {
    AudioRig rig;
    // Held for the whole test, so only the passes made below reach the streams.
    TSoundLock threadHeldOff(rig.manager.get());
    auto stream = TSoundStream::Create(std::make_unique<CountingSpooler>(), false, 1000, {});
    stream->CreateBuffer(platform::audio::kOutputRate, 2, 16, 2.0f);
    stream->Play(false);

    IdlePumpRig loop(rig.clock);
    // serviceSound runs the main thread's half of the service, and due tells the loop how long it
    // may sleep.
    loop.host.serviceSound = [&] { rig.manager->NotifyListeners(); };
    loop.host.due = [&] { return rig.manager->MillisecondsUntilMainService(); };
    std::vector<std::int16_t> played;
    uint32_t sinceThreadPass = 0;
    // Time passes in 10 ms steps. Each step renders that much output, and every fifth step (50 ms)
    // makes one thread pass.
    loop.passTime = [&](uint32_t ms) {
        for (uint32_t step = 0; step < ms; step += 10) {
            rig.clock.Advance(10);
            const auto out = rig.render(0.010);
            // Keeps only the left sample of each stereo frame.
            for (std::size_t i = 0; i < out.size(); i += 2) played.push_back(out[i]);
            if ((sinceThreadPass += 10) == 50) {
                rig.manager->Update(true);
                sinceThreadPass = 0;
            }
        }
    };
    // 20 seconds of fake clock.
    loop.RunFor(20'000);

    // Every wait the loop made was its longest, so the playing stream never woke the main thread
    // early.
    EXPECT_EQ(loop.waits, std::vector<uint32_t>(loop.waits.size(), EventPump::kLongestIdleWait));
    // One left sample per output frame across the 20 seconds.
    ASSERT_EQ(played.size(), std::size_t(20 * platform::audio::kOutputRate));
    for (std::size_t n = 0; n < played.size(); ++n) {
        // Any lost, repeated or reordered frame breaks the count at that frame.
        ASSERT_EQ(played[n], static_cast<std::int16_t>(n % CountingSpooler::kCycle)) << "frame " << n;
    }
}

// The main thread's half of the service is due at once while it has work (a finished stream to
// release, a listener to tell), within the sound thread's period while a hand-over that tells a
// listener may come, and otherwise not at all.
TEST(TSoundManagerTest, TheMainThreadsServiceIsDueOnlyWhileItHasWorkComing) {
    struct Listener : TStreamNotify {
        // Clears itself on the first notification, so nothing stays due after one NotifyListeners.
        void StreamNotify(TSoundStream& stream) override { stream.ClearListener(); }
    };
    AudioRig rig;
    TSoundLock threadHeldOff(rig.manager.get());
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), kNothingDue) << "no streams";

    auto effect = startStream(openTone(0.1, 2, 44100), false, true);
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), kNothingDue) << "a stream plays on the thread's pace";
    rig.render(2.1);
    // The effect has played out; the sound thread's passes find it finished.
    for (int pass = 0; pass < 5 && rig.manager->GetRetiredCount() == 0; ++pass) {
        rig.clock.Advance(501);
        rig.manager->Update(true);
    }
    ASSERT_EQ(rig.manager->GetRetiredCount(), 1u);
    // A retired stream makes the main service due at once (0 ms).
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), 0u) << "a finished stream waits for release";
    rig.manager->NotifyListeners();
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), kNothingDue);

    auto listener = std::make_shared<Listener>();
    auto music = TSoundStream::Create(std::make_unique<TMemSpooler>(openTone(0.1, 2, 44100)), false, 1000, listener);
    // A queued next source means a hand-over is pending. The main service becomes due within 50 ms
    // even before the stream plays.
    music->QueueNext(std::make_unique<TMemSpooler>(openTone(3.0, 2, 44100)), {});
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), 50u) << "a hand-over to come";
    music->CreateBuffer(44100, 2, 16, 2.0f);  // the first source ends inside the first fill
    music->Play(false);
    // The hand-over happened inside the first fill, so the listener is waiting to be told now.
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), 0u) << "a listener to tell";
    rig.manager->NotifyListeners();
    EXPECT_EQ(rig.manager->MillisecondsUntilMainService(), kNothingDue);
}

TEST(TSoundManagerTest, DisablingSuspendsStreamsAndEnablingResumesOnlyThose) {
    AudioRig rig;
    auto data = openTone(3.0, 2, 44100);
    auto playing = startStream(data, true, false);
    auto pausedByGame = startStream(data, true, false);
    // Paused by the game before disabling, so enabling must leave it paused.
    pausedByGame->SetPaused(true);

    // Disabling pauses playing streams and marks them suspended, and the render must be silent.
    rig.manager->SetEnabled(false);
    EXPECT_TRUE(playing->IsPaused());
    EXPECT_TRUE(playing->IsSuspended());
    EXPECT_EQ(rms(rig.render(0.1)), 0.0);
    auto startedWhileDisabled = startStream(data, true, false);
    // A stream started while disabled is suspended at once.
    EXPECT_TRUE(startedWhileDisabled->IsSuspended());

    rig.manager->SetEnabled(true);
    EXPECT_FALSE(playing->IsPaused());
    EXPECT_FALSE(startedWhileDisabled->IsPaused());
    EXPECT_TRUE(pausedByGame->IsPaused());
    // Status 0 for the stream the game paused, and non-zero for a resumed one.
    EXPECT_EQ(pausedByGame->GetBuffer()->GetStatus(), 0u);
    EXPECT_NE(playing->GetBuffer()->GetStatus(), 0u);
}

TEST(TSoundManagerTest, InitWithoutADeviceRunsSilentAndStartsOneThread) {
    os::FakeClock clock;
    const std::size_t before = threadCount();
    {
        TSoundManager manager;
        // Without a device Init fails, and the second call fails too. Only one thread is started,
        // though, as the next count shows.
        EXPECT_FALSE(manager.Init(nullptr));
        EXPECT_FALSE(manager.Init(nullptr));
        EXPECT_FALSE(manager.IsInitialised());
        EXPECT_EQ(threadCount(), before + 1);
        // With no device, no buffer can be made.
        EXPECT_EQ(manager.CreateBuffer(platform::audio::PcmFormat{}, 1000), nullptr);
    }
    // Leaving the scope destroys the manager and ends its thread.
    EXPECT_EQ(threadCount(), before);
}

TEST(TSoundManagerTest, WithoutAUsableSoundOutputInitFailsAndTheThreadStillServes) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The driver setting is saved so it can be restored after the test, or removed if it was never
    // set.
    const std::string savedDriver = driver ? driver : "";
    // A driver name SDL cannot find makes opening the device fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CapturedLog log;
    os::FakeClock clock;
    const std::size_t before = threadCount();
    {
        TSoundManager manager;
        EXPECT_FALSE(manager.Init());
        EXPECT_FALSE(manager.IsInitialised());
        EXPECT_EQ(threadCount(), before + 1);
    }
    if (driver) {
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    EXPECT_EQ(threadCount(), before);
    // The failure must also be logged.
    EXPECT_NE(log.Text().find("Sound device could not be opened"), std::string::npos) << log.Text();
}

TEST(TSoundManagerTest, ShutDownWithStreamsPlayingJoinsTheThread) {
    const std::size_t before = threadCount();
    auto rig = std::make_unique<AudioRig>();
    EXPECT_EQ(TSoundManager::Instance(), rig->manager.get());
    auto data = openTone(3.0, 2, 44100);
    auto first = startStream(data, true, false);
    auto second = startStream(data, false, false);
    rig->render(0.3);
    // Advancing 501 ms makes a service pass due for the real thread.
    rig->advance(501);
    ASSERT_TRUE(eventually([&] {
        TSoundLock lock(rig->manager.get());
        // Sound 4000 bytes past the one-second point shows that the thread refilled that part of
        // the buffer.
        auto half = first->GetBuffer()->Lock(176400 + 4000, 2);
        const bool refilled = half[0] != 0 || half[1] != 0;
        first->GetBuffer()->Unlock();
        return refilled;
    })) << "the sound thread serviced the streams";
    EXPECT_EQ(threadCount(), before + 1);

    // Destroying the manager must join its thread and clear the global instance.
    rig->manager.reset();
    EXPECT_EQ(threadCount(), before) << "the sound thread has ended";
    EXPECT_EQ(TSoundManager::Instance(), nullptr);
    // Streams the game still holds outlive the manager harmlessly.
    first->SetPaused(true);
    second->SetVolume(0.5f);
    // Using a stream after its manager has gone must still work.
    second->Service(false);
    EXPECT_TRUE(first->IsPaused());
    // Volume 0.5 must give -2500.
    EXPECT_EQ(second->GetBuffer()->GetVolume(), -2500);
}

}  // namespace

namespace {

TEST(TSoundManagerTest, InitOpensSdlsAudioOutputAndStreamsPlayThroughIt) {
    // An overwrite flag of 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
    TSoundManager manager;
    ASSERT_TRUE(manager.Init());
    EXPECT_TRUE(manager.Init()) << "a second call finds it set up";
    auto data = openTone(1.5, 2, 44100);
    auto stream = startStream(data, false, true);
    ASSERT_TRUE(stream->HasBuffer());
    EXPECT_TRUE(eventually([&] {
        std::uint32_t play = 0;
        std::uint32_t write = 0;
        // A play position above 0 shows that SDL's output pulled data from the buffer.
        stream->GetBuffer()->GetCurrentPosition(play, write);
        return play > 0;
    })) << "SDL's output thread pulls the stream";
}

}  // namespace

namespace {

TEST(TSoundManagerTest, TheSoundLockNestsOnOneThreadAndHoldsOthersOff) {
    os::FakeClock clock;
    TSoundManager manager;
    // Lock depth counts nested holds by the owning thread.
    manager.Lock();
    {
        TSoundLock nested(&manager);
        EXPECT_EQ(manager.GetLockDepth(), 2);
        // Manager calls take the lock themselves, so they have to work while it is already held.
        EXPECT_FLOAT_EQ(manager.GetGroupVolume(1000), 1.0f) << "operations lock again inside a held lock";
    }
    EXPECT_EQ(manager.GetLockDepth(), 1);
    std::atomic<bool> entered{false};
    std::thread other([&] {
        TSoundLock lock(&manager);
        entered = true;
    });
    // Gives the other thread 30 ms to try the lock while it is held.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered) << "another thread waits for the lock";
    manager.Unlock();
    // Once the depth drops to 0 the other thread gets in, so the join returns.
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(manager.GetLockDepth(), 0);
}

}  // namespace
