#include "framework/core/TBlowfish.h"

#include <algorithm>

namespace {

constexpr int kRounds = 16;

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
    std::copy(std::begin(blowfish_constants::kInitialP), std::end(blowfish_constants::kInitialP), pArray_.begin());
    for (int box = 0; box < blowfish_constants::kSBoxCount; ++box)
        std::copy(std::begin(blowfish_constants::kInitialS[box]), std::end(blowfish_constants::kInitialS[box]),
                  sBoxes_[box].begin());
}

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
    std::swap(l, r);
    r ^= pArray_[kRounds];
    l ^= pArray_[kRounds + 1];
    left = l;
    right = r;
}

void TBlowfish::Decipher(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left;
    std::uint32_t r = right;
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
                word = (word << 8) | key[next];
                next = (next + 1) % length;
            }
            p ^= word;
        }
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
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

void TBlowfish::EncipherBlocks(std::uint8_t* data, std::size_t n) const {
    for (std::size_t at = 0; at + kBlockSize <= n; at += kBlockSize) {
        std::uint32_t left = ReadBigEndian(data + at);
        std::uint32_t right = ReadBigEndian(data + at + 4);
        Encipher(left, right);
        WriteBigEndian(data + at, left);
        WriteBigEndian(data + at + 4, right);
    }
}

void TBlowfish::DecipherBlocks(std::uint8_t* data, std::size_t n) const {
    for (std::size_t at = 0; at + kBlockSize <= n; at += kBlockSize) {
        std::uint32_t left = ReadBigEndian(data + at);
        std::uint32_t right = ReadBigEndian(data + at + 4);
        Decipher(left, right);
        WriteBigEndian(data + at, left);
        WriteBigEndian(data + at + 4, right);
    }
}

std::vector<std::uint8_t> TBlowfish::EncryptBuffer(const std::uint8_t* src, std::size_t n) const {
    const std::size_t pad = kBlockSize - n % kBlockSize;
    std::vector<std::uint8_t> out(n + pad, std::uint8_t(pad));
    if (n > 0) std::copy(src, src + n, out.begin());
    EncipherBlocks(out.data(), out.size());
    return out;
}

std::optional<std::vector<std::uint8_t>> TBlowfish::DecryptBuffer(const std::uint8_t* src, std::size_t n) const {
    if (n == 0 || n % kBlockSize != 0) return std::nullopt;
    std::vector<std::uint8_t> out(src, src + n);
    DecipherBlocks(out.data(), out.size());
    const std::uint8_t pad = out.back();
    if (pad < 1 || pad > kBlockSize) return std::nullopt;
    if (!std::all_of(out.end() - pad, out.end(), [pad](std::uint8_t b) { return b == pad; })) return std::nullopt;
    out.resize(n - pad);
    return out;
}
