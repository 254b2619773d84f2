/*
 * Checks that BuildQuadVertices maps each corner through the matrix and then offsets it by the
 * position. Each vertex gets texture coordinates from the min and max corners in fan order, plus
 * fixed z, w and specular values and one packed ARGB diffuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/graphics/TVertexSet.h"

namespace {

const TVec2 kCorners[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};

TEST(BuildQuadVerticesTest, CornersAreTransformedPlacedAndTexturedInFanOrder) {
    TMat3 matrix;
    matrix.Scale(2, 3);
    TScreenVertex quad[4];
    BuildQuadVertices(quad, TVec2(10, 20), kCorners, {0.25f, 0.5f}, {0.75f, 1.0f}, matrix, 1.0f, TColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Scaling by 2 and 3 turns the 4 x 2 corners into 8 x 6, then (10, 20) is added: (4, 2) lands
    // at (18, 26) and takes u and v from the max corner.
    const float expected[4][4] = {{10, 20, 0.25f, 0.5f}, {18, 20, 0.75f, 0.5f}, {18, 26, 0.75f, 1.0f}, {10, 26, 0.25f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quad[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(quad[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(quad[i].z, 0.1f);
        EXPECT_FLOAT_EQ(quad[i].w, 0.5f);
        EXPECT_FLOAT_EQ(quad[i].u, expected[i][2]);
        EXPECT_FLOAT_EQ(quad[i].v, expected[i][3]);
        EXPECT_EQ(quad[i].specular, 0xFF000000u);
    }
}

TEST(BuildQuadVerticesTest, DiffuseColourTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        TColor colour;
        float alpha;
        uint32_t diffuse;
    };
    const Case cases[] = {
        {"opaque white", TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0xFFFFFFFF},
        {"channels truncate", TColor(0.5f, 0.25f, 0.1f, 1), 0.5f, 0x7F7F3F19},
        {"the quad's alpha, not the colour's", TColor(0.0f, 0.0f, 1.0f, 0.0f), 1.0f, 0xFF0000FF},
        {"alpha clamps", TColor(0.0f, 0.0f, 0.0f, 1.0f), 7.0f, 0xFF000000},
        {"negative alpha clamps to 0", TColor(0.0f, 0.0f, 0.0f, 1.0f), -1.0f, 0x00000000},
        {"out-of-range channels keep their low byte", TColor(2.0f, -0.5f, 0, 1), 1.0f, 0xFFFE8100},
        {"not-a-number gives 0", TColor(nan, 1, 1, 1), nan, 0x0000FFFF},
    };
    // Channels are scaled by 255 and truncated, so 0.25 gives 63.75 and then 0x3F. Alpha comes
    // from the alpha argument clamped to 0..1. Out-of-range channels wrap: 2.0 gives 510, which
    // keeps its low byte 0xFE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScreenVertex quad[4];
        BuildQuadVertices(quad, TVec2(0, 0), kCorners, {0, 0}, {1, 1}, TMat3(), c.alpha, c.colour);
        for (const TScreenVertex& v : quad) EXPECT_EQ(v.diffuse, c.diffuse) << std::hex << v.diffuse;
    }
}

}  // namespace
