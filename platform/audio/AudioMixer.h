#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::audio {

class SoundBuffer;

// Sums every playing buffer into the output. Its lock is small and its own: the output callback
// takes only this one, so code holding a higher-level lock may call buffers freely (order: caller's
// lock, then the mixer's), and the callback can never wait on the caller.
class AudioMixer {
public:
    // Fills frames of interleaved stereo at the output rate: each buffer's contribution is summed
    // in 32 bits and the sum clamped to 16.
    void Mix(std::int16_t* out, int frames);

private:
    friend class SoundBuffer;

    std::mutex& Mutex() { return mutex_; }
    void Attach(SoundBuffer* buffer);
    void Detach(SoundBuffer* buffer);

    std::mutex mutex_;
    std::vector<SoundBuffer*> buffers_;
    std::vector<std::int32_t> accumulator_;
};

}  // namespace platform::audio
