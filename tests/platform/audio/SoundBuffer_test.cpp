/*
 * Tests SoundBuffer's own rules against a NullAudioDevice, whose Render advances playback. It
 * covers which formats and sizes CreateBuffer accepts, the starting state, and the Lock/Unlock
 * rules. It also covers the play and write cursors while playing, stopped, wrapping and resuming,
 * and one-shot versus looping status. The last tests check the hundredths-of-a-decibel volume
 * scale with its clamps and the validation of notification positions. Cursors are byte offsets
 * while Render counts frames, so for 16-bit stereo one frame is 4 bytes.
 */
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SoundBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace platform::audio {
namespace {

// Defaults to 16 bits, the only depth the creation test expects to be accepted.
PcmFormat format(int channels, int rate, int bits = 16) { return PcmFormat{channels, rate, bits}; }

// One CreateBuffer attempt and whether it should return a buffer.
struct CreationCase {
    int channels;
    int rate;
    int bits;
    std::uint32_t bytes;
    bool accepted;
};

TEST(SoundBufferTest, AcceptsOnlyOneOrTwoChannelsOf16BitsAtAnyRate) {
    // Accepted sizes include 4 bytes of mono and 8 of stereo, two frames each. Rejected cases
    // cover 8 and 24 bits, 0 or 3 channels, a 50 Hz rate, 2 bytes (under one stereo frame), 3
    // bytes (not a whole frame) and 0x10000000 bytes.
    const CreationCase cases[] = {
        {2, 44100, 16, 352800, true},       {1, 22050, 16, 88200, true},   {1, 8000, 16, 4, true},
        {2, 48000, 16, 8, true},
        {2, 44100, 8, 1000, false},         {2, 44100, 24, 1200, false},   {3, 44100, 16, 1200, false},
        {0, 44100, 16, 1200, false},        {2, 50, 16, 1200, false},      {2, 44100, 16, 2, false},
        {2, 44100, 16, 0x10000000, false},  {2, 44100, 16, 3, false},
    };
    NullAudioDevice device;
    for (const CreationCase& c : cases) {
        auto buffer = device.CreateBuffer(format(c.channels, c.rate, c.bits), c.bytes);
        EXPECT_EQ(buffer != nullptr, c.accepted)
            << c.channels << " ch, " << c.rate << " Hz, " << c.bits << " bits, " << c.bytes << " bytes";
    }
}

// A new buffer must hold zeroed bytes, report both cursors at 0, have no status bits and have
// volume 0, which is full volume on the decibel scale. The cursors start at 1 so that a missing
// write would show.
TEST(SoundBufferTest, StartsSilentStoppedAtZeroAndFullVolume) {
    NullAudioDevice device;
    auto buffer = device.CreateBuffer(format(2, 44100), 4000);
    ASSERT_TRUE(buffer);
    auto bytes = buffer->Lock(0, 4000);
    ASSERT_EQ(bytes.size(), 4000u);
    for (std::uint8_t b : bytes) {
        ASSERT_EQ(b, 0);
    }
    buffer->Unlock();
    std::uint32_t play = 1;
    std::uint32_t write = 1;
    buffer->GetCurrentPosition(play, write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    EXPECT_EQ(buffer->GetStatus(), 0u);
    EXPECT_EQ(buffer->GetVolume(), 0);
}

TEST(SoundBufferTest, LockGivesOneRegionAtATimeAndUnlockCommitsIt) {
    NullAudioDevice device;
    auto buffer = device.CreateBuffer(format(2, 44100), 1000);
    ASSERT_TRUE(buffer);

    // Lock refuses a region that runs past the end (600 + 500 > 1000), one that starts at the end,
    // and an empty one. Unlock with nothing locked returns false.
    EXPECT_TRUE(buffer->Lock(600, 500).empty()) << "a region past the end is refused, not wrapped";
    EXPECT_TRUE(buffer->Lock(1000, 1).empty());
    EXPECT_TRUE(buffer->Lock(0, 0).empty());
    EXPECT_FALSE(buffer->Unlock()) << "nothing is locked";

    // While a region is locked, a second Lock fails. Bytes written through the span persist after
    // Unlock: a later whole-buffer lock finds bytes 500..999 set and byte 499 untouched.
    auto second = buffer->Lock(500, 500);
    ASSERT_EQ(second.size(), 500u);
    EXPECT_TRUE(buffer->Lock(0, 500).empty()) << "one lock at a time";
    std::memset(second.data(), 0x7f, second.size());
    ASSERT_TRUE(buffer->Unlock());

    auto whole = buffer->Lock(0, 1000);
    ASSERT_EQ(whole.size(), 1000u);
    EXPECT_EQ(whole[499], 0);
    EXPECT_EQ(whole[500], 0x7f);
    EXPECT_EQ(whole[999], 0x7f);
    buffer->Unlock();
}

TEST(SoundBufferTest, WriteCursorLeadsPlayByTenToFifteenMillisecondsWhilePlaying) {
    for (int rate : {22050, 44100, 48000}) {
        NullAudioDevice device;
        const PcmFormat f = format(2, rate);
        // Each buffer holds one second at its rate. After 1000 frames, the write cursor must lead
        // play by 10–15 ms and sit on a frame boundary.
        auto buffer = device.CreateBuffer(f, f.BytesPerSecond());
        ASSERT_TRUE(buffer);
        buffer->Play(true);
        device.Render(1000);
        std::uint32_t play = 0;
        std::uint32_t write = 0;
        buffer->GetCurrentPosition(play, write);
        EXPECT_GT(play, 0u);
        // The unsigned difference is safe here because 1000 frames is well under one second, so
        // the write cursor has not wrapped past play.
        const double leadMs = (write - play) * 1000.0 / f.BytesPerSecond();
        EXPECT_GE(leadMs, 10.0) << rate;
        EXPECT_LE(leadMs, 15.0) << rate;
        EXPECT_EQ(write % f.BlockAlign(), 0u);

        // After Stop, the play position is kept and the write cursor falls back onto it.
        buffer->Stop();
        std::uint32_t stoppedPlay = 0;
        buffer->GetCurrentPosition(stoppedPlay, write);
        EXPECT_EQ(stoppedPlay, play) << "stop keeps the position";
        EXPECT_EQ(write, play) << "stopped, the cursors are equal";
    }
}

TEST(SoundBufferTest, WriteCursorWrapsAroundTheRing) {
    NullAudioDevice device;
    // Render(900) puts play at 900 × 4 = 3600 bytes. A 441-frame lead, 10 ms at 44100 Hz, takes
    // write to frame 1341, which wraps to frame 341, or byte 1364.
    auto buffer = device.CreateBuffer(format(2, 44100), 4000);  // 1000 frames
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    device.Render(900);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer->GetCurrentPosition(play, write);
    EXPECT_EQ(play, 3600u);
    EXPECT_EQ(write, (900u + 441u) % 1000u * 4u);
}

TEST(SoundBufferTest, OneShotStopsItselfAtItsEndAndLoopingWraps) {
    NullAudioDevice device;
    auto once = device.CreateBuffer(format(2, 44100), 400);  // 100 frames
    auto ring = device.CreateBuffer(format(2, 44100), 400);
    ASSERT_TRUE(once && ring);
    once->Play(false);
    ring->Play(true);
    EXPECT_EQ(once->GetStatus(), SoundBuffer::kStatusPlaying);
    EXPECT_EQ(ring->GetStatus(), SoundBuffer::kStatusPlaying | SoundBuffer::kStatusLooping);

    // Renders 150 frames through 100-frame buffers. The one-shot stops at its end, with status 0
    // and equal cursors. The looping buffer wraps to frame 50, which is byte 200.
    device.Render(150);
    EXPECT_EQ(once->GetStatus(), 0u);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    once->GetCurrentPosition(play, write);
    EXPECT_EQ(play, write);
    EXPECT_EQ(ring->GetStatus(), SoundBuffer::kStatusPlaying | SoundBuffer::kStatusLooping);
    ring->GetCurrentPosition(play, write);
    EXPECT_EQ(play, 50u * 4u);
}

TEST(SoundBufferTest, PlayResumesFromTheStoppedPosition) {
    NullAudioDevice device;
    auto buffer = device.CreateBuffer(format(2, 44100), 4000);
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    device.Render(100);
    buffer->Stop();
    // Rendering while stopped must not advance the buffer. Only the two playing renders count, so
    // play ends at 200 frames, or 800 bytes.
    device.Render(100);
    buffer->Play(true);
    device.Render(100);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer->GetCurrentPosition(play, write);
    EXPECT_EQ(play, 200u * 4u);
}

TEST(SoundBufferTest, VolumeIsHundredthsOfADecibel) {
    struct Case {
        std::int32_t volume;
        double gain;
    };
    // Gain is 10 to the power volume / 2000: -2000 gives 0.1, -4000 gives 0.01 and -602 about 0.5.
    // -10000 is forced to exactly zero, while -9999 still gives about 1e-5. The tolerance is
    // relative, plus a tiny absolute term so the zero case can pass.
    const Case cases[] = {{0, 1.0}, {-2000, 0.1}, {-4000, 0.01}, {-602, 0.50003}, {-10000, 0.0}, {-9999, 1.0012e-5}};
    for (const Case& c : cases) {
        EXPECT_NEAR(SoundBuffer::GainOf(c.volume), c.gain, c.gain * 1e-4 + 1e-12) << c.volume;
    }
    EXPECT_EQ(SoundBuffer::GainOf(-10000), 0.0f) << "the minimum is exactly silent";

    NullAudioDevice device;
    auto buffer = device.CreateBuffer(format(2, 44100), 400);
    ASSERT_TRUE(buffer);
    // SetVolume clamps out-of-range values to kVolumeMin and kVolumeMax rather than rejecting
    // them.
    buffer->SetVolume(-20000);
    EXPECT_EQ(buffer->GetVolume(), SoundBuffer::kVolumeMin);
    buffer->SetVolume(300);
    EXPECT_EQ(buffer->GetVolume(), SoundBuffer::kVolumeMax);
}

TEST(SoundBufferTest, NotificationPositionsAreCheckedButNeverSignalled) {
    NullAudioDevice device;
    auto buffer = device.CreateBuffer(format(2, 44100), 400);
    ASSERT_TRUE(buffer);
    // Each position must lie inside the 400-byte buffer or be the kNotifyAtStop marker. 400 is one
    // past the end, so the second set is refused.
    const std::uint32_t good[] = {0, 200, SoundBuffer::kNotifyAtStop};
    const std::uint32_t bad[] = {0, 400};
    EXPECT_TRUE(buffer->SetNotificationPositions(good));
    EXPECT_FALSE(buffer->SetNotificationPositions(bad));
}

}  // namespace
}  // namespace platform::audio
