#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

// The sound card through SDL's audio device: 44,100 Hz, 16-bit signed, stereo, pulled by SDL's
// callback thread, which runs the mixer.
class SdlAudioDevice : public AudioDevice {
public:
    // Null (with the reason in `error`) when SDL has no usable audio output.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error = nullptr);
    ~SdlAudioDevice() override;

private:
    explicit SdlAudioDevice(std::uint32_t deviceId) : deviceId_(deviceId) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t deviceId_;
};

}  // namespace platform::audio
