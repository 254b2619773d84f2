#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/BlowfishConstants.h"

// Blowfish (16 rounds) in ECB mode over 8-byte blocks read as two big-endian words, with a padding
// of 1 to 8 bytes each holding the pad count. The byte layout is fixed: data stored by earlier runs
// must decrypt.
class TBlowfish {
public:
    TBlowfish();

    // Runs the key schedule on `length` key bytes (taken cyclically, most significant byte first).
    void SetKey(const std::uint8_t* key, std::size_t length);

    void Encipher(std::uint32_t& left, std::uint32_t& right) const;
    void Decipher(std::uint32_t& left, std::uint32_t& right) const;

    // The data followed by 8 - (n mod 8) pad bytes, enciphered block by block.
    std::vector<std::uint8_t> EncryptBuffer(const std::uint8_t* src, std::size_t n) const;
    // The same into out, which holds EncryptedSize(n) bytes (out may be src).
    void EncryptInto(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const;
    static std::size_t EncryptedSize(std::size_t n) { return n + kBlockSize - n % kBlockSize; }

    // The reverse of EncryptBuffer. Empty optional when the input cannot be the output of
    // EncryptBuffer: not a whole number of blocks, or padding that does not read back as 1 to 8
    // bytes of the pad count (damaged data or a wrong key).
    std::optional<std::vector<std::uint8_t>> DecryptBuffer(const std::uint8_t* src, std::size_t n) const;
    // The size DecryptBuffer would give, found from the last block alone; empty as there.
    std::optional<std::size_t> DecryptedSize(const std::uint8_t* src, std::size_t n) const;
    // Writes the DecryptedSize(src, n) bytes of a valid input into out (out may be src).
    void DecryptInto(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const;

    static constexpr std::size_t kBlockSize = 8;

private:
    std::uint32_t Round(std::uint32_t x) const;
    template <bool kDecipher>
    void CipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const;
    void EncipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const;
    void DecipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const;

    std::array<std::array<std::uint32_t, blowfish_constants::kSBoxSize>, blowfish_constants::kSBoxCount> sBoxes_;
    std::array<std::uint32_t, blowfish_constants::kPArraySize> pArray_;
};
