#include "framework/graphics/TVertexSet.h"

#include <algorithm>

void BuildQuadVertices(TScreenVertex out[4], const TVec2& origin, const TVec2 corners[4], const TVec2& uv0,
                       const TVec2& uv1, const TMat3& matrix, float alpha, const TColor& colour) {
    const uint32_t a = uint32_t(std::clamp(int(alpha * 255.0f), 0, 255));
    const uint32_t diffuse = a << 24 | (uint32_t(colour.r * 255.0f) & 0xFF) << 16 |
                             (uint32_t(colour.g * 255.0f) & 0xFF) << 8 | (uint32_t(colour.b * 255.0f) & 0xFF);
    const TVec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        const TVec2 p = corners[i] * matrix;
        out[i] = {origin.x + p.x, origin.y + p.y, 0.1f, 0.5f, diffuse, 0xFF000000, uvs[i].x, uvs[i].y};
    }
}
