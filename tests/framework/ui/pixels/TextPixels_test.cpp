// A text window as the OpenGL device draws it, read back pixel by pixel.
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

}  // namespace
