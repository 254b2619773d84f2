/*
 * Implements the decoder's read, seek, close and tell callbacks over an OggMemoryBlock. The
 * block's position is the only state they move. Reads copy from the position and advance it, and
 * seeks pin the position within the data. Close deletes the block, so it must come from new and is
 * gone once the decoder is cleared.
 */
#include "framework/audio/OggCallbacks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

size_t memoryRead(void* dest, size_t size, size_t count, void* source) {
    auto* block = static_cast<OggMemoryBlock*>(source);
    if (size == 0 || count == 0) {
        return 0;
    }
    const size_t wanted = size * count;
    const size_t left = block->data.size() - block->position;
    // Short at the end: with 10 bytes left and 64 wanted, 10 are copied and the position reaches
    // the end. Later reads return 0, which ends the data.
    const size_t copied = std::min(wanted, left);
    if (copied > 0) {
        std::memcpy(dest, block->data.data() + block->position, copied);
    }
    block->position += copied;
    return copied;
}

int memorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* block = static_cast<OggMemoryBlock*>(source);
    const auto size = static_cast<ogg_int64_t>(block->data.size());
    ogg_int64_t target = 0;
    switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<ogg_int64_t>(block->position) + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return -1;
    }
    // A target before the start or past the end is pinned there rather than refused, so every
    // known origin reports success.
    block->position = static_cast<size_t>(std::clamp<ogg_int64_t>(target, 0, size));
    return 0;
}

int memoryClose(void* source) {
    delete static_cast<OggMemoryBlock*>(source);
    return 0;
}

long memoryTell(void* source) { return static_cast<long>(static_cast<OggMemoryBlock*>(source)->position); }

}  // namespace

ov_callbacks OggMemoryCallbacks() { return ov_callbacks{memoryRead, memorySeek, memoryClose, memoryTell}; }
