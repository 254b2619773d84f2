// Drawing laid-out text into pixels in memory, in the monospaced box font: at size 25 a glyph is
// a box 10 pixels wide from 16 pixels above the baseline to 4 below it, the baseline lies 19.75
// pixels below the line's top, and a line's first glyph starts one pixel in.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override { fonts.files["fonts/mono.mvec"] = MonospacedFontImage(); }
    void TearDown() override {
        for (TTextGraphic* t : made) TTextGraphic::Delete(t);
    }
    TTextGraphic* Make(const char* text, int width = 200) {
        made.push_back(TTextGraphic::Create(text, width, 100, 0, "fonts/mono.mvec", 25, TColor(1, 1, 1, 1)));
        return made.back();
    }
    // Draws at (10, 20) into a 200 x 100 opaque black target.
    std::shared_ptr<MemoryPixelTarget> Draw(TTextGraphic& text, float scale = 1.0f, TRect at = TRect(10, 20, 210, 120)) {
        auto target = std::make_shared<MemoryPixelTarget>(200, 100, 0xFF000000);
        text.Draw(at, scale, 0, target);
        return target;
    }

    FontsInMemory fonts;
    std::vector<TTextGraphic*> made;
};

TEST_F(TextDrawTest, GlyphsLandWhereTheLayoutPutThem) {
    const auto target = Draw(*Make("ab"));
    // "a" covers x 11 .. 20 and y 23.75 .. 43.75; "b" follows at 21.
    EXPECT_EQ(target->At(15, 30), 0xFFFEFEFEu);
    EXPECT_EQ(target->At(25, 42), 0xFFFEFEFEu);
    EXPECT_EQ(target->At(10, 30), 0xFF000000u);
    EXPECT_EQ(target->At(31, 30), 0xFF000000u);
    EXPECT_EQ(target->At(15, 22), 0xFF000000u);
    EXPECT_EQ(target->At(15, 44), 0xFF000000u);
    // One sample row of four in row 23 is covered.
    EXPECT_EQ(target->Red(15, 23), 63u);
}

TEST_F(TextDrawTest, NothingIsDrawnAtANegativeScaleOrBelowTheBox) {
    EXPECT_EQ(Draw(*Make("ab"), -1.0f)->CountInked(), 200 * 100);  // only the black background
    const auto target = Draw(*Make("a<br>b<br>c"), 1.0f, TRect(10, 0, 210, 60));
    // Lines end at 25 and 50 inside the 60-pixel box; the third would end at 75.
    EXPECT_NE(target->At(15, 10), 0xFF000000u);
    EXPECT_NE(target->At(15, 35), 0xFF000000u);
    EXPECT_EQ(target->At(15, 60), 0xFF000000u);
}

TEST_F(TextDrawTest, TheFirstLineScrollsTheText) {
    TTextGraphic& text = *Make("a<br>bb");
    text.SetFirstLine(1.0f);
    const auto target = Draw(text);
    // The second line is drawn at the top: two glyphs wide.
    EXPECT_NE(target->At(25, 30), 0xFF000000u);
}

TEST_F(TextDrawTest, AHoveredLinkShowsItsColour) {
    TTextGraphic& text = *Make("<a id='go' color='00ff00'>a</a>");
    EXPECT_EQ(Draw(text)->At(15, 30), 0xFFFEFEFEu);
    const TPoint over{5, 10};
    text.UpdateHoverLink(&over, 0);
    EXPECT_EQ(Draw(text)->At(15, 30), 0xFF00FE00u);
}

TEST_F(TextDrawTest, UnderlineAndCursorBars) {
    const auto underlined = Draw(*Make("<u>a b</u>"));
    // Under the blank (x 21 .. 30), one pixel below the baseline at 39.75.
    EXPECT_NE(underlined->At(25, 41), 0xFF000000u);
    EXPECT_EQ(underlined->At(25, 35), 0xFF000000u);
    const auto cursor = Draw(*Make("ab<cursor>"));
    // One pixel wide at the end of "b" (x 31), as tall as the size from the line's top.
    EXPECT_EQ(cursor->At(31, 30), 0xFFFEFEFEu);
    EXPECT_EQ(cursor->At(32, 30), 0xFF000000u);
}

TEST_F(TextDrawTest, BoldThickensAndOutlinesSurround) {
    auto count = [](const MemoryPixelTarget& t) {
        int n = 0;
        for (uint32_t p : t.Pixels()) n += (p & 0xFFFFFF) != 0;
        return n;
    };
    EXPECT_GT(count(*Draw(*Make("<b>a</b>"))), count(*Draw(*Make("a"))));
    // The line starts at the outline's width, so the box moves to x 13 and its outline to 11.
    const auto outlined = Draw(*Make("<outline color='ff0000' size='2'>a</outline>"));
    EXPECT_EQ(outlined->At(11, 30), 0xFFFE0000u);
    EXPECT_EQ(outlined->At(12, 30), 0xFFFE0000u);
    EXPECT_EQ(outlined->At(17, 30), 0xFFFEFEFEu);  // inside: the text colour only
    EXPECT_EQ(outlined->At(10, 30), 0xFF000000u);
}

TEST_F(TextDrawTest, RotationTurnsTheTextAboutItsOrigin) {
    TTextGraphic& text = *Make("abc");
    text.SetRotation(90.0f, 0, 0);
    const auto target = Draw(text, 1.0f, TRect(100, 10, 300, 110));
    // Turned a quarter clockwise about (100, 10): the line runs downwards, its glyphs to the left.
    EXPECT_NE(target->At(85, 35), 0xFF000000u);
    EXPECT_EQ(target->At(115, 35), 0xFF000000u);
}

TEST_F(TextDrawTest, CopyModeReplacesTheTargetsPixels) {
    TTextGraphic& text = *Make("a");
    text.SetCopyMode();
    const auto target = Draw(text);
    EXPECT_EQ(target->At(15, 30), 0xFEFFFFFFu);  // alpha from the coverage, not blended
    EXPECT_EQ(target->At(15, 23), 0x3FFFFFFFu);
}

}  // namespace
