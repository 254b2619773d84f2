#include "framework/audio/TMemSpooler.h"

#include "framework/audio/TSoundData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int TMemSpooler::ReadOnce(TSoundData& data, std::uint8_t* dest, int bytes, bool& ended) {
    if (data.IsDecodedInAdvance()) {
        const std::int64_t left = std::max<std::int64_t>(0, data.PcmBytes() - position_);
        const int copied = static_cast<int>(std::min<std::int64_t>(left, bytes));
        if (copied > 0) {
            std::memcpy(dest, data.Pcm() + position_, static_cast<size_t>(copied));
        }
        position_ += copied;
        ended = position_ + (bytes - copied) > data.PcmBytes();
        return copied;
    }
    return data.DecodeAt(position_, dest, bytes, ended);
}

bool TMemSpooler::Read(void* dest, int bytes, int* written, bool loop) {
    *written = 0;
    const auto data = data_.lock();
    if (!data) {
        return false;
    }
    auto* out = static_cast<std::uint8_t*>(dest);
    std::memset(out, 0, static_cast<size_t>(std::max(bytes, 0)));
    bool ended = false;
    int filled = ReadOnce(*data, out, bytes, ended);
    // A looping source starts again inside the same read, as often as the request needs; a pass
    // that gives nothing (an empty or broken source) ends it, so looping cannot spin for ever.
    while (ended && loop && filled < bytes) {
        Rewind();
        const int got = ReadOnce(*data, out + filled, bytes - filled, ended);
        filled += got;
        if (got == 0) {
            break;
        }
    }
    *written = filled;
    return !ended;
}

void TMemSpooler::SeekTime(float seconds) {
    const auto data = data_.lock();
    if (!data) {
        return;
    }
    // A time that is not a finite number, or lies before the start, is the start (the decoder
    // would refuse it and leave the shared position where another reader put it); the frame is
    // worked out in double and kept within the data before it becomes an integer.
    if (!(seconds > 0.0f && std::isfinite(seconds))) {
        seconds = 0.0f;
    }
    if (data->IsDecodedInAdvance()) {
        const std::int64_t frameBytes = static_cast<std::int64_t>(data->GetChannels()) * 2;
        const std::int64_t frames = data->PcmBytes() / frameBytes;
        const double frame = std::floor(double(seconds) * data->GetSamplesPerSecond());
        position_ = (frame < double(frames) ? static_cast<std::int64_t>(frame) : frames) * frameBytes;
    } else {
        position_ = data->SeekDecoderTime(seconds);
    }
}

float TMemSpooler::GetLength() {
    const auto data = data_.lock();
    return data ? static_cast<float>(data->GetLength()) : 0.0f;
}

void TMemSpooler::Rewind() {
    if (const auto data = data_.lock()) {
        data->RewindDecoder();
    }
    position_ = 0;
}
