/*
 * Keeps raw pointers to attached buffers under its own mutex; Mix holds that lock while each
 * buffer adds into a zeroed 32-bit accumulator, then clamps every sum into the 16-bit output.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/PcmFormat.h"
#include "platform/audio/SoundBuffer.h"

#include <algorithm>
#include <limits>

namespace platform::audio {

void AudioMixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    accumulator_.assign(static_cast<std::size_t>(frames) * kOutputChannels, 0);
    for (SoundBuffer* buffer : buffers_) {
        buffer->MixInto(accumulator_.data(), frames);
    }
    // Two loud buffers summing to 40,000 come out as 32,767 instead of wrapping to a negative
    // value.
    for (std::size_t i = 0; i < accumulator_.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
            accumulator_[i], std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
    }
}

void AudioMixer::Attach(SoundBuffer* buffer) {
    std::lock_guard lock(mutex_);
    buffers_.push_back(buffer);
}

void AudioMixer::Detach(SoundBuffer* buffer) {
    std::lock_guard lock(mutex_);
    std::erase(buffers_, buffer);
}

}  // namespace platform::audio
