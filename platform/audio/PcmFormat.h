#pragma once

#include <cstdint>

namespace platform::audio {

// Layout of the samples a sound buffer holds: interleaved signed little-endian PCM.
struct PcmFormat {
    int channels = 2;
    int samplesPerSecond = 44100;
    int bitsPerSample = 16;

    int BlockAlign() const { return bitsPerSample / 8 * channels; }
    std::uint32_t BytesPerSecond() const { return static_cast<std::uint32_t>(BlockAlign()) * samplesPerSecond; }
};

// What the mixer produces and what the output device plays.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

}  // namespace platform::audio
