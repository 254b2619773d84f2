#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace platform::audio {

// A device with no sound card behind it: output is produced only when asked for, into memory.
class NullAudioDevice : public AudioDevice {
public:
    // The next frames of interleaved stereo at the output rate, moving every playing buffer on.
    std::vector<std::int16_t> Render(int frames);
};

}  // namespace platform::audio
