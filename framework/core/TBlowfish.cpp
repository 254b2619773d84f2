/*
 * Blowfish key schedule, single-block cipher and an ECB layer with byte padding. SetKey starts
 * again from the initial P-array and S-boxes, mixes in the key, then fills both tables by
 * repeatedly enciphering a running block. The buffer calls pad the tail to whole blocks, encipher
 * them four at a time where they can, and on the way back check the padding from the last block
 * before anything is written.
 */
#include "framework/core/TBlowfish.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr int kRounds = 16;

// Bytes 01 02 03 04 read as 0x01020304; WriteBigEndian is its inverse.
std::uint32_t ReadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void WriteBigEndian(std::uint8_t* p, std::uint32_t word) {
    p[0] = std::uint8_t(word >> 24);
    p[1] = std::uint8_t(word >> 16);
    p[2] = std::uint8_t(word >> 8);
    p[3] = std::uint8_t(word);
}

}  // namespace

TBlowfish::TBlowfish() {
    // The tables start as the fixed constants; SetKey depends on this, as it rebuilds from a fresh
    // object.
    std::copy(std::begin(blowfish_constants::kInitialP), std::end(blowfish_constants::kInitialP), pArray_.begin());
    for (int box = 0; box < blowfish_constants::kSBoxCount; ++box)
        std::copy(std::begin(blowfish_constants::kInitialS[box]), std::end(blowfish_constants::kInitialS[box]),
                  sBoxes_[box].begin());
}

// The round function: each of the four bytes of x, most significant first, indexes its own S-box.
std::uint32_t TBlowfish::Round(std::uint32_t x) const {
    const std::uint32_t a = sBoxes_[0][x >> 24];
    const std::uint32_t b = sBoxes_[1][(x >> 16) & 0xFF];
    const std::uint32_t c = sBoxes_[2][(x >> 8) & 0xFF];
    const std::uint32_t d = sBoxes_[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

void TBlowfish::Encipher(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < kRounds; ++i) {
        l ^= pArray_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    // Undoes the swap of the sixteenth round before the last two subkeys, 16 and 17, are applied.
    std::swap(l, r);
    r ^= pArray_[kRounds];
    l ^= pArray_[kRounds + 1];
    left = l;
    right = r;
}

void TBlowfish::Decipher(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Subkeys 17 down to 2, then 1 and 0 below: the same steps as Encipher with the P-array
    // reversed.
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= pArray_[i];
        r ^= Round(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= pArray_[1];
    l ^= pArray_[0];
    left = l;
    right = r;
}

void TBlowfish::SetKey(const std::uint8_t* key, std::size_t length) {
    *this = TBlowfish();
    if (length > 0) {
        std::size_t next = 0;
        for (auto& p : pArray_) {
            std::uint32_t word = 0;
            for (int i = 0; i < 4; ++i) {
                // Key bytes wrap around: with a 9-byte key the third P entry takes bytes 8, 0, 1
                // and 2. A zero length skips the mixing and leaves key unread.
                word = (word << 8) | key[next];
                next = (next + 1) % length;
            }
            p ^= word;
        }
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // Each encipher continues from the previous output, so every new entry depends on the entries
    // already replaced; the 18 P entries take 9 blocks, then each S-box its 256 entries in pairs.
    for (std::size_t i = 0; i < pArray_.size(); i += 2) {
        Encipher(left, right);
        pArray_[i] = left;
        pArray_[i + 1] = right;
    }
    for (auto& box : sBoxes_) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            Encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

// Blocks are independent in ECB mode, so several go through the rounds side by side: one block's
// rounds wait on table reads, and interleaved blocks fill those waits.
template <bool kDecipher>
void TBlowfish::CipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const {
    // Groups of four blocks go through the rounds together; what is left over goes one block at a
    // time.
    constexpr std::size_t kLanes = 4;
    // Deciphering runs the same rounds with the subkeys in reverse order.
    const auto subkey = [this](int i) { return pArray_[kDecipher ? kRounds + 1 - i : i]; };
    const auto run = [&](std::size_t at, auto lanes) {
        // The lane count is a compile-time constant, so the local arrays and loops have a fixed
        // size.
        constexpr std::size_t kCount = decltype(lanes)::value;
        std::uint32_t l[kCount];
        std::uint32_t r[kCount];
        for (std::size_t k = 0; k < kCount; ++k) {
            l[k] = ReadBigEndian(src + at + k * kBlockSize);
            r[k] = ReadBigEndian(src + at + k * kBlockSize + 4);
        }
        for (int i = 0; i < kRounds; ++i) {
            const std::uint32_t key = subkey(i);
            for (std::size_t k = 0; k < kCount; ++k) {
                l[k] ^= key;
                r[k] ^= Round(l[k]);
                std::swap(l[k], r[k]);
            }
        }
        for (std::size_t k = 0; k < kCount; ++k) {
            // The last round's swap is undone.
            WriteBigEndian(out + at + k * kBlockSize, r[k] ^ subkey(kRounds + 1));
            WriteBigEndian(out + at + k * kBlockSize + 4, l[k] ^ subkey(kRounds));
        }
    };
    std::size_t at = 0;
    for (; at + kLanes * kBlockSize <= n; at += kLanes * kBlockSize) run(at, std::integral_constant<std::size_t, kLanes>());
    // Bytes past the last whole block are neither read nor written.
    for (; at + kBlockSize <= n; at += kBlockSize) run(at, std::integral_constant<std::size_t, 1>());
}

void TBlowfish::EncipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const {
    CipherBlocks<false>(src, n, out);
}

void TBlowfish::DecipherBlocks(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const {
    CipherBlocks<true>(src, n, out);
}

void TBlowfish::EncryptInto(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const {
    // With n = 13: whole is 8, tail 5, and the last block is those 5 bytes and 3 bytes of value 3,
    // for 16 bytes out; when n is a multiple of 8 the tail is 0 and a full block of 8s is added.
    const std::size_t whole = n - n % kBlockSize;
    // The last block holds the data's tail and the pad bytes; it is made before out is written,
    // as out may be src.
    std::uint8_t last[kBlockSize];
    const std::size_t tail = n - whole;
    if (tail > 0) std::copy(src + whole, src + n, last);
    std::fill(last + tail, last + kBlockSize, std::uint8_t(kBlockSize - tail));
    // The whole blocks are written only after last is filled, since out may overlap src.
    EncipherBlocks(src, whole, out);
    EncipherBlocks(last, kBlockSize, out + whole);
}

std::vector<std::uint8_t> TBlowfish::EncryptBuffer(const std::uint8_t* src, std::size_t n) const {
    std::vector<std::uint8_t> out(EncryptedSize(n));
    EncryptInto(src, n, out.data());
    return out;
}

std::optional<std::size_t> TBlowfish::DecryptedSize(const std::uint8_t* src, std::size_t n) const {
    // An empty input or a partial block cannot come from EncryptInto, which always writes at least
    // one whole block.
    if (n == 0 || n % kBlockSize != 0) return std::nullopt;
    std::uint8_t last[kBlockSize];
    DecipherBlocks(src + n - kBlockSize, kBlockSize, last);
    const std::uint8_t pad = last[kBlockSize - 1];
    // A pad count of 0 or above 8 means the key or the data is wrong; every pad byte must then
    // match it as well.
    if (pad < 1 || pad > kBlockSize) return std::nullopt;
    if (!std::all_of(last + kBlockSize - pad, last + kBlockSize, [pad](std::uint8_t b) { return b == pad; }))
        return std::nullopt;
    // With 16 bytes and a pad of 3 the data is 13 bytes.
    return n - pad;
}

void TBlowfish::DecryptInto(const std::uint8_t* src, std::size_t n, std::uint8_t* out) const {
    const std::optional<std::size_t> size = DecryptedSize(src, n);
    // Invalid input writes nothing to out.
    if (!size) return;
    const std::size_t whole = n - kBlockSize;
    std::uint8_t last[kBlockSize];
    // The last block is deciphered into a local copy first, as deciphering the whole blocks in
    // place would overwrite it when out is src.
    DecipherBlocks(src + whole, kBlockSize, last);
    DecipherBlocks(src, whole, out);
    // Only the data part of the last block is copied; the pad bytes never reach out.
    std::copy(last, last + (*size - whole), out + whole);
}

std::optional<std::vector<std::uint8_t>> TBlowfish::DecryptBuffer(const std::uint8_t* src, std::size_t n) const {
    const std::optional<std::size_t> size = DecryptedSize(src, n);
    if (!size) return std::nullopt;
    std::vector<std::uint8_t> out(*size);
    DecryptInto(src, n, out.data());
    return out;
}
