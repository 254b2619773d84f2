#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The compressed "ZXML" wrapper: "ZXML", the compressed and the uncompressed size (32-bit,
// little-endian), then a zlib stream.
//
// The sizes in the header come from the file, so they are checked before anything is allocated:
// the compressed size must fit in the block, and the uncompressed size must neither exceed
// kMaxZxmlUncompressedSize nor be more than deflate can make of the compressed bytes. A block
// whose stream then disagrees with either size is refused as a whole: its sizes lied.

inline constexpr std::size_t kZxmlHeaderSize = 12;
inline constexpr std::uint32_t kMaxZxmlUncompressedSize = 64u * 1024u * 1024u;

bool HasZxmlMagic(const void* data, std::size_t size);

// The inflated text, or nothing when the block is refused (logged): a header cut short, sizes
// that do not fit the block, or a stream that does not inflate to exactly the stated sizes
// (damaged, cut short, or followed by bytes the header counts as its own).
std::optional<std::string> InflateZxml(const std::uint8_t* block, std::size_t size);
