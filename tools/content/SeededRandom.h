#pragma once

#include <cstdint>

// A small xorshift generator: the same seed gives the same numbers on every machine, which the
// generators need for noise and scattered shapes whose bytes must never change.
class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    // Uniform in [0, 1), from the top 24 bits so the value is exact in a float or a double.
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }

    // Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint32_t state_;
};
