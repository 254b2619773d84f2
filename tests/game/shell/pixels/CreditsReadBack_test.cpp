// The credits on the OpenGL device, read back: the text drawn once into strips of texture and
// drawn scrolled shows the pixels the text drawn glyph by glyph shows, over a coloured card, at
// scroll positions inside one strip and across the seam of two.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../DialogTestSupport.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "game/shell/CCredits.h"
#include "game/shell/FrontScreenTypes.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

constexpr int kScreenWidth = 800, kScreenHeight = 600;
// Where the shipped dialog puts its credits.
constexpr int kLeft = 100, kTop = 70, kWidth = 600, kHeight = 390;
constexpr uint32_t kCard = 0xFF5A3C64;
// A font size that is a power of two: the text's own scroll (offset / size, times size) is then
// exact in floats, so both ways put every glyph on the same quarter pixel. At other sizes the text
// drawn glyph by glyph can land a quarter pixel off where the float falls just short.
constexpr int kFontSize = 16;

class CreditsReadBackTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        ASSERT_TRUE(RegisterFrontScreenTypes(manager.get()));
        // The fixture's recording device makes way for OpenGL.
        TRenderer::DestroyInstance();
        window =
            SDL_CreateWindow("credits test", 0, 0, kScreenWidth, kScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        auto host = std::make_unique<FakeDisplayHost>();
        host->window = window;
        renderer = TRenderer::CreateInstance(CreateOpenGlDevice(), std::move(host));
        renderer->GetDisplay().SetDisplay(kScreenWidth, kScreenHeight, false, false, false, false);
        ASSERT_TRUE(renderer->GetDisplay().GetDevice().HasDisplay());
        device = &renderer->GetDisplay().GetDevice();
        dialog = PushDialog("credits_dialog", 0, 0, kScreenWidth, kScreenHeight);
    }
    void TearDown() override {
        ShellDialogTest::TearDown();
        if (window) SDL_DestroyWindow(window);
    }

    CCredits* Make(const std::string& file) {
        WriteAsset("data/credits_readback.txt", file);
        manager->DoLuaString(dialog, ("MakeDialog{ CreditsWindow{ name = 'credits', x = " + std::to_string(kLeft) +
                                      ", y = " + std::to_string(kTop) + ", w = " + std::to_string(kWidth) +
                                      ", h = " + std::to_string(kHeight) +
                                      ", time = 30000, intropause = 0, columngap = 20, columnwidth = 270,"
                                      " font = 'fonts/ui_font.mvec', fontsize = " +
                                      std::to_string(kFontSize) +
                                      ", fontcolor = { 1.0, 0.96, 0.92, 1.0 }, headercolor = { 0.98, 0.62, 0.74, 1.0 },"
                                      " file = 'data/credits_readback.txt' } }")
                                         .c_str());
        return CCredits::Cast(Find("credits"));
    }
    // The first time whose scroll offset is at least the given one.
    static uint32_t ElapsedFor(const CCredits& credits, int offset) {
        uint32_t elapsed = 0;
        while (credits.ScrollOffsetAt(elapsed) < offset && elapsed < 30000) ++elapsed;
        return elapsed;
    }
    // The window's pixels after drawing it one way over the card, as the window manager places it.
    template <class F>
    std::vector<uint32_t> Drawn(F draw) {
        device->ColourFill(device->BackBuffer(), {0, 0, kScreenWidth, kScreenHeight}, kCard);
        EXPECT_TRUE(renderer->BeginDraw(false));
        const TRect screen(kLeft, kTop, kLeft + kWidth, kTop + kHeight);
        renderer->PushViewport(screen);
        renderer->PushClipRect(screen);
        EXPECT_TRUE(renderer->Begin2d());
        draw();
        renderer->End2d();
        renderer->PopClipRect();
        renderer->PopViewport();
        renderer->EndDraw(false);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_EQ(
            device->ReadPixels(device->BackBuffer(), {kLeft, kTop, kLeft + kWidth, kTop + kHeight}, pixels.data()),
            GpuResult::Ok);
        return pixels;
    }
    struct Comparison {
        int inked = 0;      // pixels the text changed
        int differing = 0;  // pixels where the two ways differ
        int worst = 0;      // the largest difference of a channel
    };
    Comparison Compare(CCredits& credits, uint32_t elapsed) {
        const std::vector<uint32_t> strips = Drawn([&] { credits.DrawAt(elapsed, nullptr); });
        const std::vector<uint32_t> glyphs = Drawn([&] { credits.DrawTextAt(elapsed, nullptr); });
        Comparison c;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            c.inked += glyphs[i] != kCard;
            if (strips[i] == glyphs[i]) continue;
            ++c.differing;
            for (int shift : {0, 8, 16})
                c.worst = std::max(c.worst, std::abs(int(strips[i] >> shift & 0xFF) - int(glyphs[i] >> shift & 0xFF)));
        }
        return c;
    }

    SDL_Window* window = nullptr;
    TRenderer* renderer = nullptr;
    GpuDevice* device = nullptr;
};

// Where two smoothed glyph edges share a pixel, the strip holds one pixel composed of both, which
// the device then blends once; drawn glyph by glyph the device blends twice. The two roundings may
// part by one step in such pixels (a handful in a window), nowhere else.
TEST_F(CreditsReadBackTest, TheStripsShowWhatTheTextDrawnGlyphByGlyphShows) {
    CCredits* credits = Make(ReadShippedAsset("data/credits.txt"));
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(credits->PrepareStrips()) << files.Log();
    EXPECT_EQ(credits->GetStrips(0).GetStripCount(), 1);
    // The credits coming in from below, and a page later, each a fraction of a line scrolled.
    for (int offset : {kHeight / 2 + 3, kHeight + kFontSize * 7 + 5}) {
        SCOPED_TRACE(offset);
        const Comparison c = Compare(*credits, ElapsedFor(*credits, offset));
        EXPECT_GT(c.inked, 2000);
        EXPECT_LE(c.worst, 1);
        EXPECT_LT(c.differing, c.inked / 1000);
    }
}

TEST_F(CreditsReadBackTest, ALongTextLiesInSeveralStripsAndShowsNoSeam) {
    std::string file;
    for (int i = 0; i < 60; ++i) {
        file += "[Part " + std::to_string(i) + "]\n";
        file += "Seamstress " + std::to_string(i) + "|Ann Bea Cy\nGuest of honour|Dee Ed Flo\n";
    }
    CCredits* credits = Make(file);
    ASSERT_NE(credits, nullptr);
    ASSERT_TRUE(credits->PrepareStrips()) << files.Log();
    const CreditsStrips& left = credits->GetStrips(0);
    ASSERT_GE(left.GetStripCount(), 3);
    for (int i = 0; i < left.GetStripCount(); ++i) {
        EXPECT_LE(left.GetTexture(i)->GetWidth(), 1024);
        EXPECT_LE(left.GetTexture(i)->GetHeight(), 1024);
    }
    // The seam between the left column's first two strips in the middle of the window (the
    // window's top stands a line above the place where the text scrolls).
    const int seam = left.GetTop(1);
    const Comparison c = Compare(*credits, ElapsedFor(*credits, seam - kFontSize - kHeight / 2));
    EXPECT_GT(c.inked, 2000);
    EXPECT_LE(c.worst, 1);
    EXPECT_LT(c.differing, c.inked / 1000);
}

}  // namespace
