/*
 * Tests the software mixer by rendering interleaved 16-bit stereo output from a NullAudioDevice
 * and checking how buffers are summed and clamped, how mono is spread to both channels,
 * resampling, pitch, energy and volume. It then opens an SdlAudioDevice on SDL's dummy driver and
 * checks that its audio callback moves a buffer's play cursor. The helpers fill buffers through
 * paired Lock and Unlock calls and measure RMS level. Each case builds its own device, so buffers
 * from one case never reach another case's mix.
 */
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SoundBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace platform::audio {
namespace {

// Two bytes per 16-bit sample. The size check fails the test if Lock refuses the region and
// returns fewer bytes than the samples need.
void write(SoundBuffer& buffer, const std::vector<std::int16_t>& samples) {
    auto bytes = buffer.Lock(0, static_cast<std::uint32_t>(samples.size() * 2));
    ASSERT_EQ(bytes.size(), samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    ASSERT_TRUE(buffer.Unlock());
}

// The buffer is frames × channels × 2 bytes, every sample set to one value. For example, 64 stereo
// frames make 256 bytes holding 128 equal samples.
std::shared_ptr<SoundBuffer> constantBuffer(AudioDevice& device, int channels, int rate, int frames,
                                            std::int16_t value) {
    auto buffer = device.CreateBuffer(PcmFormat{channels, rate, 16}, static_cast<std::uint32_t>(frames * channels * 2));
    write(*buffer, std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), value));
    return buffer;
}

// A sine of amplitude A has an RMS of A/√2, which the tone test checks against.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(AudioMixerTest, SumsBuffersAndClampsTo16Bits) {
    struct Case {
        std::int16_t a;
        std::int16_t b;
        std::int16_t mixed;
    };
    // The middle two cases overflow int16 and must saturate at 32767 and -32768. The last case
    // shows the sum is exact before clamping: 32767 + -32768 = -1.
    const Case cases[] = {{1000, 2000, 3000}, {30000, 30000, 32767}, {-30000, -30000, -32768}, {32767, -32768, -1}};
    for (const Case& c : cases) {
        NullAudioDevice device;
        auto a = constantBuffer(device, 2, 44100, 64, c.a);
        auto b = constantBuffer(device, 2, 44100, 64, c.b);
        a->Play(true);
        b->Play(true);
        // Render(32) gives 32 stereo frames, so indices 0 and 63 are the first and last samples.
        const auto out = device.Render(32);
        EXPECT_EQ(out[0], c.mixed) << c.a << " + " << c.b;
        EXPECT_EQ(out[63], c.mixed);
    }
}

// One buffer is never played. The other plays, but its last shared_ptr is dropped before
// rendering. Neither may reach the mix, so every sample must be zero.
TEST(AudioMixerTest, StoppedAndReleasedBuffersAreNotHeard) {
    NullAudioDevice device;
    auto stopped = constantBuffer(device, 2, 44100, 64, 5000);
    auto released = constantBuffer(device, 2, 44100, 64, 7000);
    released->Play(true);
    released.reset();
    for (std::int16_t s : device.Render(32)) {
        ASSERT_EQ(s, 0);
    }
}

TEST(AudioMixerTest, MonoGoesToBothChannelsAtUnity) {
    NullAudioDevice device;
    // Eight bytes hold four mono samples. At 44100 Hz nothing is resampled, so each sample must
    // appear unchanged on both left and right.
    auto buffer = device.CreateBuffer(PcmFormat{1, 44100, 16}, 8);
    write(*buffer, {100, -200, 300, -400});
    buffer->Play(false);
    const auto out = device.Render(4);
    const std::vector<std::int16_t> expected{100, 100, -200, -200, 300, 300, -400, -400};
    EXPECT_EQ(out, expected);
}

TEST(AudioMixerTest, OtherRatesAreResampledToTheOutputRate) {
    struct Case {
        int rate;
        int sourceFrames;
        int outputFrames;
    };
    // Output length is source frames × 44100 / source rate. So 2205 frames at 22050 Hz give 4410,
    // 1000 at 11025 Hz give 4000, and 8820 at 88200 Hz give 4410.
    const Case cases[] = {{22050, 2205, 4410}, {11025, 1000, 4000}, {88200, 8820, 4410}};
    for (const Case& c : cases) {
        NullAudioDevice device;
        auto buffer = constantBuffer(device, 1, c.rate, c.sourceFrames, 1000);
        buffer->Play(false);
        // Rendering 100 extra frames lets the count of nonzero left samples show where the
        // one-shot sound ends, allowing one frame of rounding. A status of 0 shows that it stopped
        // itself.
        const auto out = device.Render(c.outputFrames + 100);
        int heard = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            heard += out[i] != 0 ? 1 : 0;
        }
        EXPECT_NEAR(heard, c.outputFrames, 1) << c.rate;
        EXPECT_EQ(buffer->GetStatus(), 0u);
    }
}

TEST(AudioMixerTest, ResampledToneKeepsItsPitchAndEnergy) {
    NullAudioDevice device;
    const int rate = 22050;
    const double hz = 441.0;
    // One second of a 441 Hz sine of amplitude 10000, played looped. Half a second of output
    // should keep an RMS near 7071 and cross zero 441 times: two crossings per cycle over 220.5
    // cycles.
    std::vector<std::int16_t> tone(rate);
    for (int i = 0; i < rate; ++i) {
        tone[i] = static_cast<std::int16_t>(std::lround(10000 * std::sin(2 * std::numbers::pi * hz * i / rate)));
    }
    auto buffer = device.CreateBuffer(PcmFormat{1, rate, 16}, rate * 2);
    write(*buffer, tone);
    buffer->Play(true);
    const auto out = device.Render(kOutputRate / 2);
    EXPECT_NEAR(rms(out), 10000 / std::numbers::sqrt2, 100);
    int crossings = 0;
    // Steps by two so only left samples are read, and counts sign changes between consecutive left
    // samples.
    for (std::size_t i = 2; i < out.size(); i += 2) {
        crossings += (out[i - 2] < 0) != (out[i] < 0) ? 1 : 0;
    }
    EXPECT_NEAR(crossings, 441, 2) << "half a second of 441 Hz crosses zero 441 times";
}

TEST(AudioMixerTest, VolumeScalesTheBufferAndTheMinimumIsSilent) {
    struct Case {
        std::int32_t volume;
        std::int16_t heard;
    };
    // Volume is in hundredths of a decibel. -600 is a gain of about 0.501, turning 20000 into
    // 10024. -2000 is 0.1, giving 2000. -10000 silences completely.
    const Case cases[] = {{0, 20000}, {-600, 10024}, {-2000, 2000}, {-10000, 0}};
    for (const Case& c : cases) {
        NullAudioDevice device;
        auto buffer = constantBuffer(device, 2, 44100, 64, 20000);
        buffer->SetVolume(c.volume);
        buffer->Play(true);
        // Index 3 is the right sample of the second frame.
        EXPECT_EQ(device.Render(8)[3], c.heard) << c.volume;
    }
}

TEST(SdlAudioDeviceTest, PlaysThroughSdlsAudioCallback) {
    // Never a real sound card in tests, whatever the environment that runs them says.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    // On failure, Open fills the error string, which the assertion prints.
    auto device = SdlAudioDevice::Open(&error);
    ASSERT_TRUE(device) << error;
    auto buffer = device->CreateBuffer(PcmFormat{2, 44100, 16}, 44100 * 4);
    ASSERT_TRUE(buffer);
    buffer->Play(true);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    // Polls up to 200 times, 10 ms apart, for about two seconds in all, until the output thread
    // has moved the play cursor off zero.
    for (int tries = 0; tries < 200 && play == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetCurrentPosition(play, write);
    }
    EXPECT_GT(play, 0u) << "the output thread pulls from the mixer";
    device.reset();
    buffer->Stop();  // the buffer outlives its device safely
}

}  // namespace
}  // namespace platform::audio
