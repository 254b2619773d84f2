// The framework's random generator: the Mersenne Twister MT19937 exactly as its authors published
// it (seeding by init_genrand / init_by_array, output by genrand_int32), so that a seed gives the
// same sequence everywhere. Not for anything secret.
#pragma once

#include <cstdint>

class TRandom {
public:
    // Seeded with a fixed key, so every run draws the same sequence until it is reseeded.
    TRandom();

    void InitGenRand(uint32_t seed);
    void InitByArray(const uint32_t* key, int length);
    uint32_t GenRandInt32();

    // Uniform in lo..hi, both included.
    int RandomRange(int lo, int hi);
    // The scaling RandomRange applies to one 32-bit output: lo + (hi - lo + 1) * f, truncated, where
    // f = word / 4294967424 rounded to a float, which stays below 1 so that hi is the largest result.
    static int RangeFromWord(uint32_t word, int lo, int hi);

private:
    static constexpr int kStateSize = 624;
    // index == kStateSize: regenerate before the next output; kNeverSeeded: seed first.
    static constexpr int kNeverSeeded = kStateSize + 1;

    void regenerate();

    uint32_t state_[kStateSize];
    int index_ = kNeverSeeded;
};
