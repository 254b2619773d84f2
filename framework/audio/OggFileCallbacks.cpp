/*
 * Adapts framework file calls to the decoder's callback table, turning stdio seek origins into
 * framework ones; the decoder's close closes the file. ReadWholeFile measures the file by seeking
 * to its end, reads from the start and closes the file whether or not anything was read.
 */
#include "framework/audio/OggFileCallbacks.h"

#include "framework/core/FileFunctions.h"

#include <cstdio>

namespace {

size_t fileRead(void* dest, size_t size, size_t count, void* source) {
    auto* file = static_cast<TFile*>(source);
    if (size == 0 || count == 0) {
        return 0;
    }
    const unsigned got = FileRead(file, dest, static_cast<unsigned>(size * count));
    // Whole items only: a partial one is left for the next read.
    const size_t partial = got % size;
    if (partial != 0) {
        FileSeek(file, -static_cast<long>(partial), kSeekFromCurrent);
    }
    // With size 4 and 10 bytes got, 2 bytes are stepped back over and 2 items are returned.
    return got / size;
}

int fileSeek(void* source, ogg_int64_t offset, int whence) {
    int origin = kSeekFromStart;
    switch (whence) {
        case SEEK_SET: origin = kSeekFromStart; break;
        case SEEK_CUR: origin = kSeekFromCurrent; break;
        case SEEK_END: origin = kSeekFromEnd; break;
        // An unknown origin fails with -1 before the file is touched; the known ones report 0
        // whatever FileSeek did.
        default: return -1;
    }
    FileSeek(static_cast<TFile*>(source), static_cast<long>(offset), origin);
    return 0;
}

int fileClose(void* source) {
    FileClose(static_cast<TFile*>(source));
    return 0;
}

long fileTell(void* source) { return FileTell(static_cast<TFile*>(source)); }

}  // namespace

ov_callbacks OggFileCallbacks() { return ov_callbacks{fileRead, fileSeek, fileClose, fileTell}; }

std::vector<std::uint8_t> ReadWholeFile(TFile* file) {
    std::vector<std::uint8_t> bytes;
    FileSeek(file, 0, kSeekFromEnd);
    const long size = FileTell(file);
    FileSeek(file, 0, kSeekFromStart);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        // Shrunk to what was actually read, so a short read gives fewer bytes, not trailing zeros;
        // a size of 0 or less leaves it empty.
        bytes.resize(FileRead(file, bytes.data(), static_cast<unsigned>(bytes.size())));
    }
    FileClose(file);
    return bytes;
}
