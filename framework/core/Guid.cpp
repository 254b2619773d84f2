/*
 * Builds a GUID from 16 bytes of the operating system's random source, packing each group of four
 * bytes as a little-endian word. The string form prints each word as eight hexadecimal digits.
 */
#include "framework/core/Guid.h"

#include "platform/os/RandomBytes.h"

void CreateGuid(uint32_t out[4]) {
    uint8_t bytes[16];
    os::FillRandomBytes(bytes, sizeof bytes);
    for (int word = 0; word < 4; ++word) {
        const uint8_t* b = bytes + 4 * word;
        out[word] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
}

TString CreateGuidString() {
    uint32_t words[4];
    CreateGuid(words);
    return TString::Format("%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
}
