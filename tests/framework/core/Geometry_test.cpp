/*
 * Tests the small value types: TVec2 arithmetic, TMat3 as a 2D affine matrix applied to row
 * vectors (point times matrix, with the translation in the third row), rounding of each product in
 * TMat3 arithmetic, the entries SetPerspective writes into TMat4, and how TColor32 packs alpha,
 * red, green and blue into one word.
 */
#include "framework/core/TColor32.h"
#include "framework/core/TMat3.h"
#include "framework/core/TMat4.h"
#include "framework/core/TVec2.h"
#include "framework/core/TVec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The tolerance covers float rotations by pi/2, where the cosine comes out near -4.4e-8 rather
// than 0.
void expectNear(const TVec2& actual, const TVec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

// The third row holds the translation, so a point (px, py, 1) times this matrix becomes (px + x,
// py + y).
TMat3 translation(float x, float y) { return TMat3(1, 0, 0, 0, 1, 0, x, y, 1); }

}  // namespace

TEST(TVec2, ArithmeticIsComponentWise) {
    TVec2 a(1, 2);
    a += TVec2(3, 4);
    EXPECT_EQ(a, TVec2(4, 6));
    a -= TVec2(1, 1);
    EXPECT_EQ(a, TVec2(3, 5));
    a *= 2;
    EXPECT_EQ(a, TVec2(6, 10));
    EXPECT_EQ(-a, TVec2(-6, -10));
    EXPECT_EQ(TVec2(1, 2) + TVec2(3, 4), TVec2(4, 6));
    EXPECT_EQ(TVec2(1, 2) - TVec2(3, 4), TVec2(-2, -2));
    EXPECT_EQ(TVec2(1, 2) * 0.5f, TVec2(0.5f, 1));
    EXPECT_EQ(TVec2(), TVec2(0, 0));
    EXPECT_EQ(TVec3(TVec2(1, 2), 3), TVec3(1, 2, 3));
}

// Rotate and Scale act before the translation already in the matrix: after translation(5, 7) and a
// quarter turn, (1, 0) turns to (0, 1) and then moves to (5, 8). With row vectors the left factor
// acts first: translate (0, 0) to (1, 0), then turn it to (0, 1).
TEST(TMat3, TransformsPointsAsRowVectors) {
    const TMat3 turnedAndMoved = [] {
        TMat3 m = translation(5, 7);
        m.Rotate(kHalfPi);
        return m;
    }();
    const TMat3 scaledAndMoved = [] {
        TMat3 m = translation(5, 7);
        m.Scale(2, 3);
        return m;
    }();
    const struct {
        const char* what;
        TMat3 matrix;
        TVec2 point;
        TVec2 expected;
    } cases[] = {
        {"identity", TMat3(), {3, 4}, {3, 4}},
        {"translation", translation(1, 2), {3, 4}, {4, 6}},
        {"rotate keeps the translation", turnedAndMoved, {1, 0}, {5, 8}},
        {"rotate keeps the translation (origin)", turnedAndMoved, {0, 0}, {5, 7}},
        {"scale keeps the translation", scaledAndMoved, {1, 1}, {7, 10}},
        {"translate, then rotate", translation(1, 0) * TMat3::MakeRotation(kHalfPi), {0, 0}, {0, 1}},
        {"rotate, then translate", TMat3::MakeRotation(kHalfPi) * translation(1, 0), {0, 0}, {1, 0}},
        {"uniform scale", [] { TMat3 m; m.Scale(4); return m; }(), {1, -2}, {4, -8}},
    };
    for (const auto& c : cases) expectNear(c.point * c.matrix, c.expected, c.what);
}

// The upper 2x2 of a is multiplied by that of b: row (1, 2) gives (2, 6) and row (3, 4) gives (6,
// 12). a's third row (5, 6, 9) is kept as it is, and the third column of the two upper rows is set
// to 0. Writing into an argument, as aliased does, gives the same result.
TEST(TMat3, MultiplyLinearKeepsTranslationAndZeroesTheThirdColumn) {
    const TMat3 a(1, 2, 7, 3, 4, 8, 5, 6, 9);
    const TMat3 b(2, 0, 1, 0, 3, 1, 9, 9, 9);
    TMat3 out;
    TMat3::MultiplyLinear(out, a, b);
    EXPECT_EQ(out, TMat3(2, 6, 0, 6, 12, 0, 5, 6, 9));
    TMat3 aliased = a;
    TMat3::MultiplyLinear(aliased, aliased, b);
    EXPECT_EQ(aliased, out);
    EXPECT_EQ(a * TMat3(), a);
    // The full product uses rows by columns: the first entry is 1*9 + 2*6 + 3*3 = 30.
    EXPECT_EQ(TMat3(1, 2, 3, 4, 5, 6, 7, 8, 9) * TMat3(9, 8, 7, 6, 5, 4, 3, 2, 1),
              TMat3(30, 24, 18, 84, 69, 54, 138, 114, 90));
}

// Each product is rounded to a float before it is added: p = 1 + 2^-12 squares to 1 + 2^-11 + 2^-24,
// which rounds to 1 + 2^-11, so p*p - p*p is exactly 0. A fused multiply-add would leave 2^-24.
TEST(TMat3, EveryProductIsRoundedBeforeItIsAdded) {
    const float p = 1.0f + std::ldexp(1.0f, -12);
    const TMat3 cancelling(p, p, 0, -p, -p, 0, 0, 0, 1);
    const TVec2 mapped = TVec2(p, p) * cancelling;
    EXPECT_EQ(mapped.x, 0.0f);
    EXPECT_EQ(mapped.y, 0.0f);
    // Row (p, p) against column (p, -p) gives p*p - p*p, so the full product and MultiplyLinear
    // must also cancel to exactly 0.
    const TMat3 product = TMat3(p, p, 0, p, p, 0, 0, 0, 1) * cancelling;
    EXPECT_EQ(product.m[0][0], 0.0f);
    EXPECT_EQ(product.m[1][1], 0.0f);
    TMat3 linear;
    TMat3::MultiplyLinear(linear, TMat3(p, p, 0, p, p, 0, 0, 0, 1), cancelling);
    EXPECT_EQ(linear.m[0][0], 0.0f);
}

// near is 1 and far is 101, so the third-row depth entry is 101/100 and the fourth-row entry is
// -101/100; aspect 2 doubles the x scale. Shift (0.5, 0.5) gives -1 and 1 in row 2, (-0.5, 0.25)
// gives 1 and 1/3, and a shift of magnitude 1 gives -10000 in both.
TEST(TMat4, SetPerspectiveFollowsItsFormula) {
    const float fov = kHalfPi;  // yScale = cot(pi/4) = 1
    const struct {
        TVec2 shift;
        float m20;
        float m21;
    } shifts[] = {{{0, 0}, 0, 0}, {{0.5f, 0.5f}, -1, 1}, {{-0.5f, 0.25f}, 1, 1.0f / 3}, {{1, -1}, -10000, -10000}};
    for (const auto& s : shifts) {
        TMat4 p;
        p.SetPerspective(1, 101, fov, 2, s.shift);
        EXPECT_NEAR(p.m[0][0], 2.0f, 1e-6f) << "yScale / (1 / aspect)";
        EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
        EXPECT_NEAR(p.m[2][0], s.m20, 1e-6f) << s.shift.x;
        EXPECT_NEAR(p.m[2][1], s.m21, 1e-6f) << s.shift.y;
        EXPECT_FLOAT_EQ(p.m[2][2], 101.0f / 100.0f);
        EXPECT_EQ(p.m[2][3], 1.0f);
        EXPECT_FLOAT_EQ(p.m[3][2], -101.0f / 100.0f);
        for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}, {3, 0}, {3, 1}, {3, 3}})
            EXPECT_EQ(p.m[r][c], 0.0f) << r << "," << c;
    }
    // Row 3 of the identity is (0, 0, 0, 1).
    EXPECT_EQ(TMat4().Row(3), TVec4(0, 0, 0, 1));
}

// The four-byte constructor takes red, green, blue and alpha, and alpha goes in the top byte, so
// (0x12, 0x34, 0x56, 0x78) packs to 0x78123456. Float channels are multiplied by 255 and
// truncated: 0.999 gives 254 (0xFE) and 0.004 gives 1. A value of 2 gives 510, whose low byte is
// 0xFE.
TEST(TColor32, PacksAlphaRedGreenBlue) {
    const struct {
        TColor32 color;
        uint32_t word;
    } cases[] = {
        {TColor32(), 0},
        {TColor32(0x12, 0x34, 0x56, 0x78), 0x78123456},
        {TColor32(TColor(1, 0.5f, 0, 1)), 0xFFFF7F00},  // 127.5 truncates
        {TColor32(TColor(0.999f, 0.004f, 1, 0)), 0x00FE01FF},
        {TColor32(0xAABBCCDDu), 0xAABBCCDD},
        {TColor32(TColor(-1.0f, 0.0f, 0.0f, 1.0f)), 0xFF010000},                      // not clamped: the low byte of -255
        {TColor32(TColor(NAN, INFINITY, 2, 1e30f)), 0x000000FE},         // no number, or too large: 0
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.value, c.word) << std::hex << c.word;

    TColor32 c(0x11223344u);
    EXPECT_EQ(c.GetA(), 0x11);
    EXPECT_EQ(c.GetR(), 0x22);
    EXPECT_EQ(c.GetG(), 0x33);
    EXPECT_EQ(c.GetB(), 0x44);
    c.SetA(0xA0);
    c.SetR(0xB0);
    c.SetG(0xC0);
    c.SetB(0xD0);
    EXPECT_EQ(c.value, 0xA0B0C0D0u);
}
