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
// kMaxZxmlUncompressedSize nor be more than deflate can make of the compressed bytes.

inline constexpr std::size_t kZxmlHeaderSize = 12;
inline constexpr std::uint32_t kMaxZxmlUncompressedSize = 64u * 1024u * 1024u;

bool HasZxmlMagic(const void* data, std::size_t size);

// The size of the whole block as its header states it (header and compressed bytes), for a block
// handed over without its size. Needs the kZxmlHeaderSize bytes of the header.
std::size_t ZxmlStatedBlockSize(const std::uint8_t* header);

// The inflated text (what inflation produced, when the stream is damaged), or nothing when the
// header is short or its sizes do not fit; that case is logged.
std::optional<std::string> InflateZxml(const std::uint8_t* block, std::size_t size);
