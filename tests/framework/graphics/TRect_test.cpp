/*
 * A table-driven check of TRect's Union and Intersect, with rectangles given as left, top, right,
 * bottom. Union must give the same result in both operand orders, and rectangles lying apart give
 * an inverted intersection.
 */
#include "framework/graphics/TRect.h"

#include <gtest/gtest.h>

namespace {

TEST(Rect, UnionHoldsBothAndIntersectKeepsTheOverlap) {
    struct Case {
        TRect a, b, both, overlap;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 15}, {0, 0, 20, 15}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
        // Apart: the union spans the gap, the overlap is inverted (empty).
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, {20, 20, 10, 10}},
        {{-5, -5, 0, 0}, {0, 0, 5, 5}, {-5, -5, 5, 5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Union(c.b), c.both);
        EXPECT_EQ(c.b.Union(c.a), c.both);
        // Intersect is checked only in one order.
        EXPECT_EQ(c.a.Intersect(c.b), c.overlap);
    }
}

}  // namespace
