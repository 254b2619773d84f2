// A text window as the OpenGL device draws it, read back pixel by pixel.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/ui/TText.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/pixels/WindowPixelsSupport.h"

namespace {

class TextPixelsTest : public WindowPixelsTest {
protected:
    void SetUp() override {
        fonts.files["fonts/mono.mvec"] = MonospacedFontImage();
        WindowPixelsTest::SetUp();
        TNgMiniVecDraw::GetInstance()->Calibrate();
    }
    // Whether any pixel of the row between x0 and x1 is lit.
    bool Inked(int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (Pixel(x, y) != kBlack) return true;
        return false;
    }
    FontsInMemory fonts;
};

// Glyph boxes 10 pixels apart, 20 high; the window lies at (40, 40), 35 x 30. Scrolled by half a
// line, the first line starts above the window: only what lies inside it shows.
TEST_F(TextPixelsTest, TheTextShowsOnlyInsideItsWindow) {
    TText* text = new TText(false);
    root->AddChild(text, false);
    text->SetPosition(40, 40);
    ASSERT_TRUE(text->CreateTextGraphic("WWW WWW", 35, 30, 0, "fonts/mono.mvec", 25, Colour(kRed)));
    Frame();
    EXPECT_TRUE(Inked(45, 40, 75));
    EXPECT_FALSE(Inked(45, 0, 40));
    EXPECT_FALSE(Inked(45, 75, 200));
    // Red, give or take the drawer's rounding.
    const uint32_t inside = Pixel(50, 50);
    EXPECT_GE((inside >> 16) & 0xFF, 0xF0u);
    EXPECT_EQ(inside & 0xFFFF, 0u);

    text->GetTextGraphic()->SetFirstLine(0.5f);
    Frame();
    EXPECT_TRUE(Inked(41, 40, 75));
    for (int y = 25; y < 40; ++y) EXPECT_FALSE(Inked(y, 0, 200)) << y;
}

// Drawn as a picture, a text shows the pixels it shows drawn glyph by glyph, over a card of its own
// colour, scrolled and turned. Where runs of pixels overlap (a bold glyph's stroke under its fill,
// an outline under its glyph, two smoothed edges) the picture holds one pixel composed of them,
// which the device blends once, where glyph by glyph it blends each: the 8-bit roundings part by a
// step or two in such pixels, nowhere else, and no further.
TEST_F(TextPixelsTest, ATextDrawnAsAPictureShowsWhatItsGlyphsShow) {
    Win* card = Filled(root, "card", 0xFF5A3C64, 0, 0, kWidth, kHeight);
    TText* text = new TText(false);
    card->AddChild(text, false);
    text->SetPosition(17, 23);
    ASSERT_TRUE(text->CreateTextGraphic(
        "Plain <b>bold</b> <i>slanted</i><br><outline color='20ff40' size='1'>Outlined</outline> <u>under</u><br>"
        "WAVE wave AVAV",
        260, 120, 0, "fonts/mono.mvec", 25, TColor(1.0f, 0.9f, 0.5f, 1.0f)));
    text->GetTextGraphic()->SetFirstLine(0.5f);
    const auto window = [&] {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        EXPECT_EQ(device->ReadPixels(device->BackBuffer(), {0, 0, kWidth, kHeight}, pixels.data()), GpuResult::Ok);
        return pixels;
    };
    for (float degrees : {0.0f, 7.0f}) {
        SCOPED_TRACE(degrees);
        text->SetRotation(degrees, 130, 60);
        text->SetDrawnAsPicture(false);
        Frame();
        const std::vector<uint32_t> glyphs = window();
        text->SetDrawnAsPicture(true);
        Frame();
        const std::vector<uint32_t> picture = window();
        int inked = 0, differing = 0, worst = 0;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            inked += glyphs[i] != 0xFF5A3C64;
            if (glyphs[i] == picture[i]) continue;
            ++differing;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int(glyphs[i] >> shift & 0xFF) - int(picture[i] >> shift & 0xFF)));
        }
        EXPECT_GT(inked, 1500);
        EXPECT_LE(worst, 2);
        EXPECT_LE(differing, inked / 5);
    }
}

}  // namespace
