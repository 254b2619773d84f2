#pragma once

#include <cstddef>
#include <cstdint>

// Standard Base64 ("A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" padding, no line breaks), in the exact
// byte rules the cipher's stored texts were written with.

// 4 x ceil(n / 3): characters that Base64Encode writes for n bytes (no terminator).
std::size_t Base64EncodedLength(std::size_t n);

// Writes 4 characters per 3 bytes (the last group padded with "="); returns the characters written.
std::size_t Base64Encode(char* dst, const std::uint8_t* src, std::size_t n);

// 3 x ceil(n / 4): the buffer Base64Decode needs for n characters.
std::size_t Base64DecodedLength(std::size_t n);

// Decodes n characters, taken as padded with "=" to a multiple of 4. Each group writes 3 bytes; a
// group ending in "=" counts one byte fewer, and one more fewer when its third character is "="
// too. Characters outside the alphabet decode as 63. Returns the bytes counted.
std::size_t Base64Decode(std::uint8_t* dst, const char* src, std::size_t n);
