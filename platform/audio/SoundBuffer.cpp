/*
 * Holds one buffer's 16-bit samples and plays them into the mixer's 32-bit accumulator from a
 * 32.32 fixed-point cursor, resampling to the output rate by linear interpolation. Each field the
 * mixer reads is changed only under the mixer's mutex, which MixInto runs inside. Writers copy a
 * region out with Lock, edit the staging copy and copy it back with Unlock. Create attaches the
 * buffer to the mixer and the destructor detaches it.
 */
#include "platform/audio/SoundBuffer.h"

#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace platform::audio {

namespace {

constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;
// One whole frame in 32.32 fixed point; kOne - 1 masks the fraction.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

bool isSupported(const PcmFormat& format, std::uint32_t bytes) {
    return (format.channels == 1 || format.channels == 2) && format.bitsPerSample == 16 &&
           format.samplesPerSecond >= kMinRate && format.samplesPerSecond <= kMaxRate &&
           bytes >= SoundBuffer::kMinBytes && bytes <= SoundBuffer::kMaxBytes &&
           bytes >= static_cast<std::uint32_t>(format.BlockAlign());
}

}  // namespace

std::shared_ptr<SoundBuffer> SoundBuffer::Create(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                                                 std::uint32_t bytes) {
    if (!mixer || !isSupported(format, bytes)) {
        return nullptr;
    }
    std::shared_ptr<SoundBuffer> buffer(new SoundBuffer(std::move(mixer), format, bytes));
    // The buffer is attached only once a shared_ptr owns it, and the destructor detaches it under
    // the mixer's lock, so the mixer holds no pointer to a destroyed buffer.
    buffer->mixer_->Attach(buffer.get());
    return buffer;
}

// For a 22,050 Hz buffer, step_ is (22050 << 32) / 44100 = 2^31, which is half a source frame per
// output frame. frames_ truncates, so 10 stereo bytes give 2 frames. samples_ rounds odd sizes up
// so every byte has storage.
SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format, std::uint32_t bytes)
    : mixer_(std::move(mixer)),
      format_(format),
      size_(bytes),
      frames_(bytes / static_cast<std::uint32_t>(format.BlockAlign())),
      step_((static_cast<std::uint64_t>(format.samplesPerSecond) << 32) / kOutputRate),
      samples_((bytes + 1) / 2, 0) {}

SoundBuffer::~SoundBuffer() { mixer_->Detach(this); }

std::span<std::uint8_t> SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes) {
    // Testing bytes > size_ - offset rejects regions past the end without offset + bytes
    // overflowing; a second Lock before Unlock gives an empty span.
    if (locked_ || bytes == 0 || offset >= size_ || bytes > size_ - offset) {
        return {};
    }
    // The caller writes into the staging copy without holding the mixer's lock; only the two
    // copies block the output thread.
    staging_.resize(bytes);
    {
        std::lock_guard lock(mixer_->Mutex());
        std::memcpy(staging_.data(), reinterpret_cast<const std::uint8_t*>(samples_.data()) + offset, bytes);
    }
    lockedOffset_ = offset;
    locked_ = true;
    return {staging_.data(), staging_.size()};
}

bool SoundBuffer::Unlock() {
    if (!locked_) {
        return false;
    }
    {
        std::lock_guard lock(mixer_->Mutex());
        std::memcpy(reinterpret_cast<std::uint8_t*>(samples_.data()) + lockedOffset_, staging_.data(),
                    staging_.size());
    }
    locked_ = false;
    return true;
}

void SoundBuffer::Play(bool looping) {
    std::lock_guard lock(mixer_->Mutex());
    playing_ = true;
    looping_ = looping;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(mixer_->Mutex());
    playing_ = false;
}

std::uint32_t SoundBuffer::WriteLeadFrames() const {
    // About 10 ms: the output pulls whole blocks of frames, so data just ahead of the play cursor
    // may already be mixed.
    return static_cast<std::uint32_t>((format_.samplesPerSecond + 99) / 100);
}

void SoundBuffer::GetCurrentPosition(std::uint32_t& play, std::uint32_t& write) const {
    const auto blockAlign = static_cast<std::uint32_t>(format_.BlockAlign());
    std::lock_guard lock(mixer_->Mutex());
    const auto frame = static_cast<std::uint32_t>(position_ >> 32);
    play = frame * blockAlign;
    // At 22,050 Hz stereo the lead is 221 frames, so frame 1000 gives play 4000 and write 4884;
    // the write frame wraps modulo frames_ as a ring.
    write = playing_ ? (frame + WriteLeadFrames()) % frames_ * blockAlign : play;
}

std::uint32_t SoundBuffer::GetStatus() const {
    std::lock_guard lock(mixer_->Mutex());
    if (!playing_) {
        return 0;
    }
    return kStatusPlaying | (looping_ ? kStatusLooping : 0);
}

float SoundBuffer::GainOf(std::int32_t hundredthsOfDecibel) {
    if (hundredthsOfDecibel <= kVolumeMin) {
        return 0.0f;
    }
    // Above kVolumeMax the gain stays 1; -2000 gives 0.1 and -600 about 0.5.
    return static_cast<float>(std::pow(10.0, std::min(hundredthsOfDecibel, kVolumeMax) / 2000.0));
}

void SoundBuffer::SetVolume(std::int32_t hundredthsOfDecibel) {
    const std::int32_t clamped = std::clamp(hundredthsOfDecibel, kVolumeMin, kVolumeMax);
    std::lock_guard lock(mixer_->Mutex());
    volume_ = clamped;
    gain_ = GainOf(clamped);
}

std::int32_t SoundBuffer::GetVolume() const {
    std::lock_guard lock(mixer_->Mutex());
    return volume_;
}

bool SoundBuffer::SetNotificationPositions(std::span<const std::uint32_t> offsets) const {
    // An empty list is accepted.
    return std::all_of(offsets.begin(), offsets.end(),
                       [this](std::uint32_t offset) { return offset < size_ || offset == kNotifyAtStop; });
}

std::int32_t SoundBuffer::SampleAt(std::uint32_t frame, int channel) const {
    // A mono buffer feeds its one channel to both outputs.
    const int sourceChannel = format_.channels == 1 ? 0 : channel;
    return samples_[static_cast<std::size_t>(frame) * format_.channels + sourceChannel];
}

void SoundBuffer::MixInto(std::int32_t* accumulator, int frames) {
    const std::uint64_t end = static_cast<std::uint64_t>(frames_) << 32;
    // The loop ends as soon as a one-shot buffer stops, leaving the rest of the accumulator as it
    // was.
    for (int i = 0; i < frames && playing_; ++i) {
        const auto frame = static_cast<std::uint32_t>(position_ >> 32);
        const auto fraction = static_cast<std::int64_t>(position_ & (kOne - 1));
        std::uint32_t next = frame + 1;
        // Past the last frame, a looping buffer interpolates toward frame 0 and a one-shot toward
        // its own last frame.
        if (next >= frames_) {
            next = looping_ ? 0 : frame;
        }
        for (int channel = 0; channel < kOutputChannels; ++channel) {
            const std::int64_t a = SampleAt(frame, channel);
            const std::int64_t b = SampleAt(next, channel);
            // With a = 100, b = 200 and a fraction of 2^31 this gives 150, which is then scaled by
            // the gain and rounded.
            const double value = static_cast<double>(a + (((b - a) * fraction) >> 32)) * gain_;
            accumulator[i * kOutputChannels + channel] += static_cast<std::int32_t>(std::lround(value));
        }
        position_ += step_;
        if (position_ >= end) {
            if (looping_) {
                // A loop keeps its fractional overshoot. A one-shot rewinds to 0 and stops, so its
                // next Play starts from the beginning.
                position_ %= end;
            } else {
                position_ = 0;
                playing_ = false;
            }
        }
    }
}

}  // namespace platform::audio
