#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A whole Ogg file read into memory, read by the decoder from a moving position.
struct OggMemoryBlock {
    std::vector<std::uint8_t> data;
    std::size_t position = 0;
};

// Decoder callbacks over an OggMemoryBlock allocated with new; closing deletes it.
ov_callbacks OggMemoryCallbacks();
