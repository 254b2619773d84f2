#include "framework/core/ZxmlBlock.h"

#include <zlib.h>

#include <cstring>

#include "framework/core/DebugLog.h"

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

constexpr std::uint64_t kMaxDeflateRatio = 1032;

}  // namespace

bool HasZxmlMagic(const void* data, std::size_t size) { return size >= 4 && std::memcmp(data, "ZXML", 4) == 0; }

std::size_t ZxmlStatedBlockSize(const std::uint8_t* header) { return kZxmlHeaderSize + ReadU32(header + 4); }

std::optional<std::string> InflateZxml(const std::uint8_t* block, std::size_t size) {
    if (size < kZxmlHeaderSize || !HasZxmlMagic(block, size)) {
        DebugLog("ZXML data refused: the header is incomplete");
        return std::nullopt;
    }
    const std::uint32_t compressedSize = ReadU32(block + 4);
    const std::uint32_t uncompressedSize = ReadU32(block + 8);
    // Deflate cannot expand data more than about 1032 times, so a larger claim is a lie.
    const std::uint64_t mostInflated = std::uint64_t(compressedSize) * kMaxDeflateRatio + kZxmlHeaderSize;
    if (compressedSize > size - kZxmlHeaderSize || uncompressedSize > kMaxZxmlUncompressedSize ||
        uncompressedSize > mostInflated) {
        DebugLog("ZXML data refused: sizes %u and %u do not fit %zu bytes", compressedSize, uncompressedSize, size);
        return std::nullopt;
    }
    std::string text(uncompressedSize, '\0');
    uLongf produced = uncompressedSize;
    const int result = uncompress(reinterpret_cast<Bytef*>(text.data()), &produced, block + kZxmlHeaderSize, compressedSize);
    if (result != Z_OK) DebugLog("ZXML data damaged (zlib result %d)", result);
    text.resize(produced <= uncompressedSize ? produced : uncompressedSize);
    return text;
}
