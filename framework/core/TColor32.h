// A packed 32-bit colour word: alpha in bits 24-31, then red, green and blue.
#pragma once

#include "framework/core/TColor.h"

#include <cstdint>

struct TColor32 {
    uint32_t value = 0;

    // Transparent black.
    constexpr TColor32() = default;
    constexpr explicit TColor32(uint32_t word) : value(word) {}
    constexpr TColor32(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : value(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b)) {}
    // Each channel times 255, truncated toward zero; channels are expected in 0..1 and not clamped.
    explicit TColor32(const TColor& color);

    constexpr uint8_t GetA() const { return uint8_t(value >> 24); }
    constexpr uint8_t GetR() const { return uint8_t(value >> 16); }
    constexpr uint8_t GetG() const { return uint8_t(value >> 8); }
    constexpr uint8_t GetB() const { return uint8_t(value); }
    void SetA(uint8_t a) { setByte(24, a); }
    void SetR(uint8_t r) { setByte(16, r); }
    void SetG(uint8_t g) { setByte(8, g); }
    void SetB(uint8_t b) { setByte(0, b); }

    friend constexpr bool operator==(const TColor32&, const TColor32&) = default;

private:
    void setByte(int shift, uint8_t byte) { value = (value & ~(0xFFu << shift)) | uint32_t(byte) << shift; }
};
