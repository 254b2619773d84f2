/*
 * Renders the mixer's output on demand into a vector; zero or negative frames give an empty vector
 * and the mixer does nothing.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace platform::audio {

std::vector<std::int16_t> NullAudioDevice::Render(int frames) {
    std::vector<std::int16_t> out(frames > 0 ? static_cast<std::size_t>(frames) * kOutputChannels : 0);
    Mixer().Mix(out.data(), frames);
    return out;
}

}  // namespace platform::audio
