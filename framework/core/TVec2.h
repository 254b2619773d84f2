// Two 32-bit floats: positions, sizes and offsets everywhere.
#pragma once

struct TVec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr TVec2() = default;
    constexpr TVec2(float x_, float y_) : x(x_), y(y_) {}

    // Compound operators return *this so they chain; the binary forms below copy the left operand
    // and reuse them.
    TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
    TVec2& operator-=(const TVec2& o) { x -= o.x; y -= o.y; return *this; }
    TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr TVec2 operator-() const { return {-x, -y}; }
    // Exact member-wise float comparison: 0 equals -0, and a NaN member makes two vectors unequal.
    friend constexpr bool operator==(const TVec2&, const TVec2&) = default;
};

inline TVec2 operator+(TVec2 a, const TVec2& b) { return a += b; }
inline TVec2 operator-(TVec2 a, const TVec2& b) { return a -= b; }
inline TVec2 operator*(TVec2 a, float s) { return a *= s; }
