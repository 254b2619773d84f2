#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <string>

namespace platform::audio {

namespace {

constexpr int kCallbackFrames = 1024;

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return nullptr;
    }
    // The device id is known only after opening, but the callback needs the object: make it
    // first and hand the callback a pointer to it; playback starts only once it is complete.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(0));
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kCallbackFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the card really takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->deviceId_ = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (deviceId_ != 0) {
        SDL_CloseAudioDevice(deviceId_);  // returns after the last callback has finished
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t) * kOutputChannels);
    device->Mixer().Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace platform::audio
