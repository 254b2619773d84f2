// The chunks of a sound preferences file as tests look at them: where each starts and ends, its
// tag, the player whose record holds it, and the key of a pair.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/TCipher.h"

struct PrefsChunk {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string tag;
    // The player whose record holds it: -1 for the install keys and the shared values.
    int owner = -1;
};

inline std::vector<PrefsChunk> PrefsChunks(const std::string& file) {
    std::vector<PrefsChunk> chunks;
    int element = -1;
    for (std::size_t at = 0; at + 8 <= file.size();) {
        std::uint32_t length = 0;
        std::memcpy(&length, file.data() + at + 4, 4);
        PrefsChunk chunk{at, at + 8 + length, file.substr(at, 4), -1};
        if (chunk.tag == "IKEY") element = -1;
        if (chunk.tag == "USER") ++element;
        chunk.owner = chunk.tag == "IKEY" ? -1 : element - 1;
        chunks.push_back(chunk);
        at = chunk.end;
    }
    return chunks;
}

// The key of a pair's chunk; "" for other chunks.
inline std::string PrefsChunkKey(const std::string& file, const PrefsChunk& chunk, const char* keyText) {
    if (chunk.tag != "KVPR") return "";
    TCipher cipher(keyText);
    const char* payload = file.data() + chunk.start + 8;
    const int length = static_cast<int>(chunk.end - chunk.start - 8);
    const int size = cipher.Decrypt(payload, length, nullptr, 0, false);
    if (size < 3) return "";
    std::string plain(static_cast<std::size_t>(size), '\0');
    cipher.Decrypt(payload, length, plain.data(), size, false);
    return plain.c_str() + 2;
}

// The chunk of a player's pair with that key; null when there is none.
inline const PrefsChunk* FindPrefsPair(const std::string& file, const std::vector<PrefsChunk>& chunks, int owner,
                                       const char* key, const char* keyText) {
    for (const PrefsChunk& chunk : chunks)
        if (chunk.owner == owner && PrefsChunkKey(file, chunk, keyText) == key) return &chunk;
    return nullptr;
}
