/*
 * Checks a ZXML header against the block it heads and inflates the zlib stream after it with
 * zlib's uncompress2. The text comes back only when the stream yields exactly the stated number of
 * bytes from exactly the stated compressed bytes.
 */
#include "framework/core/ZxmlBlock.h"

#include <zlib.h>

#include <cstring>

#include "framework/core/DebugLog.h"

namespace {

// Assembled byte by byte, so the host's byte order does not matter.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

constexpr std::uint64_t kMaxDeflateRatio = 1032;

}  // namespace

bool HasZxmlMagic(const void* data, std::size_t size) { return size >= 4 && std::memcmp(data, "ZXML", 4) == 0; }

std::optional<std::string> InflateZxml(const std::uint8_t* block, std::size_t size) {
    if (size < kZxmlHeaderSize || !HasZxmlMagic(block, size)) {
        DebugLog("ZXML data refused: the header is incomplete");
        return std::nullopt;
    }
    const std::uint32_t compressedSize = ReadU32(block + 4);
    const std::uint32_t uncompressedSize = ReadU32(block + 8);
    // Deflate cannot expand data more than about 1032 times, so a larger claim is a lie.
    const std::uint64_t mostInflated = std::uint64_t(compressedSize) * kMaxDeflateRatio + kZxmlHeaderSize;
    // The subtraction cannot wrap, since size is at least 12 here; the 64-bit product lets a
    // compressed size of 100 claim at most 103212 bytes.
    if (compressedSize > size - kZxmlHeaderSize || uncompressedSize > kMaxZxmlUncompressedSize ||
        uncompressedSize > mostInflated) {
        DebugLog("ZXML data refused: sizes %u and %u do not fit %zu bytes", compressedSize, uncompressedSize, size);
        return std::nullopt;
    }
    std::string text(uncompressedSize, '\0');
    uLongf produced = uncompressedSize;
    uLong consumed = compressedSize;
    const int result =
        uncompress2(reinterpret_cast<Bytef*>(text.data()), &produced, block + kZxmlHeaderSize, &consumed);
    // consumed must come back equal to compressedSize, so the stream ends where the header says.
    if (result != Z_OK || produced != uncompressedSize || consumed != compressedSize) {
        DebugLog("ZXML data refused: the stream (zlib result %d) gave %lu of %u bytes from %lu of %u", result,
                 static_cast<unsigned long>(produced), uncompressedSize, static_cast<unsigned long>(consumed),
                 compressedSize);
        return std::nullopt;
    }
    return text;
}
