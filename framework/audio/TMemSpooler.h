#pragma once

#include "framework/audio/TStreamSpooler.h"

#include <cstdint>
#include <memory>

class TSoundData;

// Reads a sound's PCM, decoded in advance or decoded on demand from its shared decoder, with a
// read position of its own, so several plays of one sound run independently.
class TMemSpooler : public TStreamSpooler {
public:
    explicit TMemSpooler(std::weak_ptr<TSoundData> data) : data_(std::move(data)) {}

    bool Read(void* dest, int bytes, int* written, bool loop) override;
    void SeekTime(float seconds) override;
    float GetLength() override;
    void Rewind() override;

private:
    // One pass to the end of the source at most; ended when it got there.
    int ReadOnce(TSoundData& data, std::uint8_t* dest, int bytes, bool& ended);

    std::weak_ptr<TSoundData> data_;
    // A byte offset into decoded PCM, or a sample position of the decoder.
    std::int64_t position_ = 0;
};
