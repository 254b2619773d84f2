/*
 * Gives each device its own mixer, and every buffer it creates shares that mixer, so buffers keep
 * the mixer alive after the device is gone.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace platform::audio {

AudioDevice::AudioDevice() : mixer_(std::make_shared<AudioMixer>()) {}

AudioDevice::~AudioDevice() = default;

std::shared_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format, std::uint32_t bytes) {
    return SoundBuffer::Create(mixer_, format, bytes);
}

}  // namespace platform::audio
