/*
 * Generates 32-bit pseudo-random words from a 624-word state. The seeders fill state_. regenerate
 * rewrites the whole state in one pass once index_ reaches kStateSize. GenRandInt32 hands out one
 * tempered word per call and advances index_. RangeFromWord scales a word onto an inclusive range,
 * and RandomRange chains the two. Each TRandom holds its own state, so each one draws its own
 * sequence.
 */
#include "framework/core/TRandom.h"

#include <cstdint>

namespace {

// The distance to the third word each twist reads; with 624 words, the first 227 reads reach
// forward and the rest wrap to the start.
constexpr int kShift = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;
constexpr uint32_t kDefaultSeed = 5489u;
constexpr uint32_t kArraySeed = 19650218u;
constexpr uint32_t kBuiltInKey[4] = {0x0B0071C5u, 0x5EED2026u, 0x00D2E55Eu, 0x7A11F0E5u};

// Joins the top bit of `upper` with the low 31 bits of `lower`, shifts the result right one, and
// xors in `far`; kMatrixA is xored in too when the joined word is odd.
uint32_t twist(uint32_t upper, uint32_t lower, uint32_t far) {
    uint32_t y = (upper & kUpperBit) | (lower & kLowerBits);
    return far ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
}

}  // namespace

TRandom::TRandom() { InitByArray(kBuiltInKey, 4); }

void TRandom::InitGenRand(uint32_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    index_ = kStateSize;
}

void TRandom::InitByArray(const uint32_t* key, int length) {
    InitGenRand(kArraySeed);
    int i = 1;
    int j = 0;
    for (int k = length > kStateSize ? length : kStateSize; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateSize) {
            state_[0] = state_[kStateSize - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int k = kStateSize - 1; k > 0; --k) {
        state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= kStateSize) {
            state_[0] = state_[kStateSize - 1];
            i = 1;
        }
    }
    state_[0] = kUpperBit;
}

void TRandom::regenerate() {
    int k = 0;
    for (; k < kStateSize - kShift; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kShift]);
    // Splitting the pass into three loops lets k + kShift wrap without a modulo; the last word
    // pairs with state_[0].
    for (; k < kStateSize - 1; ++k) state_[k] = twist(state_[k], state_[k + 1], state_[k + kShift - kStateSize]);
    state_[kStateSize - 1] = twist(state_[kStateSize - 1], state_[0], state_[kShift - 1]);
    index_ = 0;
}

uint32_t TRandom::GenRandInt32() {
    if (index_ >= kStateSize) {
        if (index_ == kNeverSeeded) InitGenRand(kDefaultSeed);
        regenerate();
    }
    uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int TRandom::RandomRange(int lo, int hi) { return RangeFromWord(GenRandInt32(), lo, hi); }

int TRandom::RangeFromWord(uint32_t word, int lo, int hi) {
    // The word 0xFFFFFFFF gives f = 1 - 2^-24. For 1..6 that is 6 * f, about 5.9999995, which
    // truncates to 5 and yields 6; the word 0 yields lo.
    const float f = static_cast<float>(word * (1.0 / 4294967424.0));
    // The width in 64 bits: hi - lo + 1 overflows an int for the widest ranges.
    const int64_t width = static_cast<int64_t>(hi) - lo + 1;
    return static_cast<int>(lo + static_cast<int64_t>(static_cast<float>(width) * f));
}
