// The display layer on the OpenGL device, checked by reading pixels back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

// The window, the display mode and Extent's scan all use this size.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// In an ARGB pixel, shift 24 gives alpha, 16 red, 8 green and 0 blue.
uint8_t Channel(uint32_t p, int shift) { return uint8_t(p >> shift); }

class DisplayPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A hidden OpenGL window, so the tests read pixels back without showing anything.
        window = SDL_CreateWindow("display test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto h = std::make_unique<FakeDisplayHost>();
        // The unique_ptr h is moved into CreateInstance, so the fixture keeps a plain pointer
        // taken beforehand.
        host = h.get();
        host->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(h));
        display = &renderer->GetDisplay();
        // A windowed mode at the window's own size, so the back buffer is kWidth by kHeight.
        display->SetDisplay(kWidth, kHeight, false, false, false, false);
        ASSERT_TRUE(display->GetDevice().HasDisplay());
        device = &display->GetDevice();
    }
    void TearDown() override {
        // The renderer is destroyed before the window it was given.
        TRenderer::DestroyInstance();
        SDL_DestroyWindow(window);
    }

    // Reads one pixel. Handle 0 means the back buffer. A failed read records a test failure and
    // returns 0.
    uint32_t Pixel(int x, int y, GpuSurface s = 0) {
        uint32_t p = 0;
        EXPECT_EQ(device->ReadPixels(s ? s : device->BackBuffer(), {x, y, x + 1, y + 1}, &p), GpuResult::Ok);
        return p;
    }
    GpuSurface Surface(int w, int h, const std::vector<uint32_t>& pixels, bool renderTarget = false) {
        GpuSurfaceDesc desc;
        desc.width = w;
        desc.height = h;
        desc.alpha = true;
        // Only surfaces marked as render targets can be switched to, as the render-target test
        // below shows.
        desc.renderTarget = renderTarget;
        GpuSurface s = 0;
        EXPECT_EQ(device->CreateSurface(desc, &s), GpuResult::Ok);
        if (!pixels.empty()) {
            EXPECT_EQ(device->WritePixels(s, pixels.data(), w), GpuResult::Ok);
        }
        return s;
    }
    // A blank texture with alpha, filled with the pixels when given.
    std::shared_ptr<TTexture> Texture(int w, int h, const std::vector<uint32_t>& pixels) {
        std::shared_ptr<TTexture> texture = TTexture::Create(w, h, true);
        EXPECT_NE(texture, nullptr);
        if (texture && !pixels.empty()) {
            EXPECT_TRUE(texture->GetData()->WritePixels(pixels.data(), w));
        }
        return texture;
    }
    // A quad in viewport-relative pixels, drawn with the current texture over its whole surface.
    void Quad(float x, float y, float w, float h, const TColor& colour, float alpha) {
        // Corners are relative to (x, y), and the texture coordinates run from 0 to 1 across the
        // quad.
        const TVec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        TScreenVertex q[4];
        BuildQuadVertices(q, TVec2(x, y), corners, {0, 0}, {1, 1}, TMat3(), alpha, colour);
        renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, q, 4));
    }
    // The smallest rectangle holding every pixel of the colour.
    TRect Extent(uint32_t colour) {
        std::vector<uint32_t> all(kWidth * kHeight);
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {0, 0, kWidth, kHeight}, all.data()), GpuResult::Ok);
        // Starts inverted at (kWidth, kHeight, 0, 0), so a colour that never occurs returns that
        // rectangle. The tests use it to mean nothing was drawn.
        TRect r(kWidth, kHeight, 0, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (all[size_t(y) * kWidth + x] == colour)
                    r = TRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1));
        return r;
    }
    // Fills the whole back buffer directly on the device, outside any frame.
    void Clear(uint32_t argb) { device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, argb); }

    LogCapture log;
    SDL_Window* window = nullptr;
    FakeDisplayHost* host = nullptr;
    TRenderer* renderer = nullptr;
    TPlatformData* display = nullptr;
    GpuDevice* device = nullptr;
};

// Models one blend factor for one channel on the CPU, so the expected pixel can be worked out from
// a case's factors.
float Factor(GpuBlendFactor f, float src, float srcAlpha) {
    switch (f) {
        case GpuBlendFactor::Zero: return 0;
        case GpuBlendFactor::One: return 1;
        case GpuBlendFactor::SrcColour: return src;
        case GpuBlendFactor::InvSrcColour: return 1 - src;
        case GpuBlendFactor::SrcAlpha: return srcAlpha;
        case GpuBlendFactor::InvSrcAlpha: return 1 - srcAlpha;
    }
    return 0;
}

// The mode passed to SetBlendMode, whether it blends at all, and the source and destination
// factors the result should follow.
struct BlendCase {
    int mode;
    bool blending;
    GpuBlendFactor source, destination;
};

TEST_F(DisplayPixelsTest, BlendModesCombineAsTheirTableSays) {
    const BlendCase cases[] = {
        {0, true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha},
        {1, false, GpuBlendFactor::One, GpuBlendFactor::Zero},
        {2, true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One},
        {3, true, GpuBlendFactor::Zero, GpuBlendFactor::InvSrcColour},
        {4, true, GpuBlendFactor::Zero, GpuBlendFactor::SrcColour},
    };
    const float dst[3] = {0x40 / 255.0f, 0x80 / 255.0f, 0xC0 / 255.0f};
    const TColor src(1.0f, 0.0f, 0x80 / 255.0f, 1.0f);
    // The quad's alpha, 128/255.
    const float alpha = 0x80 / 255.0f;
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Clear(0xFF4080C0);
        ASSERT_TRUE(renderer->BeginDraw(false));
        ASSERT_TRUE(renderer->Begin2d());
        renderer->SetBlendMode(c.mode);
        Quad(5, 5, 2, 2, src, alpha);
        renderer->End2d();
        renderer->EndDraw(false);
        const uint32_t p = Pixel(5, 5);
        const float s[3] = {src.r, src.g, src.b};
        for (int i = 0; i < 3; ++i) {
            // The alpha passed on to the device is a byte: 0x80 / 255 * 255 gives 128, so the
            // expectation uses 128/255 too.
            const float sa = float(uint32_t(alpha * 255)) / 255.0f;
            // Mode 0, red: 1 * 0.502 + 0.251 * (1 - 0.502) is about 0.627, or about 160. Mode 1
            // copies the source unchanged.
            const float expected =
                c.blending ? std::min(1.0f, s[i] * Factor(c.source, s[i], sa) + dst[i] * Factor(c.destination, s[i], sa))
                           : s[i];
            EXPECT_NEAR(Channel(p, 16 - 8 * i), expected * 255.0f, 2.0f) << "channel " << i;
        }
    }
}

// The alpha table differs from the colour table for modes 0 and 3.
TEST_F(DisplayPixelsTest, AlphaPassWritesCoverageIntoTheTargetAlpha) {
    // A first opaque draw leaves alpha 0x40; the second draw's mode decides how 0x80 combines.
    const BlendCase cases[] = {
        {0, true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One},
        {1, false, GpuBlendFactor::One, GpuBlendFactor::Zero},
        {2, true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One},
        {3, true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha},
        {4, true, GpuBlendFactor::Zero, GpuBlendFactor::SrcColour},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // The target starts with colour 0x336699 and alpha 0.
        const std::shared_ptr<TTexture> target = Texture(8, 8, std::vector<uint32_t>(64, 0x00336699));
        ASSERT_TRUE(renderer->BeginRenderTarget(target, 4));
        ASSERT_TRUE(renderer->Begin2d());
        renderer->SetBlendMode(1);
        // Mode 1 copies, so this first draw leaves alpha 0x40 in the 4 by 4 corner.
        Quad(0, 0, 4, 4, TColor(1.0f, 0.0f, 0.0f, 1.0f), 0x40 / 255.0f);
        renderer->SetBlendMode(c.mode);
        Quad(0, 0, 4, 4, TColor(0.0f, 1.0f, 0.0f, 1.0f), 0x80 / 255.0f);
        renderer->End2d();
        renderer->EndRenderTarget();
        // The pass writes alpha as grey and the texture factor's alpha (1) as the source alpha.
        const float d = 0x40 / 255.0f, s = 0x80 / 255.0f;
        // With the source alpha at 1: mode 0 gives 0x80 + 0x40 = 0xC0, mode 3 gives 0x80, and mode
        // 4 gives 0x40 * 0x80 / 255, about 0x20.
        const float expected = c.blending ? std::min(1.0f, s * Factor(c.source, s, 1) + d * Factor(c.destination, s, 1)) : s;
        const uint32_t p = Pixel(1, 1, target->GetSurface());
        EXPECT_NEAR(Channel(p, 24), expected * 255.0f, 2.0f);
        EXPECT_EQ(p & 0x00FFFFFF, 0x00336699u) << "colour channels are left alone";
        EXPECT_EQ(Channel(Pixel(6, 6, target->GetSurface()), 24), 0) << "outside the drawing the pass area starts clear";
    }
}

TEST_F(DisplayPixelsTest, AlphaZeroTexelIsNeverWritten) {
    const std::shared_ptr<TTexture> texture = Texture(2, 1, {0x00FF0000, 0xFFFF0000});
    Clear(0xFF00FF00);
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    renderer->SetFilterMode(0);
    renderer->SetTexture(texture);
    renderer->SetBlendMode(1);  // no blending: only the alpha test can keep the texel out
    Quad(10, 10, 2, 1, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    renderer->End2d();
    renderer->EndDraw(false);
    // The first texel has alpha 0, so the green below stays. The opaque red texel beside it is
    // written.
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(11, 10), 0xFFFF0000u);
}

TEST_F(DisplayPixelsTest, ViewportIsClampedToTheTarget) {
    struct Case {
        TRect requested, drawn;
    };
    // A requested viewport is cut to the target. When it lies wholly beyond an edge, one row or
    // column at that edge stays instead of nothing.
    const Case cases[] = {
        {{10, 20, 50, 60}, {10, 20, 50, 60}},
        {{-10, -5, 30, 40}, {0, 0, 30, 40}},
        {{300, 200, 400, 300}, {300, 200, 320, 240}},
        {{400, 10, 500, 20}, {319, 10, 320, 20}},  // left beyond the target: one column stays
        {{0, 250, 10, 260}, {0, 239, 10, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested.left);
        Clear(0xFF000000);
        ASSERT_TRUE(renderer->BeginDraw(false));
        renderer->PushViewport(c.requested);
        ASSERT_TRUE(renderer->Begin2d());
        renderer->SetBlendMode(1);
        // A quad far larger than any viewport, so what is drawn is exactly the viewport the device
        // used.
        Quad(-1000, -1000, 4000, 4000, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        renderer->End2d();
        // PopViewport returns 1 when it removed an entry.
        EXPECT_EQ(renderer->PopViewport(), 1);
        renderer->EndDraw(false);
        EXPECT_EQ(Extent(0xFFFFFFFF), c.drawn);
    }
}

TEST_F(DisplayPixelsTest, RefusedViewportLeavesThePreviousOne) {
    renderer->PushViewport(TRect(10, 10, 20, 20));
    // Zero width, 50 to 50: refused and logged, where a viewport beyond the target is clamped
    // instead.
    renderer->PushViewport(TRect(50, 50, 50, 80));
    EXPECT_TRUE(log.Has("Bad viewport: 50, 50, 50, 80"));
    TRect now;
    renderer->GetViewport(&now);
    EXPECT_EQ(now, TRect(10, 10, 20, 20));
}

TEST_F(DisplayPixelsTest, PoppingAnEmptyViewportStackIsRefused) {
    TRect before;
    renderer->GetViewport(&before);
    // Nothing was pushed, so it returns 0, logs, and leaves the viewport as it was.
    EXPECT_EQ(renderer->PopViewport(), 0);
    EXPECT_TRUE(log.Has("PopViewport: the viewport stack is empty"));
    TRect after;
    renderer->GetViewport(&after);
    EXPECT_EQ(after, before);
}

TEST_F(DisplayPixelsTest, ClipStackCutsDrawingAndShiftsNothing) {
    Clear(0xFF000000);
    // Pushed before the frame, this entry is the bottom of the clip stack.
    renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->PushViewport(TRect(50, 50, 250, 230));
    // Clip rectangles are in screen coordinates and are not moved by the viewport's origin.
    renderer->PushClipRect(TRect(100, 100, 200, 200));
    ASSERT_TRUE(renderer->Begin2d());
    renderer->SetBlendMode(1);
    // Viewport-relative (60, 60): screen (110, 110), inside the clip.
    Quad(60, 60, 10, 10, TColor(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    // Straddles the clip's left edge: only the part right of x = 100 lands.
    Quad(40, 100, 20, 5, TColor(0.0f, 0.0f, 1.0f, 1.0f), 1.0f);
    // The blue quad spans viewport x 40 to 60, which is screen 90 to 110 at y 150 to 155. The clip
    // at x = 100 leaves 100 to 110.
    renderer->End2d();
    renderer->PopClipRect();
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, kWidth, kHeight));
    renderer->PopClipRect();
    // Popping more entries than were pushed inside the frame does not remove the bottom entry.
    EXPECT_EQ(renderer->GetClipRect(), TRect(0, 0, kWidth, kHeight)) << "the bottom entry stays";
    renderer->PopViewport();
    renderer->EndDraw(false);
    EXPECT_EQ(Extent(0xFFFF0000), TRect(110, 110, 120, 120));
    EXPECT_EQ(Extent(0xFF0000FF), TRect(100, 150, 110, 155));
}

// The device takes no viewport without area: a clip rectangle that leaves nothing of the
// viewport must draw nothing, not fall back on the area the previous clip left.
TEST_F(DisplayPixelsTest, AnEmptyOrDisjointClipDrawsNothing) {
    const struct {
        const char* label;
        TRect clip;
    } cases[] = {
        {"empty", TRect(100, 100, 100, 100)},
        {"inverted", TRect(200, 200, 100, 100)},
        {"beside the viewport", TRect(0, 0, 40, 40)},
        {"outside the target", TRect(400, 300, 500, 400)},
    };
    const uint32_t white = 0xFFFFFFFF;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Clear(0xFF000000);
        renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
        ASSERT_TRUE(renderer->BeginDraw(false));
        renderer->PushViewport(TRect(50, 50, 250, 230));
        // An inner clip of 60 to 70 lies inside the viewport. Each case's clip goes on top of it
        // and must hide everything, quad and fill alike.
        renderer->PushClipRect(TRect(60, 60, 70, 70));
        renderer->PushClipRect(c.clip);
        ASSERT_TRUE(renderer->Begin2d());
        renderer->SetBlendMode(1);
        Quad(-1000, -1000, 4000, 4000, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        renderer->FillRect(TRect(-100, -100, 10000, 10000), TColor(1.0f, 1.0f, 1.0f, 1.0f));
        renderer->End2d();
        EXPECT_EQ(Extent(white), TRect(kWidth, kHeight, 0, 0)) << "nothing drawn";

        // Once the clip leaves something again, drawing lands there.
        renderer->PopClipRect();
        // With the case's clip popped, 60 to 70 applies again, and the full-size quad fills
        // exactly that square.
        ASSERT_TRUE(renderer->Begin2d());
        renderer->SetBlendMode(1);
        Quad(-1000, -1000, 4000, 4000, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
        renderer->End2d();
        renderer->PopClipRect();
        renderer->PopClipRect();
        renderer->PopViewport();
        renderer->EndDraw(false);
        EXPECT_EQ(Extent(white), TRect(60, 60, 70, 70));
        // An empty clip is neither a device failure nor a refused viewport.
        EXPECT_TRUE(display->IsDeviceValid());
        EXPECT_FALSE(log.Has("Bad viewport")) << "an empty clip is no refused viewport";
    }
}

// Drawing nothing is no device failure: it must not cost a frame and a restore of every asset.
TEST_F(DisplayPixelsTest, AnEmptyVertexSetIsNoFailure) {
    TScreenVertex quad[4] = {};
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    // A null pointer with count 0, and a real array with count 0: neither may mark the device as
    // lost.
    renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, nullptr, 0));
    renderer->DrawVertices(6, TVertexSet(TVertexSet::kScreen, quad, 0));
    renderer->End2d();
    renderer->EndDraw(false);
    EXPECT_TRUE(display->IsDeviceValid());
    EXPECT_TRUE(renderer->BeginDraw(false)) << "the next frame is drawn";
    renderer->EndDraw(false);
}

// Rectangles and viewports from one end of the coordinates to the other: sizes and offsets do not
// overflow (the sanitizer build stops on a signed overflow), and what is drawn is clipped as usual.
TEST_F(DisplayPixelsTest, ExtremeRectanglesStayWithinTheTarget) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The full range, its inversion, and two half ranges. Each one is tried both as a viewport and
    // as a clip and fill rectangle.
    const TRect extremes[] = {TRect(kMin, kMin, kMax, kMax), TRect(kMax, kMax, kMin, kMin), TRect(kMin, 0, 0, kMax),
                              TRect(0, 0, kMax, kMax)};
    for (const TRect& viewport : extremes) {
        for (const TRect& rect : extremes) {
            SCOPED_TRACE(::testing::Message() << viewport.left << "," << viewport.top << " " << rect.left << "," << rect.top);
            Clear(0xFF000000);
            renderer->PushClipRect(TRect(0, 0, kWidth, kHeight));
            ASSERT_TRUE(renderer->BeginDraw(false));
            renderer->PushViewport(viewport);
            renderer->PushClipRect(rect);
            // FillRect is tried inside the frame, in 2D, in 3D, and after EndDraw, outside any
            // frame.
            renderer->FillRect(rect, TColor(1.0f, 1.0f, 1.0f, 1.0f));
            ASSERT_TRUE(renderer->Begin2d());
            Quad(0, 0, 1, 1, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
            renderer->End2d();
            ASSERT_TRUE(renderer->Begin3d());
            renderer->FillRect(rect, TColor(1.0f, 1.0f, 1.0f, 1.0f));
            renderer->End3d();
            renderer->PopClipRect();
            renderer->PopViewport();
            renderer->PopClipRect();
            renderer->EndDraw(false);
            renderer->PushViewport(viewport);
            renderer->FillRect(rect, TColor(1.0f, 1.0f, 1.0f, 1.0f));
            renderer->PopViewport();
            const TRect drawn = Extent(0xFFFFFFFF);
            // Either nothing was drawn, or every drawn pixel lies inside the target.
            EXPECT_TRUE(drawn == TRect(kWidth, kHeight, 0, 0) || TRect(0, 0, kWidth, kHeight).Intersect(drawn) == drawn);
        }
    }
}

TEST_F(DisplayPixelsTest, RenderTargetRoundTripKeepsTheImageUpright) {
    std::vector<uint32_t> image(4 * 3);
    // Each pixel gets a distinct grey: i = 0 gives 0xFF151515 and i = 11 gives 0xFFFCFCFC. 0x15 *
    // 12 = 0xFC stays below 0x100, so no channel carries into the next.
    for (size_t i = 0; i < image.size(); ++i) image[i] = 0xFF000000u | uint32_t(0x151515 * (i + 1));
    const std::shared_ptr<TTexture> source = Texture(4, 3, image);
    const std::shared_ptr<TTexture> target = Texture(4, 3, {});
    ASSERT_TRUE(renderer->BeginRenderTarget(target, 0));
    // A render target pass counts as drawing until EndRenderTarget.
    EXPECT_TRUE(renderer->IsDrawing());
    ASSERT_TRUE(renderer->Begin2d());
    renderer->SetFilterMode(0);
    renderer->SetTexture(source);
    renderer->SetBlendMode(1);
    Quad(0, 0, 4, 3, TColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    renderer->End2d();
    renderer->EndRenderTarget();
    EXPECT_FALSE(renderer->IsDrawing());
    std::vector<uint32_t> back(image.size());
    ASSERT_EQ(device->ReadPixels(target->GetSurface(), {0, 0, 4, 3}, back.data()), GpuResult::Ok);
    // An exact match means the rows came back in the same order, not flipped.
    EXPECT_EQ(back, image);
}

TEST_F(DisplayPixelsTest, CalibrationFindsMinusOneHalf) {
    display->CalibratePixelOffset();
    EXPECT_FLOAT_EQ(display->GetPixelOffset(), -0.5f);
    EXPECT_EQ(Pixel(5, 5), 0xFF000000u) << "the screen is left black";
}

TEST_F(DisplayPixelsTest, FillUsesTheViewportOriginOnceInAndOutOfAFrame) {
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame);
        Clear(0xFF000000);
        if (inFrame) {
            ASSERT_TRUE(renderer->BeginDraw(false));
        }
        renderer->PushViewport(TRect(100, 50, 150, 80));
        // Each fill moves once by the viewport's origin (100, 50), so (0, 0, 10, 10) lands at
        // (100, 50, 110, 60).
        renderer->FillRect(TRect(0, 0, 10, 10), TColor(0.0f, 1.0f, 0.0f, 1.0f));
        // It would land at (145, 75, 160, 90), but the viewport ends at (150, 80).
        renderer->FillRect(TRect(45, 25, 60, 40), TColor(0.0f, 0.0f, 1.0f, 1.0f));
        renderer->PopViewport();
        if (inFrame) renderer->EndDraw(false);
        EXPECT_EQ(Extent(0xFF00FF00), TRect(100, 50, 110, 60));
        EXPECT_EQ(Extent(0xFF0000FF), TRect(145, 75, 150, 80)) << "cut at the viewport";
    }
}

TEST_F(DisplayPixelsTest, SwitchingToAnUnusableTargetReportsFailure) {
    GpuSurface plain = Surface(8, 8, {});
    // A surface created without renderTarget cannot be switched to; the target rectangle stays the
    // back buffer's.
    EXPECT_FALSE(display->SwitchRenderTarget(device->BackBuffer(), plain));
    EXPECT_TRUE(log.Has("Bad viewport in switching render target!"));
    EXPECT_EQ(display->GetTargetRect(), TRect(0, 0, kWidth, kHeight));
    GpuSurface target = Surface(16, 8, {}, true);
    EXPECT_TRUE(display->SwitchRenderTarget(device->BackBuffer(), target));
    EXPECT_EQ(display->GetTargetRect(), TRect(0, 0, 16, 8));
    // Switching back from the render target to the back buffer.
    EXPECT_TRUE(display->SwitchRenderTarget(target, device->BackBuffer()));
}

TEST_F(DisplayPixelsTest, SoftwareCursorIsNeverLeftInTheBackBuffer) {
    std::vector<uint32_t> arrow(16, 0xFFFF00FF);
    // Index 5 is row 1, column 1 of the 4 by 4 image: the pixel that would fall on (21, 21) if the
    // image were drawn at (20, 20).
    arrow[5] = 0xFFFFFFFF;  // transparent by its key colour
    ASSERT_TRUE(display->SetCursorImage(Texture(4, 4, arrow), 0, 0, 0));
    display->GetContext().UpdateCursor(20, 20, false);
    EXPECT_EQ(display->GetContext().GetCursorPos(), (TPoint{20, 20}));
    Clear(0xFF102030);
    for (int frame = 0; frame < 2; ++frame) {
        // BeginDraw(true) and EndDraw(true) over two frames, so a cursor drawn in one frame would
        // have to be removed by the next.
        ASSERT_TRUE(renderer->BeginDraw(true));
        renderer->EndDraw(true);
    }
    EXPECT_EQ(Extent(0xFFFF00FF), TRect(kWidth, kHeight, 0, 0)) << "no cursor pixel in the back buffer";
    // Even the key-coloured pixel left no trace: the clear colour remains.
    EXPECT_EQ(Pixel(21, 21), 0xFF102030u);
}

}  // namespace

namespace {

TEST_F(DisplayPixelsTest, DesktopFullScreenLetterboxesTheGameAndMapsTheMouseBack) {
    // 640 by 400, full screen on the desktop.
    display->SetDisplay(640, 400, true, true, false, false);
    ASSERT_TRUE(device->HasDisplay());
    ASSERT_TRUE(display->IsFullScreen());
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    ASSERT_GT(w, 0);
    // The game keeps its aspect: scaled to the limiting side, centred on the other.
    const double scale = std::min(double(w) / 640, double(h) / 400);
    const GpuRect area = device->PresentedArea();
    EXPECT_NEAR(area.Width(), 640 * scale, 1);
    EXPECT_NEAR(area.Height(), 400 * scale, 1);
    EXPECT_NEAR(area.left, (w - area.Width()) / 2, 1);
    EXPECT_NEAR(area.top, (h - area.Height()) / 2, 1);
    int32_t x = 0, y = 0;
    // The middle of the presented area's top edge maps back to game coordinates (320, 0), within
    // one pixel of rounding.
    display->GetCursorPos(area.left + area.Width() / 2, area.top, x, y);
    EXPECT_NEAR(x, 320, 1);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(renderer->BeginDraw(true));
    renderer->EndDraw(true);
}

}  // namespace
