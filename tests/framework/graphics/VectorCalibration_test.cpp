// How the drawer picks its span offsets from a read-back of the calibration patterns.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

constexpr int kWidth = TNgMiniVecDraw::kCalibrationWidth;

// The top four rows of the calibration target, black, with pixels set as a device drew them.
struct ReadBack {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * 4, 0xFF000000);
    void Set(int x, int y, uint32_t argb) { pixels[size_t(y) * kWidth + size_t(x)] = argb; }
    // Pattern u drew exactly its two pixels.
    void Exact(int u, uint32_t argb) {
        Set(4 * u + 1, 1, argb);
        Set(4 * u + 2, 2, argb);
    }
};

TEST(VectorCalibration, TheBrightestExactPatternWins) {
    ReadBack r;
    r.Exact(3, 0xFF808080);
    r.Exact(70, 0xFFFEFEFE);
    r.Exact(90, 0xFFF0F0F0);
    // Pattern 100 is as bright but strays into its neighbour's row.
    r.Exact(100, 0xFFFFFFFF);
    r.Set(4 * 100 + 1, 2, 0xFFFFFFFF);
    // Pattern 110 lights only one of its two pixels.
    r.Set(4 * 110 + 1, 1, 0xFFFFFFFF);
    const CalibrationChoice choice = TNgMiniVecDraw::ChooseCalibration(r.pixels.data(), kWidth);
    EXPECT_EQ(choice.pattern, 70);
    EXPECT_EQ(choice.blankPatterns, 128 - 5);
}

TEST(VectorCalibration, PatternsSpanTheOffsetsInQuarters) {
    const struct {
        int pattern;
        std::array<float, 3> offsets;
    } cases[] = {
        {0, {-1.0f, -1.0f, 0.0f}},
        {41, {-0.75f, -0.75f, 0.25f}},
        {127, {-0.25f, 0.75f, 0.75f}},
    };
    for (const auto& c : cases) EXPECT_EQ(TNgMiniVecDraw::PatternOffsets(c.pattern), c.offsets) << c.pattern;
}

TEST(VectorCalibration, ADeviceThatDrawsNothingGetsShortBatchesAndOneMoreTry) {
    auto device = std::make_unique<FakeGpuDevice>();
    FakeGpuDevice* fake = device.get();
    TRenderer* renderer = TRenderer::CreateInstance(std::move(device), std::make_unique<FakeDisplayHost>());
    renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
    ASSERT_TRUE(fake->HasDisplay());
    LogCapture log;
    TNgMiniVecDraw drawer;
    drawer.Calibrate();
    EXPECT_EQ(drawer.GetCalibrationPattern(), -1);
    EXPECT_EQ(drawer.GetOffsets(), (std::array<float, 3>{-0.75f, -0.75f, 0.25f}));
    EXPECT_EQ(drawer.GetBatchSize(), 64);
    // 512 line ends a run: two batches of 256, then eight of 64, and no third run.
    EXPECT_EQ(drawer.GetDrawCalls(), 2u + 8u);
    EXPECT_EQ(fake->CountCalls("DrawPrimitive 2"), 10);
    EXPECT_TRUE(log.Has("Vector drawer offsets -0.75 -0.75 0.25, batch 64"));
    TRenderer::DestroyInstance();
}

TEST(VectorCalibration, ADeviceThatDrawsSomethingWrongKeepsItsBatches) {
    ReadBack r;
    // Every pattern lights a stray pixel: nothing blank, nothing exact.
    for (int u = 0; u < 128; ++u) r.Set(4 * u, 1, 0xFFFFFFFF);
    const CalibrationChoice choice = TNgMiniVecDraw::ChooseCalibration(r.pixels.data(), kWidth);
    EXPECT_EQ(choice.pattern, -1);
    EXPECT_EQ(choice.blankPatterns, 0);
}

}  // namespace
