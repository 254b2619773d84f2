// Builds pack files ("NGPK") for tests: entries are laid out after the table unless a test gives
// an entry a lying offset or length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PackEntry {
    std::string name;
    std::string data;
    std::optional<std::uint32_t> offset = std::nullopt;
    std::optional<std::uint32_t> length = std::nullopt;
};

inline void AppendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string BuildPack(const std::vector<PackEntry>& entries, std::optional<std::int32_t> count = std::nullopt) {
    std::size_t tableSize = 8;
    for (const auto& entry : entries) tableSize += 1 + entry.name.size() + 8;
    std::string out = "NGPK";
    AppendU32(out, static_cast<std::uint32_t>(count.value_or(static_cast<std::int32_t>(entries.size()))));
    std::string data;
    for (const auto& entry : entries) {
        out += static_cast<char>(entry.name.size());
        out += entry.name;
        AppendU32(out, entry.offset.value_or(static_cast<std::uint32_t>(tableSize + data.size())));
        AppendU32(out, entry.length.value_or(static_cast<std::uint32_t>(entry.data.size())));
        data += entry.data;
    }
    return out + data;
}
