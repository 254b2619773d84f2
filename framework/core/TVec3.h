// Three 32-bit floats; also the row type of TMat3.
#pragma once

#include "framework/core/TVec2.h"

struct TVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr TVec3() = default;
    constexpr TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // A 2-D position with the depth that object drawing adds.
    constexpr TVec3(const TVec2& xy, float z_) : x(xy.x), y(xy.y), z(z_) {}
    friend constexpr bool operator==(const TVec3&, const TVec3&) = default;
};
