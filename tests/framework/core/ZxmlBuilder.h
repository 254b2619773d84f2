// Builds "ZXML" blocks for tests, with sizes that may lie, and the blocks whose sizes lie that every
// reader of outside data must refuse.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PackBuilder.h"

inline std::string ZxmlBlock(const std::string& text, std::optional<std::uint32_t> claimedCompressed = std::nullopt,
                             std::optional<std::uint32_t> claimedUncompressed = std::nullopt) {
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
    packed.resize(size);
    std::string out = "ZXML";
    AppendU32(out, claimedCompressed.value_or(static_cast<std::uint32_t>(packed.size())));
    AppendU32(out, claimedUncompressed.value_or(static_cast<std::uint32_t>(text.size())));
    return out + packed;
}

// A zlib stream of one stored block that says 65,535 bytes follow, and then only `text`.
inline std::string ZxmlStoredBlockRunningPastItsEnd(const std::string& text, std::uint32_t claimedCompressed,
                                                    std::uint32_t claimedUncompressed) {
    std::string out = "ZXML";
    AppendU32(out, claimedCompressed);
    AppendU32(out, claimedUncompressed);
    return out + std::string("\x78\x01\x00\xFF\xFF\x00\x00", 7) + text;
}

struct LyingZxmlBlock {
    const char* label;
    std::string block;
};

// Blocks around `text` whose header does not tell the truth about their stream.
inline std::vector<LyingZxmlBlock> LyingZxmlBlocks(const std::string& text) {
    const std::string good = ZxmlBlock(text);
    const auto packedSize = static_cast<std::uint32_t>(good.size() - 12);
    const auto textSize = static_cast<std::uint32_t>(text.size());
    return {
        {"compressed size larger than the block: a stored block with 70000 stated",
         ZxmlStoredBlockRunningPastItsEnd("<hiscore>abcdefg", 70000, 70000)},
        {"compressed size larger than the block", ZxmlBlock(text, packedSize + 1)},
        {"compressed size smaller than the stream", ZxmlBlock(text, packedSize - 3)},
        {"compressed size near 4 GiB", ZxmlBlock(text, 0xFFFFFFF0u)},
        {"compressed size zero", ZxmlBlock(text, 0)},
        {"uncompressed size larger than the text", ZxmlBlock(text, std::nullopt, textSize + 5)},
        {"uncompressed size smaller than the text", ZxmlBlock(text, std::nullopt, textSize - 3)},
        {"uncompressed size zero", ZxmlBlock(text, std::nullopt, 0)},
        {"uncompressed size 64 MiB", ZxmlBlock(text, std::nullopt, 64u * 1024u * 1024u)},
        {"uncompressed size beyond the cap", ZxmlBlock(text, std::nullopt, 0xFFFFFFFFu)},
        {"a stored block that runs past the input", ZxmlStoredBlockRunningPastItsEnd("<hiscore>abcdefg", 23, 1000)},
        {"header cut short", std::string("ZXML\4\0\0", 7)},
    };
}
