/*
 * Converts between UTF-8 and Windows-1252 one character at a time. Bytes below 0x80 and from 0xA0
 * up map to the code point of the same value, and only the 32 bytes 0x80 to 0x9F go through the
 * lookup table, in both directions. UTF-8 is decoded by hand, and each broken sequence becomes
 * U+FFFD.
 */
#include "platform/window/Windows1252.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of bytes 0x80-0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToByte(char32_t codePoint) {
    // Code points outside the two direct ranges are looked for in the table, a scan of 32 entries;
    // a match gives 0x80 plus its index.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return char(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint) return char(0x80 + i);
    return '?';
}

// Decodes one UTF-8 sequence at text[pos]; a broken sequence yields U+FFFD and one byte.
char32_t Decode(std::string_view text, size_t& pos) {
    const auto lead = uint8_t(text[pos]);
    // The length comes from the lead byte's top bits: 110xxxxx gives 2, 1110xxxx 3, 11110xxx 4; a
    // continuation byte or any other lead gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // 0x7F >> length keeps the lead's payload bits: for a length of 2 that is 0x1F, five bits.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = uint8_t(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only one byte is consumed, so the byte that broke the sequence is read afresh as a
            // possible lead.
            ++pos;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    pos += length;
    return codePoint;
}

void Encode(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) out += ToByte(Decode(utf8, pos));
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto byte = uint8_t(c);
        char32_t codePoint = byte;
        // A byte that Windows-1252 leaves undefined becomes U+FFFD.
        if (byte >= 0x80 && byte < 0xA0) codePoint = kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : 0xFFFD;
        Encode(codePoint, out);
    }
    return out;
}

}  // namespace platform
