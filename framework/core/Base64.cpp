/*
 * Encodes and decodes standard Base64, 3 bytes to 4 characters. The decoder never rejects input:
 * it maps unknown characters to 63 and "=" to 0, and it always writes 3 bytes per group even when
 * it counts fewer.
 */
#include "framework/core/Base64.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::uint32_t DecodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return std::uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z') return std::uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9') return std::uint32_t(c - '0' + 52);
    if (c == '+') return 62;
    // "=" contributes zero bits, so padding does not disturb the real bytes.
    if (c == '=') return 0;
    return 63;
}

}  // namespace

// Integer ceiling: 4 bytes give 8 characters, 3 bytes give 4.
std::size_t Base64EncodedLength(std::size_t n) { return 4 * ((n + 2) / 3); }

// 10 characters round up to 12, giving 9 bytes.
std::size_t Base64DecodedLength(std::size_t n) { return 3 * ((n + 3) / 4); }

std::size_t Base64Encode(char* dst, const std::uint8_t* src, std::size_t n) {
    std::size_t written = 0;
    for (std::size_t at = 0; at < n; at += 3) {
        const std::size_t left = n - at;
        // Missing bytes of a short last group read as 0: the single byte 0x4D makes group 0x4D0000
        // and encodes as "TQ==".
        const std::uint32_t group = (std::uint32_t(src[at]) << 16) | (left > 1 ? std::uint32_t(src[at + 1]) << 8 : 0) |
                                    (left > 2 ? std::uint32_t(src[at + 2]) : 0);
        dst[written++] = kAlphabet[(group >> 18) & 63];
        dst[written++] = kAlphabet[(group >> 12) & 63];
        dst[written++] = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        dst[written++] = left > 2 ? kAlphabet[group & 63] : '=';
    }
    return written;
}

std::size_t Base64Decode(std::uint8_t* dst, const char* src, std::size_t n) {
    std::size_t counted = 0;
    std::size_t written = 0;
    for (std::size_t at = 0; at < n; at += 4) {
        char group[4];
        // A short last group is padded with "=" here.
        for (std::size_t i = 0; i < 4; ++i) group[i] = at + i < n ? src[at + i] : '=';
        const std::uint32_t bits = (DecodeChar(group[0]) << 18) | (DecodeChar(group[1]) << 12) |
                                   (DecodeChar(group[2]) << 6) | DecodeChar(group[3]);
        // All three bytes are written even for padded groups, so dst needs Base64DecodedLength(n)
        // bytes even though the return value may be smaller.
        dst[written++] = std::uint8_t(bits >> 16);
        dst[written++] = std::uint8_t(bits >> 8);
        dst[written++] = std::uint8_t(bits);
        std::size_t bytes = 3;
        // Only the fourth character gates the count: "=" in third place with a real fourth
        // character still counts 3.
        if (group[3] == '=') {
            --bytes;
            if (group[2] == '=') --bytes;
        }
        counted += bytes;
    }
    return counted;
}
