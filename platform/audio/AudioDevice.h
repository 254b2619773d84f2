#pragma once

#include "platform/audio/PcmFormat.h"
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <memory>

namespace platform::audio {

class AudioMixer;

// An output that plays what its mixer produces. Buffers made here stay valid after the device is
// gone (they keep the mixer alive); they are then simply not heard.
class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Null when the format or size is not supported (see SoundBuffer::Create). The buffer starts
    // silent, stopped, at position 0 and full volume.
    std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, std::uint32_t bytes);

protected:
    AudioMixer& Mixer() { return *mixer_; }

private:
    std::shared_ptr<AudioMixer> mixer_;
};

}  // namespace platform::audio
