// A 3x3 matrix used as the 2-D affine transform of sprites and windows, with row vectors: a point
// (x, y) maps to (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21), so row 2 holds the translation and a
// product a*b applies a first, then b.
#pragma once

#include "framework/core/TVec2.h"
#include "framework/core/TVec3.h"

struct TMat3 {
    // m[row][column].
    float m[3][3];

    // The identity.
    TMat3();
    TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

    TVec3 Row(int row) const { return {m[row][0], m[row][1], m[row][2]}; }

    // The product of the 2x2 linear parts of a and b, with a's translation row kept and the third
    // column zero. out may be a or b.
    static void MultiplyLinear(TMat3& out, const TMat3& a, const TMat3& b);
    static TMat3 MakeRotation(float radians);

    // Both turn and scale the linear part only; the translation stays where it is.
    void Rotate(float radians);
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }

    friend bool operator==(const TMat3& a, const TMat3& b);
};

TVec2 operator*(const TVec2& point, const TMat3& matrix);
TMat3 operator*(const TMat3& a, const TMat3& b);
