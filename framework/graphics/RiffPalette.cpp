// RIFF palette files ("PAL " form, one "data" chunk): a 4-byte chunk size, the version and entry
// count (unused: the chunk size decides), then entries of red, green, blue and flags.
#include <algorithm>
#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

namespace {

constexpr unsigned kEntryBytes = 4;
// The version and count words that open the chunk's data.
constexpr uint32_t kChunkHeaderBytes = 8;

bool ReadExactly(TFile* file, void* buffer, unsigned size) { return FileRead(file, buffer, size) == size; }

uint32_t LittleEndian32(const uint8_t bytes[4]) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

std::vector<std::array<uint8_t, 3>> ReadRiffPalette(const char* fileName, int maxEntries) {
    std::vector<std::array<uint8_t, 3>> entries;
    TFile* file = FileOpen(fileName, 0);
    if (!file) return entries;
    uint8_t magic[4], fileSize[4], formAndChunk[8], chunkSize[4], versionAndCount[4];
    if (!ReadExactly(file, magic, 4) || std::memcmp(magic, "RIFF", 4) != 0) {
        DebugLog("Palette file %s is not a RIFF file; the image keeps its own colours", fileName);
        FileClose(file);
        return entries;
    }
    if (!ReadExactly(file, fileSize, 4) || !ReadExactly(file, formAndChunk, 8) || !ReadExactly(file, chunkSize, 4) ||
        !ReadExactly(file, versionAndCount, 4)) {
        FileClose(file);
        return entries;
    }
    const uint32_t size = LittleEndian32(chunkSize);
    // A chunk too small to hold its own header holds no entries.
    const uint32_t declared = size < kChunkHeaderBytes ? 0 : (size - kChunkHeaderBytes) / kEntryBytes;
    const uint32_t wanted = maxEntries > 0 ? std::min<uint32_t>(declared, uint32_t(maxEntries)) : 0;
    for (uint32_t i = 0; i < wanted; ++i) {
        uint8_t entry[kEntryBytes];
        if (!ReadExactly(file, entry, kEntryBytes)) break;
        entries.push_back({entry[0], entry[1], entry[2]});
    }
    FileClose(file);
    return entries;
}
