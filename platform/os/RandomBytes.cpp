/*
 * Fills a buffer from /dev/urandom. When that cannot be opened or read in full, the whole buffer
 * is filled again from std::random_device.
 */
#include "platform/os/RandomBytes.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace os {

namespace {

bool readUrandom(void* buffer, size_t size) {
    FILE* source = std::fopen("/dev/urandom", "rb");
    if (!source) return false;
    size_t got = std::fread(buffer, 1, size, source);
    std::fclose(source);
    return got == size;
}

}  // namespace

void FillRandomBytes(void* buffer, size_t size) {
    if (readUrandom(buffer, size)) return;
    std::random_device device;
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < size; i += sizeof(unsigned)) {
        unsigned word = device();
        // The last word may be copied only in part, e.g. 10 bytes with 4-byte words take 4, then
        // 4, then 2.
        std::memcpy(out + i, &word, std::min(sizeof word, size - i));
    }
}

}  // namespace os
