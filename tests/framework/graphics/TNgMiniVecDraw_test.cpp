// The vector drawer writing into pixels in memory.
#include <gtest/gtest.h>

#include <memory>

#include "tests/framework/graphics/GpuSurfacePixelTarget.h"
#include "framework/graphics/OutlineStream.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

// Alpha of a pixel with s of its 16 samples covered by an opaque colour.
uint32_t CoverageAlpha(int samples) { return samples == 0 ? 0 : 255u * std::min(16u * unsigned(samples), 255u) / 256u; }

// Each test gets its own drawer instance, not the singleton, so its cache and its rasterisation
// and span counters start at zero.
class DrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawer.SetScale(1.0f, 1.0f);  // one pixel per outline unit
        // Style 1 is the one Fill(1) picks in every outline below: opaque white.
        drawer.SetColor(1, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        // With write-through on, the drawn pixels replace the target's pixels instead of blending,
        // which keeps the expected alphas independent of the background.
        drawer.SetWriteThrough(true);
    }
    // A fresh target for each call, so a later draw never sees pixels left by an earlier one.
    // Begin, DrawOutline and End make up one whole pass.
    std::shared_ptr<MemoryPixelTarget> Draw(const std::vector<uint8_t>& outline, float x, float y, int width = 24,
                                            int height = 24, uint32_t background = 0) {
        auto target = std::make_shared<MemoryPixelTarget>(width, height, background);
        drawer.Begin(x, y, target);
        drawer.DrawOutline(outline.data());
        drawer.End();
        return target;
    }

    TNgMiniVecDraw drawer;
};

// Read moves p past each command in turn. After kEnd, p stands one byte short of the array's end,
// and IsComplete accepts only the full length, not one byte less or three bytes.
TEST(OutlineStreamTest, TheExclamationMarkOfTheOriginalFontDecodes) {
    const uint8_t bytes[] = {0x04, 0xA0, 0x12, 0xA5, 0xCA, 0x02, 0x01, 0x05, 0x31, 0x10,
                             0xF7, 0xEE, 0x05, 0xC3, 0x0A, 0xF7, 0xEE, 0x08};
    const uint8_t* p = bytes;
    using namespace OutlineStream;
    const Command move = Read(p);
    EXPECT_EQ(move.op, kMoveTo);
    EXPECT_EQ(move.x[1], 4768);
    EXPECT_EQ(move.y[1], -13659);
    const Command fill = Read(p);
    EXPECT_EQ(fill.op, kLeftFill);
    EXPECT_EQ(fill.style, 1);
    const Command first = Read(p), second = Read(p);
    EXPECT_EQ(first.op, kLineTo);
    EXPECT_EQ(first.x[1], 4145);
    EXPECT_EQ(first.y[1], -4361);
    EXPECT_EQ(second.op, kLineTo);
    EXPECT_EQ(second.x[1], 2755);
    EXPECT_EQ(second.y[1], -4361);
    EXPECT_EQ(Read(p).op, kEnd);
    EXPECT_EQ(p, bytes + sizeof bytes - 1);
    EXPECT_TRUE(IsComplete(bytes, sizeof bytes));
    EXPECT_FALSE(IsComplete(bytes, sizeof bytes - 1));
    EXPECT_FALSE(IsComplete(bytes, 3));
}

// Outline coordinates count 128 to a pixel at scale 1, so Rect(0, 0, 256, 256) covers two by two
// pixels.
TEST_F(DrawerTest, ASquareCoversItsPixelsAtEveryQuarterPhase) {
    // Two pixels square from x = 10 + phase / 4: the left column loses what the right one gains.
    const std::vector<uint8_t> square = OutlineBuilder().Fill(1).Rect(0, 0, 256, 256).End().bytes;
    for (int phase = 0; phase < 4; ++phase) {
        // At phase 1 the square starts at x = 10.25. Column 10 keeps 12 samples: CoverageAlpha(12)
        // = 255 * 192 / 256 = 191. Column 12 gains 4 samples, giving 63.
        const auto target = Draw(square, 10.0f + phase / 4.0f, 10.0f);
        for (int row : {10, 11}) {
            EXPECT_EQ(target->Alpha(9, row), 0u) << phase;
            EXPECT_EQ(target->Alpha(10, row), CoverageAlpha(16 - 4 * phase)) << phase;
            // With full coverage, 16 samples give min(256, 255) = 255, then 255 * 255 / 256 = 254,
            // not 255.
            EXPECT_EQ(target->Alpha(11, row), CoverageAlpha(16)) << phase;
            EXPECT_EQ(target->Alpha(12, row), CoverageAlpha(4 * phase)) << phase;
        }
        EXPECT_EQ(target->Alpha(10, 9), 0u);
        EXPECT_EQ(target->Alpha(10, 12), 0u);
    }
}

TEST_F(DrawerTest, AnInnerContourCutsAHoleEvenOdd) {
    // Both contours run the same way; non-zero winding would fill the middle.
    const auto target =
        Draw(OutlineBuilder().Fill(1).Rect(0, 0, 6 * 128, 6 * 128).Rect(2 * 128, 2 * 128, 4 * 128, 4 * 128).End().bytes,
             4, 4);
    // The outer square covers pixels 4 to 9, and the hole covers 6 and 7. Pixels 5 and 8 lie in
    // the ring.
    EXPECT_EQ(target->Alpha(5, 5), CoverageAlpha(16));
    EXPECT_EQ(target->Alpha(6, 6), 0u);
    EXPECT_EQ(target->Alpha(7, 7), 0u);
    EXPECT_EQ(target->Alpha(8, 8), CoverageAlpha(16));
}

// Op(1) starts the second layer.
TEST_F(DrawerTest, LayersShowTheirUnion) {
    // Two overlapping squares on separate layers: the overlap stays filled.
    const auto target = Draw(OutlineBuilder()
                                 .Fill(1)
                                 .Rect(0, 0, 4 * 128, 4 * 128)
                                 .Op(1)
                                 .Fill(1)
                                 .Rect(2 * 128, 2 * 128, 6 * 128, 6 * 128)
                                 .End()
                                 .bytes,
                             4, 4);
    // Pixel 5 is only in the first square (4 to 7), 7 is in both, and 9 is only in the second (6
    // to 9).
    for (int at : {5, 7, 9}) EXPECT_EQ(target->Alpha(at, at), CoverageAlpha(16)) << at;
}

TEST_F(DrawerTest, AStrokeShowsOnlyOutsideTheFill) {
    // Blending here, over an opaque black background.
    drawer.SetWriteThrough(false);
    drawer.SetColor(1, TColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);    // fill: blue
    drawer.SetColor(255, TColor(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);  // first stroke: red
    // A stroke one pixel wide.
    drawer.SetStrokes(1.0f, 0.0f);
    const auto target = Draw(OutlineBuilder().Fill(1).Rect(0, 0, 4 * 128, 4 * 128).End().bytes, 8, 8, 24, 24, 0xFF000000);
    for (int x = 8; x < 12; ++x) {
        for (int y = 8; y < 12; ++y) {
            EXPECT_EQ(target->Red(x, y), 0u) << x << "," << y;
            // The four by four fill at 8 to 11 stays pure blue. 254 is the full-coverage alpha
            // applied to 255.
            EXPECT_EQ(target->Blue(x, y), 254u) << x << "," << y;
        }
    }
    for (const auto& [x, y] : {std::pair{7, 9}, {12, 10}, {9, 7}, {10, 12}}) {
        // One pixel beyond each side of the fill, the stroke shows red.
        EXPECT_EQ(target->Red(x, y), 254u) << x << "," << y;
        EXPECT_EQ(target->Blue(x, y), 0u) << x << "," << y;
    }
    // Two pixels out from the fill, nothing is drawn.
    EXPECT_EQ(target->Red(5, 9), 0u);
}

TEST_F(DrawerTest, WriteThroughReplacesPixelsAndBlendingKeepsTheirAlpha) {
    const std::vector<uint8_t> square = OutlineBuilder().Fill(1).Rect(0, 0, 128, 128).End().bytes;
    // Over background 0x80102030, write-through gives the span's own colour and alpha, 0x7F.
    // Blending keeps the background alpha 0x80 and moves each colour about 127/255 of the way: red
    // 0x10 goes to about 0x87, and blue 0x30 goes to about 0x18.
    drawer.SetColor(1, TColor(1.0f, 0.5f, 0.0f, 0.5f), 1.0f);  // alpha 128, 127 at full coverage
    const struct {
        bool writeThrough;
        uint32_t expected;
    } cases[] = {
        {true, 0x7FFF8000},
        {false, 0x80875018},
    };
    for (const auto& c : cases) {
        drawer.SetWriteThrough(c.writeThrough);
        EXPECT_EQ(Draw(square, 3, 3, 8, 8, 0x80102030)->At(3, 3), c.expected) << c.writeThrough;
    }
}

// Composing lays the span over the pixel, alpha included: a clear pixel takes the span's own
// colour and alpha, an opaque one ends as the plain blend would leave it, a half-clear one gets
// what drawing both over any background would give.
TEST_F(DrawerTest, ComposingLaysPixelsOverWhatIsThereAlphaIncluded) {
    // In the last case the alpha is 127 + 128 * (1 - 127/255), about 191 = 0xBF. Red is the two
    // reds weighted by their shares, (255 * 127 + 16 * 64) / 191, about 175 = 0xAF. A clear pixel
    // below, even a white one, gives the span unchanged.
    const std::vector<uint8_t> square = OutlineBuilder().Fill(1).Rect(0, 0, 128, 128).End().bytes;
    drawer.SetColor(1, TColor(1.0f, 0.5f, 0.0f, 0.5f), 1.0f);  // alpha 128, 127 at full coverage
    drawer.SetWriteThrough(true);                              // composing comes first
    drawer.SetCompose(true);
    const struct {
        uint32_t below;
        uint32_t expected;
    } cases[] = {
        {0x00000000, 0x7FFF8000},
        {0x00FFFFFF, 0x7FFF8000},
        {0xFF102030, 0xFF875018},
        {0x80102030, 0xBFAF6010},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draw(square, 3, 3, 8, 8, c.below)->At(3, 3), c.expected) << std::hex << c.below;
}

TEST_F(DrawerTest, TheCacheReplaysAPhaseItHasSeenAndRasterisesANewOne) {
    const std::vector<uint8_t> square = OutlineBuilder().Fill(1).Rect(0, 0, 300, 300).End().bytes;
    const auto first = Draw(square, 5.0f, 5.0f);
    EXPECT_EQ(drawer.GetRasterisations(), 1u);
    // The position changes by whole pixels, so the cached spans are replayed shifted by (4, 2).
    // That is why pixel (10, 8) here matches (6, 6) of the first draw.
    const auto again = Draw(square, 9.0f, 7.0f);  // another place, the same phase
    EXPECT_EQ(drawer.GetRasterisations(), 1u);
    EXPECT_EQ(again->At(10, 8), first->At(6, 6));
    // A quarter-pixel shift in x is a new phase and needs a new rasterisation. So do a half pixel
    // in y and a new scale below, making four cache entries.
    Draw(square, 5.25f, 5.0f);
    EXPECT_EQ(drawer.GetRasterisations(), 2u);
    Draw(square, 5.0f, 5.5f);
    EXPECT_EQ(drawer.GetRasterisations(), 3u);
    drawer.SetScale(2.0f, 2.0f);
    Draw(square, 5.0f, 5.0f);
    EXPECT_EQ(drawer.GetRasterisations(), 4u);
    EXPECT_EQ(drawer.GetCache().GetEntryCount(), 4u);
}

TEST_F(DrawerTest, MovesAloneDrawNothing) {
    // Moves alone enclose no area.
    const auto target = Draw(OutlineBuilder().Fill(1).MoveTo(0, 0).MoveTo(512, 512).MoveTo(0, 512).End().bytes, 4, 4);
    EXPECT_EQ(target->CountInked(), 0);
}

TEST_F(DrawerTest, AnUnknownCommandEndsTheOutline) {
    const auto target = Draw(OutlineBuilder()
                                 .Fill(1)
                                 .Rect(0, 0, 256, 256)
                                 .Byte(0x09)
                                 .Rect(10 * 128, 10 * 128, 12 * 128, 12 * 128)
                                 .End()
                                 .bytes,
                             2, 2);
    // Byte 0x09 is no known command, so only the first square, two by two pixels at (2, 2), is
    // drawn. The rectangle after it, which would land at pixel 12, is not.
    EXPECT_EQ(target->CountInked(), 4);
    EXPECT_EQ(target->Alpha(12, 12), 0u);
}

TEST_F(DrawerTest, ABarKeepsItsFullLength) {
    // 300 pixels would wrap in a 16-bit coordinate of the outline language.
    auto target = std::make_shared<MemoryPixelTarget>(320, 8);
    drawer.Begin(5.0f, 3.0f, target);
    drawer.DrawRect(0.0f, 0.0f, 300.0f, 1.0f, false);
    drawer.End();
    // Pixels 5 to 304 are inked, exactly 300.
    EXPECT_EQ(target->CountInked(), 300);
    EXPECT_EQ(target->Alpha(5, 3), CoverageAlpha(16));
    EXPECT_EQ(target->Alpha(304, 3), CoverageAlpha(16));
    EXPECT_EQ(target->Alpha(305, 3), 0u);
    // DrawRect leaves the glyph cache untouched.
    EXPECT_EQ(drawer.GetCache().GetEntryCount(), 0u);
}

TEST_F(DrawerTest, AHugeGlyphCostsOnlyItsVisibleRows) {
    // A square of a billion pixels over a 64 x 64 target: one span per visible row, not cached.
    drawer.SetScale(1.0e9f, 1.0e9f);
    // Placed at (32, 32), the square spans far past every edge, so all 64 by 64 pixels are inked.
    const auto target = Draw(OutlineBuilder().Fill(1).Rect(-128, -128, 128, 128).End().bytes, 32, 32, 64, 64);
    EXPECT_EQ(target->CountInked(), 64 * 64);
    EXPECT_EQ(drawer.GetSpansEmitted(), 64u);
    EXPECT_EQ(drawer.GetCache().GetEntryCount(), 0u);
}

TEST_F(DrawerTest, TheTargetIsLockedForAPassAndUnlockedAtTheEnd) {
    auto target = std::make_shared<MemoryPixelTarget>(8, 8);
    const std::vector<uint8_t> square = OutlineBuilder().Fill(1).Rect(0, 0, 128, 128).End().bytes;
    drawer.Begin(1, 1, target);
    drawer.DrawOutline(square.data());
    // A second Begin on the target already locked does not lock it again.
    drawer.Begin(3, 3, target);  // the same target: still locked
    drawer.DrawOutline(square.data());
    EXPECT_EQ(target->locks, 1);
    EXPECT_EQ(target->unlocks, 0);
    drawer.End();
    EXPECT_EQ(target->unlocks, 1);
    // Both one-pixel squares, at (1, 1) and (3, 3), landed.
    EXPECT_EQ(target->CountInked(), 2);
    // Pixels outside the target are cut off.
    drawer.Begin(-0.5f, 7.5f, target);
    drawer.DrawOutline(square.data());
    drawer.End();
    // The pass that started half outside the target locked it a second time, once for the new
    // pass.
    EXPECT_EQ(target->locks, 2);
}

TEST_F(DrawerTest, ADeviceSurfaceIsReadAtTheStartAndWrittenAtTheEnd) {
    FakeGpuDevice device;
    GpuSurfaceDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.alpha = true;
    GpuSurface surface = 0;
    ASSERT_EQ(device.CreateSurface(desc, &surface), GpuResult::Ok);
    // An 8 by 4 surface filled with one opaque colour.
    const std::vector<uint32_t> before(32, 0xFF102030);
    device.WritePixels(surface, before.data(), 8);

    drawer.SetWriteThrough(false);
    drawer.Begin(2.0f, 1.0f, std::make_shared<GpuSurfacePixelTarget>(device, surface));
    drawer.DrawOutline(OutlineBuilder().Fill(1).Rect(0, 0, 256, 128).End().bytes.data());
    std::vector<uint32_t> during(32);
    device.ReadPixels(surface, {0, 0, 8, 4}, during.data());
    // The drawer works on a copy during the pass, and the surface changes only at End.
    EXPECT_EQ(during, before);  // nothing reaches the surface before the end
    drawer.End();

    std::vector<uint32_t> after(32);
    device.ReadPixels(surface, {0, 0, 8, 4}, after.data());
    // Rows are 8 pixels wide, so index 1 * 8 + 2 is (2, 1). Rect(0, 0, 256, 128) covers pixels 2
    // and 3 of row 1, and pixel 4 keeps the old colour.
    EXPECT_EQ(after[1 * 8 + 2], 0xFFFEFEFEu);  // white over the old colour, its alpha kept
    EXPECT_EQ(after[1 * 8 + 3], 0xFFFEFEFEu);
    EXPECT_EQ(after[1 * 8 + 4], 0xFF102030u);
    EXPECT_EQ(after[0], 0xFF102030u);
    // A surface the device does not know cannot be locked: nothing is drawn and nothing breaks.
    drawer.Begin(0.0f, 0.0f, std::make_shared<GpuSurfacePixelTarget>(device, surface + 100));
    // The handle plus 100 names no surface the device created.
    drawer.DrawOutline(OutlineBuilder().Fill(1).Rect(0, 0, 256, 128).End().bytes.data());
    drawer.End();
}

TEST(GlyphSpanCacheTest, PassingItsBudgetEmptiesIt) {
    GlyphSpanCache cache;
    // 960,000 bytes for 120,000 spans is 8 bytes each.
    const std::vector<VecSpan> spans(120000, VecSpan{0, 1, 0, 15, 1});  // 960,000 bytes
    // Only the addresses of these bytes matter: each one is a distinct key.
    static const uint8_t outlines[6] = {};
    for (int i = 0; i < 4; ++i) cache.Store({&outlines[i]}, spans.data(), spans.size(), false);
    // The budget holds four such entries, but storing a fifth one passes it.
    EXPECT_EQ(cache.GetEntryCount(), 4u);
    cache.Store({&outlines[4]}, spans.data(), spans.size(), false);
    // Passing the budget empties the cache and then stores the new entry, so only the fifth one
    // remains.
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    EXPECT_EQ(cache.Find({&outlines[0]}), nullptr);
    ASSERT_NE(cache.Find({&outlines[4]}), nullptr);
    EXPECT_LE(cache.GetByteSize(), GlyphSpanCache::kBudgetBytes);
}

}  // namespace
