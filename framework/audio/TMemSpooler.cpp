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
    if (data->IsDecodedInAdvance()) {
        const std::int64_t frameBytes = static_cast<std::int64_t>(data->GetChannels()) * 2;
        const auto frame = static_cast<std::int64_t>(std::floor(std::max(0.0f, seconds) * data->GetSamplesPerSecond()));
        position_ = std::min<std::int64_t>(frame * frameBytes, data->PcmBytes() / frameBytes * frameBytes);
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
