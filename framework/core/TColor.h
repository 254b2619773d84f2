// A colour as four floats, each channel in 0..1.
#pragma once

struct TColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr TColor() = default;
    constexpr TColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(const TColor&, const TColor&) = default;
};
