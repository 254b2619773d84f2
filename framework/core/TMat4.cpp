/*
 * Fills a perspective projection in place, zeroing every element first.
 */
#include "framework/core/TMat4.h"

#include <cmath>

namespace {

constexpr float kFarShift = -10000.0f;

}  // namespace

TMat4::TMat4() : m{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

void TMat4::SetPerspective(float zNear, float zFar, float fov, float aspect, TVec2 shift) {
    for (auto& row : m)
        for (float& element : row) element = 0.0f;
    float half = fov * 0.5f;
    float yScale = std::cos(half) / std::sin(half);
    float inverseAspect = 1.0f / aspect;
    m[0][0] = yScale / inverseAspect;
    m[1][1] = yScale;
    float shiftX = std::fabs(shift.x);
    float shiftY = std::fabs(shift.y);
    // A shift of 0.5 gives -0.5 / 0.5 = -1; at exactly 1 the division by zero is replaced by
    // kFarShift.
    m[2][0] = shiftX == 1.0f ? kFarShift : -shift.x / (1.0f - shiftX);
    m[2][1] = shiftY == 1.0f ? kFarShift : shift.y / (1.0f - shiftY);
    float depth = zFar - zNear;
    m[2][2] = zFar / depth;
    m[2][3] = 1.0f;
    // Depth maps zNear to 0 and zFar to 1 after the divide by w, which m[2][3] sets to z.
    m[3][2] = -zNear * zFar / depth;
}
