/*
 * Tests a streaming sound source in two layers: first the static helpers that size the ring
 * buffer, turn a volume into an attenuation and pick which half of the ring to refill, then whole
 * streams driven through an AudioRig. In the stream tests, rig.render advances the device and
 * plays what the buffer holds. Service refills a free half and returns false once the stream has
 * stopped, so each loop alternates the two calls and caps its passes. Pausing, the manager's
 * enable switch and a queued next source are checked against that cycle.
 */
#include "framework/audio/TSoundStream.h"
#include "tests/framework/audio/AudioRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(TSoundStreamTest, BufferSizesAreRoundedUpToEightBytesWithinLimits) {
    struct Case {
        std::uint32_t bytesPerSecond;
        float seconds;
        std::uint32_t bytes;
    };
    const Case cases[] = {
        {176400, 2.0f, 352800},      // 2 s of 44,100 Hz stereo
        {44100, 2.0f, 88200},        // 2 s of 22,050 Hz mono
        {44100, 1.0f, 44104},        // 44,100 is not a multiple of 8
        {176400, 0.0f, 4},           // the minimum
        {176400, 0.001f, 176},       // 176.4 rounds to 176, already a multiple of 8
        {176400, 0.0011f, 200},      // 194.04 rounds to 194, raised to 200
        {176400, 10000.0f, 0x0FFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TSoundStream::BufferBytesFor(c.bytesPerSecond, c.seconds), c.bytes)
            << c.bytesPerSecond << " B/s for " << c.seconds << " s";
    }
}

// The finite cases between 0 and 1 fit (volume − 1) × 5000, so 0.4 gives −0.6 × 5000 = −3000 and
// 0.001 gives −4995. A volume of 0 and each non-finite value give −10000, and 1 or more gives 0.
TEST(TSoundStreamTest, VolumeBecomesAttenuationInHundredthsOfADecibel) {
    struct Case {
        float volume;
        std::int32_t attenuation;
    };
    // A computed volume that is not a number at all is silence, never a wild conversion.
    const Case cases[] = {{0.0f, -10000},
                          {0.001f, -4995},
                          {0.5f, -2500},
                          {1.0f, 0},
                          {1.5f, 0},
                          {0.4f, -3000},
                          {std::numeric_limits<float>::quiet_NaN(), -10000},
                          {-std::numeric_limits<float>::quiet_NaN(), -10000},
                          {std::numeric_limits<float>::infinity(), -10000},
                          {-std::numeric_limits<float>::infinity(), -10000}};
    for (const Case& c : cases) {
        EXPECT_EQ(TSoundStream::AttenuationFor(c.volume), c.attenuation) << c.volume;
    }
}

// With a half of 1000 bytes, both initial cases take the first half. Otherwise a write cursor
// below 1000 picks the second half, even when play has wrapped near the end (1950, 20). Play
// strictly past 1000 with write also past it picks the first half, and play at 999 or 1000 with
// write already past the half gives kNone.
TEST(TSoundStreamTest, HalfToFillFollowsTheCursors) {
    const std::uint32_t half = 1000;
    struct Case {
        bool initial;
        std::uint32_t play;
        std::uint32_t write;
        TSoundStream::Region region;
    };
    const Case cases[] = {
        {true, 1500, 1600, TSoundStream::kFirstHalf},   {true, 0, 0, TSoundStream::kFirstHalf},
        {false, 0, 50, TSoundStream::kSecondHalf},      {false, 1950, 20, TSoundStream::kSecondHalf},
        {false, 999, 1049, TSoundStream::kNone},        {false, 1000, 1050, TSoundStream::kNone},
        {false, 1001, 1051, TSoundStream::kFirstHalf},  {false, 1500, 1500, TSoundStream::kFirstHalf},
        {false, 0, 0, TSoundStream::kSecondHalf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TSoundStream::ChooseHalf(c.initial, c.play, c.write, half), c.region)
            << c.initial << " " << c.play << " " << c.write;
    }
}

TEST(TSoundStreamTest, StreamStopsTwoRefillsAfterItsSourceEnds) {
    AudioRig rig;
    // A 2.5 s stereo tone at 44100 Hz gets a 2 s ring of 352800 bytes, so the source ends while
    // the ring still holds unplayed sound.
    auto data = openTone(2.5, 2, 44100);
    auto stream = startStream(data, false, false);
    ASSERT_EQ(stream->GetBufferBytes(), 352800u);
    EXPECT_FALSE(stream->IsOneShot());

    std::vector<std::int32_t> drainAfterEnd;
    bool running = true;
    double played = 0;
    std::vector<std::int16_t> heard;
    // The 10 s cap ends the loop if Service never returns false.
    while (running && played < 10) {
        const auto out = rig.render(0.25);
        heard.insert(heard.end(), out.begin(), out.end());
        played += 0.25;
        // Both values are read before Service, so only refills after the source's end, or the stop
        // itself, are recorded.
        const bool endedBefore = stream->HasSourceEnded();
        const std::int32_t drainBefore = stream->GetDrainBytes();
        running = stream->Service(false);
        if (endedBefore && (!running || stream->GetDrainBytes() != drainBefore)) {
            // -1 stands for the pass in which Service reported that the stream stopped.
            drainAfterEnd.push_back(running ? stream->GetDrainBytes() : -1);
        }
    }
    const std::vector<std::int32_t> expected{352800 / 2, -1};
    EXPECT_EQ(drainAfterEnd, expected) << "one refill drains half, the next one finishes";
    EXPECT_TRUE(stream->IsFinished());
    EXPECT_EQ(stream->GetBuffer()->GetStatus(), 0u);

    // Everything of the source was heard before the stream stopped.
    std::size_t lastSound = 0;
    // lastSound is the interleaved index of the last sample louder than 100. Halving it for two
    // channels and dividing by 44100 gives its time, which must lie within 20 ms of the tone's 2.5
    // s end.
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (std::abs(heard[i]) > 100) {
            lastSound = i;
        }
    }
    EXPECT_NEAR(static_cast<double>(lastSound) / 2 / 44100, 2.5, 0.02);
}

TEST(TSoundStreamTest, OneShotFinishesWhenItsBufferHasPlayedOut) {
    AudioRig rig;
    // A 1.5 s mono tone fits the 2 s buffer, so it plays as a one-shot. At 0.25 s per pass, 7 to
    // 10 passes are 1.75 to 2.5 s, and 40 caps the loop.
    auto data = openTone(1.5, 1, 22050);
    auto stream = startStream(data, false, true);
    ASSERT_TRUE(stream->IsOneShot());
    int services = 0;
    while (stream->Service(false) && services < 40) {
        rig.render(0.25);
        ++services;
    }
    EXPECT_TRUE(stream->IsFinished());
    EXPECT_GE(services, 7) << "the whole 2-second buffer plays out first";
    EXPECT_LE(services, 10);
}

TEST(TSoundStreamTest, APausedOneShotWaitsForItsResume) {
    enum Hold { kPausedByGame, kSuspended, kStartedWhileDisabled };
    for (Hold hold : {kPausedByGame, kSuspended, kStartedWhileDisabled}) {
        AudioRig rig;
        auto data = openTone(1.5, 2, 44100);
        if (hold == kStartedWhileDisabled) {
            rig.manager->SetEnabled(false);
        }
        auto stream = startStream(data, false, true);
        ASSERT_TRUE(stream->IsOneShot());
        rig.render(0.2);
        if (hold == kPausedByGame) {
            stream->SetPaused(true);
        } else if (hold == kSuspended) {
            rig.manager->SetEnabled(false);
        }
        // Eight passes of 0.5 s, 4 s in all, would play the 1.5 s tone out, yet Service must keep
        // returning true until the matching resume.
        for (int pass = 0; pass < 8; ++pass) {
            rig.render(0.5);
            EXPECT_TRUE(stream->Service(false)) << "hold " << hold << ", pass " << pass;
        }
        if (hold == kPausedByGame) {
            stream->SetPaused(false);
        } else {
            rig.manager->SetEnabled(true);
        }
        EXPECT_GT(rms(rig.render(0.3)), 1000.0) << "hold " << hold << ": the effect goes on";
        int passes = 0;
        while (stream->Service(false) && passes < 10) {
            rig.render(0.5);
            ++passes;
        }
        EXPECT_TRUE(stream->IsFinished()) << "hold " << hold << ": and finishes once played out";
    }
}

// The 0.1 s tone plays out first, so a later pause and resume must leave a zero status and render
// only silence.
TEST(TSoundStreamTest, UnpausingAFinishedStreamDoesNotPlayItAgain) {
    AudioRig rig;
    auto data = openTone(0.1, 2, 44100);
    auto stream = startStream(data, false, true);
    while (stream->Service(false)) {
        rig.render(0.5);
    }
    stream->SetPaused(true);
    stream->SetPaused(false);
    EXPECT_EQ(stream->GetBuffer()->GetStatus(), 0u);
    EXPECT_EQ(rms(rig.render(0.5)), 0.0);
}

TEST(TSoundStreamTest, PauseAndResumeKeepThePlace) {
    AudioRig rig;
    auto data = openTone(3.0, 2, 44100);
    auto stream = startStream(data, true, false);
    rig.render(0.3);
    stream->SetPaused(true);
    EXPECT_TRUE(stream->IsPaused());
    EXPECT_EQ(rms(rig.render(0.2)), 0.0);
    stream->SetPaused(false);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    stream->GetBuffer()->GetCurrentPosition(play, write);
    // 0.3 s at 44100 Hz is 13230 frames, and each 16-bit stereo frame is 4 bytes, so the play
    // cursor must sit at 52920, where the pause left it.
    EXPECT_EQ(play, 13230u * 4);
    EXPECT_GT(rms(rig.render(0.2)), 1000.0);
}

// With no device the stream has no buffer and is timed by the rig's clock. The numbers fit a clock
// in milliseconds: 1000 + 600 passes the 1.5 s tone, while the 5000 spent paused are not counted.
TEST(TSoundStreamTest, WithoutADeviceAStreamRunsSilentlyByItsClock) {
    AudioRig rig(false);
    auto data = openTone(1.5, 2, 44100);
    auto stream = startStream(data, false, true);
    EXPECT_FALSE(stream->HasBuffer());
    rig.advance(1000);
    EXPECT_TRUE(stream->Service(false));
    stream->SetPaused(true);
    rig.advance(5000);
    EXPECT_TRUE(stream->Service(false)) << "a paused clock does not run out";
    stream->SetPaused(false);
    rig.advance(600);
    EXPECT_FALSE(stream->Service(false));
}

TEST(TSoundStreamTest, QueuedSourceFollowsWithoutAGapAndItsListenerIsToldOnce) {
    struct Listener : TStreamNotify {
        // The listener clears itself from the stream when called, so the second NotifyListeners
        // finds no one to call and the count stays at 1.
        void StreamNotify(TSoundStream& stream) override {
            ++calls;
            stream.ClearListener();
        }
        int calls = 0;
    };
    AudioRig rig;
    auto first = openTone(0.1, 2, 44100);
    auto second = openTone(3.0, 2, 44100);
    auto listener = std::make_shared<Listener>();
    auto stream = TSoundStream::Create(std::make_unique<TMemSpooler>(first), false, 1000, listener);
    stream->QueueNext(std::make_unique<TMemSpooler>(second), {});
    stream->CreateBuffer(44100, 2, 16, 2.0f);
    // Play fills the first half of the 2 s ring. The 0.1 s first source ends inside that half and
    // the second source fills the rest, so no end of source is seen.
    stream->Play(false);
    EXPECT_FALSE(stream->HasSourceEnded()) << "the second source continued the first one's half";
    EXPECT_EQ(stream->GetListener().lock(), listener);
    rig.manager->NotifyListeners();
    rig.manager->NotifyListeners();
    EXPECT_EQ(listener->calls, 1);
    // Index 2 × 4410 + 2 × 200 is 200 frames past the first tone's 4410 frames, so a loud sample
    // there shows that the second tone starts with no silence between.
    const auto out = rig.render(0.5);
    // 0.1 s of the first tone, then the second tone straight after.
    EXPECT_GT(std::abs(out[2 * 4410 + 2 * 200]), 100);
}

}  // namespace
