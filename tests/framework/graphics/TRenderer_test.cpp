/*
 * Exercises TRenderer against a fake GPU device and a fake display host, with the renderer
 * singleton created in SetUp and destroyed in TearDown. The tests cover the frame and mode state
 * machine (BeginDraw/EndDraw, Begin2d/End2d, Begin3d/End3d and render-target passes) and check
 * that misuse is logged and changes nothing. They also cover the clip stack and its mirror in the
 * device viewport, the device states each mode sets and the 2-D projection. Frame-rate measurement
 * is driven by the host's fake clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "platform/gpu/FakeGpuDevice.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

namespace {

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The raw pointers are taken before the unique_ptrs are moved into the renderer, because
        // the moved-from unique_ptrs are empty; the tests inspect and drive the fakes through
        // these pointers.
        auto d = std::make_unique<FakeGpuDevice>();
        auto h = std::make_unique<FakeDisplayHost>();
        device = d.get();
        host = h.get();
        renderer = TRenderer::CreateInstance(std::move(d), std::move(h));
        // An 800 x 600 display: the viewport and projection figures checked below rest on these
        // numbers.
        renderer->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        ASSERT_TRUE(device->HasDisplay());
    }
    void TearDown() override { TRenderer::DestroyInstance(); }

    // A snapshot of the three mode flags, compared as a whole so that a refused call which flips
    // any one of them fails the test.
    struct State {
        bool in2d, in3d, drawing;
        bool operator==(const State&) const = default;
    };
    State Now() const { return {renderer->IsIn2d(), renderer->IsIn3d(), renderer->IsDrawing()}; }

    LogCapture log;
    FakeGpuDevice* device = nullptr;
    FakeDisplayHost* host = nullptr;
    TRenderer* renderer = nullptr;
};

TEST_F(RendererTest, MisuseIsRefusedWithALogLineAndChangesNothing) {
    struct Case {
        const char* line;
        std::function<void(TRenderer&)> before;
        std::function<bool(TRenderer&)> misuse;  // returns the call's result where it has one
    };
    // DrawVertices has no result, so the helper returns false to fit the misuse signature.
    const auto draw = [](TRenderer& r) {
        TScreenVertex quad[4] = {};
        r.DrawVertices(6, TVertexSet(TVertexSet::kScreen, quad, 4));
        return false;
    };
    // Each case gives the exact log line expected, a set-up that opens a mode, and the call that
    // must be refused. The two End2d cases share a line but start from no mode and from 3-D mode.
    const Case cases[] = {
        {"Begin2d called when already in Begin2d state", [](TRenderer& r) { r.Begin2d(); },
         [](TRenderer& r) { return r.Begin2d(); }},
        {"Begin2d called when already in Begin3d state", [](TRenderer& r) { r.Begin3d(); },
         [](TRenderer& r) { return r.Begin2d(); }},
        {"End2d called when not in Begin2d state", [](TRenderer&) {},
         [](TRenderer& r) {
             r.End2d();
             return false;
         }},
        {"End2d called when not in Begin2d state", [](TRenderer& r) { r.Begin3d(); },
         [](TRenderer& r) {
             r.End2d();
             return false;
         }},
        {"Begin3d called when already in Begin2d state", [](TRenderer& r) { r.Begin2d(); },
         [](TRenderer& r) { return r.Begin3d(); }},
        {"Begin3d called when already in Begin3d state", [](TRenderer& r) { r.Begin3d(); },
         [](TRenderer& r) { return r.Begin3d(); }},
        {"End3d called when not in Begin3d state", [](TRenderer& r) { r.Begin2d(); },
         [](TRenderer& r) {
             r.End3d();
             return false;
         }},
        {"DrawVertices called when not in Begin2d or Begin3d state", [](TRenderer&) {}, draw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Opened inside the loop so the Has check sees this case's output rather than an earlier
        // case's.
        LogCapture caseLog;
        ASSERT_TRUE(renderer->BeginDraw(false));
        c.before(*renderer);
        // State and draw count are taken after the set-up, so only the misused call itself is
        // measured.
        const State before = Now();
        const int draws = device->CountCalls("DrawPrimitive");
        EXPECT_FALSE(c.misuse(*renderer));
        EXPECT_TRUE(caseLog.Has(c.line));
        EXPECT_EQ(Now(), before);
        EXPECT_EQ(device->CountCalls("DrawPrimitive"), draws);
        // Whatever mode the set-up left open is closed before EndDraw, so the next case starts
        // from no mode.
        if (renderer->IsIn2d()) renderer->End2d();
        if (renderer->IsIn3d()) renderer->End3d();
        renderer->EndDraw(false);
    }
}

// Inside 2-D mode the scope's own Begin2d is refused, so leaving the scope must not end the mode;
// one explicit End2d then does.
TEST_F(RendererTest, OneEndLeavesTheModeAfterARefusedBegin) {
    ASSERT_TRUE(renderer->Begin2d());
    {
        TRenderer2dScope nested;  // refused: must not end the outer 2-D mode
    }
    EXPECT_TRUE(renderer->IsIn2d());
    renderer->End2d();
    EXPECT_FALSE(renderer->IsIn2d());
}

// A render-target pass cannot open inside a frame, and a second pass cannot open inside the first.
// A null target is refused.
TEST_F(RendererTest, RenderTargetPassIsRefusedInsideAFrameOrAnotherPass) {
    const std::shared_ptr<TTexture> target = TTexture::Create(8, 8, true);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(renderer->BeginDraw(false));
    EXPECT_FALSE(renderer->BeginRenderTarget(target, 0));
    renderer->EndDraw(false);
    ASSERT_TRUE(renderer->BeginRenderTarget(target, 0));
    EXPECT_FALSE(renderer->BeginRenderTarget(target, 0));
    // An open pass counts as drawing, and ending it clears that.
    EXPECT_TRUE(renderer->IsDrawing());
    renderer->EndRenderTarget();
    EXPECT_FALSE(renderer->IsDrawing());
    renderer->EndRenderTarget();  // no pass open: nothing
    EXPECT_FALSE(renderer->BeginRenderTarget(nullptr, 0));
}

// The stack starts with an empty rectangle that a pop on its own does not remove. Each push moves
// the device viewport, and each pop brings back the rectangle below.
TEST_F(RendererTest, ClipStackKeepsItsBottomEntry) {
    EXPECT_EQ(renderer->GetClipRect(), TRect());
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetClipRect(), TRect());
    renderer->PushClipRect(TRect(0, 0, 800, 600));
    renderer->PushClipRect(TRect(10, 10, 20, 20));
    EXPECT_EQ(renderer->GetClipRect(), TRect(10, 10, 20, 20));
    // The top rectangle's left edge becomes the viewport's x. After both pops, the 800-wide entry
    // gives a viewport width of 800.
    EXPECT_EQ(device->viewport.x, 10);
    renderer->PopClipRect();
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 800, 600));
    EXPECT_EQ(device->viewport.width, 800);
}

// Each display set-up replaces the top clip rectangle with the game area; the first one ever
// pushed stays at the bottom.
TEST_F(RendererTest, DisplaySetUpClipsToTheGameArea) {
    TPlatformData& display = renderer->GetDisplay();
    display.ClipToGameArea(800, 600);
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 800, 600));
    display.ClipToGameArea(640, 480);
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 640, 480));
    // The pushed rectangle is the one the next ClipToGameArea replaces.
    renderer->PushClipRect(TRect(5, 5, 10, 10));
    display.ClipToGameArea(1024, 768);
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 1024, 768));
    // Two pops take off both later entries, leaving the first game area on top rather than the 640
    // x 480 one.
    renderer->PopClipRect();
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, 800, 600));
}

// Begin2d turns depth off, culls nothing, samples linearly with clamping and blends by source
// alpha. Begin3d turns depth test and write on, culls counter-clockwise and wraps in U.
TEST_F(RendererTest, TwoDimensionalAndThreeDimensionalStates) {
    ASSERT_TRUE(renderer->Begin2d());
    EXPECT_FALSE(device->depthTest);
    EXPECT_FALSE(device->depthWrite);
    EXPECT_EQ(device->cull, GpuCull::None);
    EXPECT_EQ(device->filter, GpuFilter::Linear);
    EXPECT_EQ(device->addressU, GpuAddress::Clamp);
    EXPECT_EQ(device->addressV, GpuAddress::Clamp);
    EXPECT_TRUE(device->blendEnabled);
    EXPECT_EQ(device->blendSource, GpuBlendFactor::SrcAlpha);
    EXPECT_EQ(device->blendDestination, GpuBlendFactor::InvSrcAlpha);
    // Blend mode 1 turns blending off entirely.
    renderer->SetBlendMode(1);
    EXPECT_FALSE(device->blendEnabled);
    // Filter 0 selects point sampling; 2 is not mapped, so the point filter set by 0 stays.
    renderer->SetFilterMode(0);
    renderer->SetFilterMode(2);
    EXPECT_EQ(device->filter, GpuFilter::Point) << "filter 2 changes nothing";
    renderer->SetCullMode(2);
    EXPECT_EQ(device->cull, GpuCull::Clockwise);
    // An unknown cull mode falls back to no culling, whereas an unknown filter mode is ignored.
    renderer->SetCullMode(7);
    EXPECT_EQ(device->cull, GpuCull::None);
    renderer->End2d();

    ASSERT_TRUE(renderer->Begin3d());
    EXPECT_TRUE(device->depthTest);
    EXPECT_TRUE(device->depthWrite);
    EXPECT_EQ(device->cull, GpuCull::CounterClockwise);
    EXPECT_EQ(device->addressU, GpuAddress::Wrap);
    EXPECT_TRUE(device->blendEnabled);
    renderer->End3d();
}

// Gouraud shading holds only for shade mode 2; modes 0, 1, 3 and the unknown 7 all turn it off.
TEST_F(RendererTest, ShadeModeIsGouraudOnlyForTwo) {
    EXPECT_TRUE(device->gouraud) << "a new display shades Gouraud";
    for (int mode : {0, 1, 2, 3, 7}) {
        renderer->GetDisplay().SetShadeMode(mode);
        EXPECT_EQ(device->gouraud, mode == 2) << mode;
    }
}

TEST_F(RendererTest, ScreenQuadsGetTheTwoDimensionalProjectionVectorSetsDoNot) {
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    TScreenVertex quad[4] = {};
    // The projection is reset first, so an m[0][0] still reading 1 shows the vector set left it
    // untouched.
    device->projection = GpuMatrix();
    renderer->DrawVertices(6, TVertexSet(TVertexSet::kVector, quad, 4));
    EXPECT_EQ(device->projection.m[0][0], 1.0f) << "kind 3 leaves the projection alone";
    renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, quad, 4));
    // For the 800-pixel width the x scale is 2 / 800 = 0.0025, and the x offset is -(0.5 + 800.5)
    // / 800 = -1.00125.
    EXPECT_FLOAT_EQ(device->projection.m[0][0], 2.0f / 800.0f);
    EXPECT_FLOAT_EQ(device->projection.m[3][0], -(0.5f + 800.5f) / 800.0f);
    renderer->End2d();
    renderer->EndDraw(false);
}

// FillRect issues one DrawPrimitive call with arguments 6 and 4. Afterwards the texture set before
// it must be current again, both in the renderer and on the device, and no mode flag may change.
TEST_F(RendererTest, FillInsideAFrameGivesTheCurrentTextureBackInEveryMode) {
    const std::shared_ptr<TTexture> texture = TTexture::Create(8, 8, false);
    ASSERT_NE(texture, nullptr);
    struct Case {
        const char* mode;
        std::function<bool()> begin;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"no mode", [] { return true; }, [] {}},
        {"2-D", [&] { return renderer->Begin2d(); }, [&] { renderer->End2d(); }},
        {"3-D", [&] { return renderer->Begin3d(); }, [&] { renderer->End3d(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(c.begin());
        const State before = Now();
        renderer->SetTexture(texture);
        // Cleared after SetTexture, so only FillRect's calls are counted.
        device->ClearCalls();
        renderer->FillRect(TRect(0, 0, 10, 10), TColor(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(device->CountCalls("DrawPrimitive 6 4"), 1);
        EXPECT_EQ(renderer->GetTexture(), texture);
        EXPECT_EQ(device->texture, texture->GetSurface());
        EXPECT_TRUE(Now() == before);
        c.end();
        renderer->EndDraw(false);
    }
}

// Fifteen frames give fourteen intervals between them. With the clock standing still the elapsed
// time is zero and the rate reads 0 instead of dividing. With 10 ms steps the 14 intervals take
// 140 ms, so 14 / 0.14 = 100.
TEST_F(RendererTest, FrameRateIsMeasuredOverFourteenIntervalsAndNeverDividesByZero) {
    for (int i = 0; i < 15; ++i) {
        renderer->BeginDraw(false);
        renderer->EndDraw(false);
    }
    EXPECT_EQ(renderer->GetFramesPerSecond(), 0.0f) << "no time passed: no figure";
    for (int i = 0; i < 15; ++i) {
        host->now += 10;
        renderer->BeginDraw(false);
        renderer->EndDraw(false);
    }
    EXPECT_FLOAT_EQ(renderer->GetFramesPerSecond(), 100.0f);
}

// The rate is recomputed on every fifteenth frame. Rounds one and two step the clock 10 ms (100
// per second), round three steps it 20 ms, so after frame 45 the rate is 14 / 0.28 = 50.
TEST_F(RendererTest, FrameRateIsFirstMeasuredAtTheFifteenthFrameThenEveryFifteen) {
    // The figure seen during each round of 15 frames: none yet, then the one of the round before.
    const float seen[] = {0.0f, 100.0f, 100.0f};
    int frame = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 15; ++i, ++frame) {
            EXPECT_FLOAT_EQ(renderer->GetFramesPerSecond(), seen[round]) << frame;
            host->now += round < 2 ? 10 : 20;
            renderer->BeginDraw(false);
            renderer->EndDraw(false);
        }
    }
    EXPECT_FLOAT_EQ(renderer->GetFramesPerSecond(), 50.0f);
}

// ToggleFps returns the flag as it was before toggling: off at first, on after one toggle. With
// the flag on, EndDraw(true) draws the panel as one DrawPrimitive 6 4 call.
TEST_F(RendererTest, ToggleFpsReturnsThePreviousFlagAndDrawsThePanel) {
    EXPECT_FALSE(renderer->ToggleFps());
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->EndDraw(true);
    EXPECT_EQ(device->CountCalls("DrawPrimitive 6 4"), 1);
    EXPECT_TRUE(renderer->ToggleFps());
}

}  // namespace
