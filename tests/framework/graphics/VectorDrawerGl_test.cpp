// The vector drawer on the OpenGL device (llvmpipe when headless), checked by reading back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Each test gets its own hidden OpenGL window, a renderer built on it and a calibrated vector
// drawer. TearDown destroys the renderer, font table and drawer singletons before it destroys the
// window they drew to.
class VectorDrawerGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is hidden but sized like the display, so read-backs cover the same 800 × 600
        // area that SetDisplay uses.
        window = SDL_CreateWindow("vector test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window;
        // The host is given the window before ownership moves into the renderer; after the move
        // the local pointer is empty.
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(kWidth, kHeight, false, false, false, false);
        device = &renderer->GetDisplay().GetDevice();
        // Asserting here stops every later read-back from running against a device that has no
        // display.
        ASSERT_TRUE(device->HasDisplay());
        drawer = TNgMiniVecDraw::GetInstance();
        // Calibration runs once per test, before any drawing; the first test checks what it found.
        drawer->Calibrate();
    }
    void TearDown() override {
        TRenderer::DestroyInstance();
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
        SDL_DestroyWindow(window);
    }
    // The rect is given by its corners, so {0, row - 1, kWidth, row + 2} yields 800 × 3 = 2400
    // words. A failed read is recorded without stopping the test, and the zeroed buffer is
    // returned.
    std::vector<uint32_t> Read(GpuSurface surface, const GpuRect& rect) {
        std::vector<uint32_t> pixels(size_t(rect.Width()) * size_t(rect.Height()));
        EXPECT_EQ(device->ReadPixels(surface, rect, pixels.data()), GpuResult::Ok);
        return pixels;
    }
    // The surface has alpha and can be rendered to. A failed create leaves the handle at 0 and is
    // recorded with EXPECT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    GpuSurface Target(int width, int height) {
        GpuSurfaceDesc desc;
        desc.width = width;
        desc.height = height;
        desc.alpha = true;
        desc.renderTarget = true;
        GpuSurface s = 0;
        EXPECT_EQ(device->CreateSurface(desc, &s), GpuResult::Ok);
        return s;
    }

    // The fixture's members are constructed before SetUp runs, so the calibration's log lines are
    // already captured.
    LogCapture log;
    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    GpuDevice* device = nullptr;
    TNgMiniVecDraw* drawer = nullptr;
};

TEST_F(VectorDrawerGlTest, CalibrationFindsOffsetsThatLightExactlyASpan) {
    // A negative pattern fails the check, and the captured log is printed to show what calibration
    // reported.
    EXPECT_GE(drawer->GetCalibrationPattern(), 0) << log.Text();
    EXPECT_EQ(drawer->GetBatchSize(), 256);
    EXPECT_TRUE(log.Has("Vector drawer offsets"));

    // The back buffer is cleared to opaque black, so any pixel with nonzero RGB afterwards was lit
    // by the drawer.
    device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF000000);
    ASSERT_TRUE(renderer->BeginDraw(false));
    ASSERT_TRUE(renderer->Begin2d());
    drawer->SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    // Each length is drawn as an unfilled rect one pixel high at x = 10, on rows 10, 14, 18, 22
    // and 26. The rows are four apart, so the three-row strips read below never overlap. 513 is 2
    // × 256 + 1.
    const int lengths[] = {1, 2, 7, 100, 513};
    for (int i = 0; i < 5; ++i) {
        drawer->Begin(10.0f, float(10 + 4 * i));
        drawer->DrawRect(0.0f, 0.0f, float(lengths[i]), 1.0f, false);
    }
    drawer->End();
    renderer->End2d();
    renderer->EndDraw(false);
    for (int i = 0; i < 5; ++i) {
        const int row = 10 + 4 * i;
        // Rows row - 1 to row + 1 are read. Any lit pixel must be on the middle row, the count
        // must equal the length and the first lit x must be 10. For example, length 7 must light
        // exactly 7 pixels, starting at x = 10.
        const std::vector<uint32_t> pixels = Read(device->BackBuffer(), {0, row - 1, kWidth, row + 2});
        int lit = 0, first = -1;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) {
                    ++lit;
                    EXPECT_EQ(y, 1) << "span " << lengths[i] << " strays to row " << row - 1 + y;
                    if (first < 0) first = x;
                }
        EXPECT_EQ(lit, lengths[i]);
        EXPECT_EQ(first, 10);
    }
}

// The same styled text is drawn once through the GPU into a render target and once into a memory
// pixel target. The two must agree within 1 on every colour channel.
TEST_F(VectorDrawerGlTest, TextOnTheScreenMatchesTextDrawnInMemory) {
    // The markup mixes bold, italic, underline, outlines, coloured and sized fonts, line breaks
    // and a cursor, so each styled path goes into the comparison.
    const char* kStyles =
        "Plain <b>bold</b> <i>italic</i> <u>under</u><br><outline color='ff2000'>outlined</outline> "
        "<font color='#40ff80' size='24'>green</font> <b><outline color='0000ff' size='1'>both</outline></b><br>"
        "<font face='__DEFAULT' size='11'>small text, 0.123</font><cursor>";
    constexpr int kTextWidth = 400, kTextHeight = 120;
    TTextGraphic* text = TTextGraphic::Create(kStyles, kTextWidth, kTextHeight, 0, "", 16, TColor(1, 0.9f, 0.5f, 1));

    // The offscreen target has the text's own size, so its pixels line up index for index with the
    // memory target.
    const GpuSurface surface = Target(kTextWidth, kTextHeight);
    ASSERT_TRUE(renderer->BeginRenderTarget(surface, 0));
    ASSERT_TRUE(renderer->Begin2d());
    // Both targets start opaque black: this fill here, and 0xFF000000 in the memory target.
    renderer->FillRect(TRect(0, 0, kTextWidth, kTextHeight), TColor(0, 0, 0, 1));
    text->Draw(TRect(3, 2, kTextWidth, kTextHeight), 1.0f, 0);
    renderer->End2d();
    renderer->EndRenderTarget();
    const std::vector<uint32_t> screen = Read(surface, {0, 0, kTextWidth, kTextHeight});

    auto memory = std::make_shared<MemoryPixelTarget>(kTextWidth, kTextHeight, 0xFF000000);
    text->Draw(TRect(3, 2, kTextWidth, kTextHeight), 1.0f, 0, memory);
    TTextGraphic::Delete(text);

    // inked counts memory pixels with any RGB set; it keeps two blank renderings from passing as
    // equal. worst is the largest difference over the channels at shifts 0, 8 and 16, with alpha
    // ignored.
    int inked = 0, worst = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
        inked += (memory->Pixels()[i] & 0xFFFFFF) != 0;
        for (int shift : {0, 8, 16}) {
            const int a = int(screen[i] >> shift & 0xFF), b = int(memory->Pixels()[i] >> shift & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
    }
    // 2000 is about 4% of the 400 × 120 = 48000 pixels.
    EXPECT_GT(inked, 2000);
    EXPECT_LE(worst, 1);
    device->ReleaseSurface(surface);
}

TEST_F(VectorDrawerGlTest, TheFrameRateOverlayStaysInItsPanel) {
    // A distinct fill colour makes any overlay pixel that falls outside its panel show up.
    device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF336699);
    // One empty frame with the overlay on may only change the top-left 300 × 40 panel of the first
    // 100 rows.
    renderer->ToggleFps();
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->EndDraw(false);
    const std::vector<uint32_t> pixels = Read(device->BackBuffer(), {0, 0, kWidth, 100});
    int red = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = pixels[size_t(y) * kWidth + size_t(x)];
            if (x < 300 && y < 40) {
                // Only pure reds are counted: red above 128 and both green and blue zero.
                red += (p >> 16 & 0xFF) > 128 && (p & 0xFFFF) == 0;
            } else {
                // ASSERT ends the test at the first stray pixel instead of reporting each of up to
                // 68000 pixels outside the panel.
                ASSERT_EQ(p, 0xFF336699u) << x << "," << y;
            }
        }
    }
    EXPECT_GT(red, 100);  // the version line and the frame rate, in red on black
}

}  // namespace
