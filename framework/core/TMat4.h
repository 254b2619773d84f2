// A 4x4 matrix for projections, row-major in the layout the display layer expects.
#pragma once

#include "framework/core/TVec2.h"
#include "framework/core/TVec4.h"

struct TMat4 {
    // m[row][column].
    float m[4][4];

    // The identity.
    TMat4();

    TVec4 Row(int row) const { return {m[row][0], m[row][1], m[row][2], m[row][3]}; }

    // A left-handed perspective projection. fov is the vertical field of view in radians; shift
    // moves the centre of projection (x and y in -1..1; exactly +-1 pushes it to +-infinity).
    void SetPerspective(float zNear, float zFar, float fov, float aspect, TVec2 shift);
};
