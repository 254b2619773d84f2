/*
 * Implements the row-vector 2-D transform: Rotate and Scale right-multiply the linear part through
 * MultiplyLinear, leaving the translation row alone, while operator* forms full 3x3 products.
 */
#include "framework/core/TMat3.h"

#include <cmath>

TMat3::TMat3() : TMat3(1, 0, 0, 0, 1, 0, 0, 0, 1) {}

TMat3::TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

void TMat3::MultiplyLinear(TMat3& out, const TMat3& a, const TMat3& b) {
    // The result is built in a temporary before assignment, so out may alias a or b.
    TMat3 result(a.m[0][0] * b.m[0][0] + a.m[0][1] * b.m[1][0], a.m[0][0] * b.m[0][1] + a.m[0][1] * b.m[1][1], 0,
                 a.m[1][0] * b.m[0][0] + a.m[1][1] * b.m[1][0], a.m[1][0] * b.m[0][1] + a.m[1][1] * b.m[1][1], 0,
                 a.m[2][0], a.m[2][1], a.m[2][2]);
    out = result;
}

TMat3 TMat3::MakeRotation(float radians) {
    float c = std::cos(radians);
    float s = std::sin(radians);
    // With row vectors, (1, 0) maps to (c, s); a quarter turn sends (1, 0) to (0, 1).
    return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

// The turn comes after the current linear part, since it multiplies on the right.
void TMat3::Rotate(float radians) { MultiplyLinear(*this, *this, MakeRotation(radians)); }

void TMat3::Scale(float sx, float sy) { MultiplyLinear(*this, *this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1)); }

bool operator==(const TMat3& a, const TMat3& b) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.m[i][j] != b.m[i][j]) return false;
    return true;
}

TVec2 operator*(const TVec2& p, const TMat3& t) {
    return {p.x * t.m[0][0] + p.y * t.m[1][0] + t.m[2][0], p.x * t.m[0][1] + p.y * t.m[1][1] + t.m[2][1]};
}

TMat3 operator*(const TMat3& a, const TMat3& b) {
    TMat3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return out;
}
