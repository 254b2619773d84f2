// The vertices handed to the renderer, with the kind that selects their layout.
#pragma once

#include <cstdint>

#include "framework/core/TColor.h"
#include "framework/core/TMat3.h"
#include "framework/core/TVec2.h"
#include "platform/gpu/GpuTypes.h"

// x, y, z, reserved, diffuse, specular, u, v: drawn through the projection (kinds 1 and 2) or
// already in target pixels with reciprocal w in the fourth word (kind 3).
using TScreenVertex = GpuColouredVertex;

struct TVertexSet {
    enum Kind : uint32_t { kLit = 1, kScreen = 2, kVector = 3 };

    uint32_t kind = kScreen;
    const void* vertices = nullptr;  // owned by the caller
    uint32_t count = 0;

    TVertexSet(uint32_t kind_, const void* vertices_, uint32_t count_)
        : kind(kind_), vertices(vertices_), count(count_) {}
};

// Four fan-ordered vertices of a quad: each corner offset transformed by the matrix and added to
// the origin; texture corners (u0, v0) top-left and (u1, v1) bottom-right.
void BuildQuadVertices(TScreenVertex out[4], const TVec2& origin, const TVec2 corners[4], const TVec2& uv0,
                       const TVec2& uv1, const TMat3& matrix, float alpha, const TColor& colour);
