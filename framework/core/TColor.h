// A colour as four floats, each channel in 0..1.
#pragma once

#include <concepts>
#include <cstdint>

struct TColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr TColor() = default;
    constexpr TColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Channels in 0..255, each taken as an unsigned 32-bit number. Only all-integer calls come
    // here: TColor(1, 1, 1, 1) is nearly black and transparent, TColor(1.0f, 1, 1, 1) white.
    template <std::integral R, std::integral G, std::integral B, std::integral A>
    constexpr TColor(R r_, G g_, B b_, A a_)
        : r(FromByte(uint32_t(r_))), g(FromByte(uint32_t(g_))), b(FromByte(uint32_t(b_))), a(FromByte(uint32_t(a_))) {}
    friend constexpr bool operator==(const TColor&, const TColor&) = default;

private:
    static constexpr float FromByte(uint32_t value) { return float(value / 255.0); }
};
