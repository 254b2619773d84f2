#include "framework/graphics/TVertexSet.h"

#include "framework/core/TColor32.h"

void BuildQuadVertices(TScreenVertex out[4], const TVec2& origin, const TVec2 corners[4], const TVec2& uv0,
                       const TVec2& uv1, const TMat3& matrix, float alpha, const TColor& colour) {
    // Alpha is clamped, the colour channels packed as every colour word is (out-of-range values
    // keep their low byte).
    const float scaledAlpha = alpha * 255.0f;
    const uint32_t a = scaledAlpha >= 255.0f ? 255u : scaledAlpha > 0.0f ? uint32_t(scaledAlpha) : 0u;
    const uint32_t diffuse = a << 24 | (TColor32(colour).value & 0x00FFFFFF);
    const TVec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        const TVec2 p = corners[i] * matrix;
        out[i] = {origin.x + p.x, origin.y + p.y, 0.1f, 0.5f, diffuse, 0xFF000000, uvs[i].x, uvs[i].y};
    }
}
