// Laying out marked-up text in a monospaced test font: at size 25 every glyph advances 10
// pixels, a line's first glyph has a one-pixel margin, and a line is 25 pixels high.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "framework/core/TPlatform.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTextGraphic.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

// Each test gets fresh in-memory font files from SetUp, and TearDown frees every graphic that Make
// created, so a test can use Make freely without cleaning up.
class TextLayoutTest : public ::testing::Test {
protected:
    // Three font images are written into the in-memory file map under the paths that the graphics
    // later ask the font table for.
    void SetUp() override {
        // The fallback font has only accented letters, 30 units wide.
        files["fonts/default.mvec"] = FontImageBuilder().AddBox('W', 50, -80, 20).AddBox(0xE9, 30, -80, 0).Build();
        // Make lays out all text in this font unless the markup names another face.
        files["fonts/mono.mvec"] = MonospacedFontImage();
        // These four bytes are not a font image, so a face tag naming this path yields a font that
        // draws nothing.
        files["fonts/broken.mvec"] = {'N', 'O', 'P', 'E'};
    }
    // Graphics come from TTextGraphic::Create, so they are returned through TTextGraphic::Delete
    // and not plain delete.
    void TearDown() override {
        for (TTextGraphic* t : made) TTextGraphic::Delete(t);
    }

    // Defaults: 100 pixels wide, 200 high, no flags, the mono font at size 25, white. The fixture
    // owns the returned graphic, so callers must not delete it.
    TTextGraphic* Make(const char* text, int width = 100, uint32_t flags = 0, int height = 200) {
        made.push_back(TTextGraphic::Create(text, width, height, flags, "fonts/mono.mvec", 25, TColor(1, 1, 1, 1)));
        return made.back();
    }

    // The characters each line holds.
    static std::vector<std::string> Lines(const TTextGraphic& t) {
        // Each run covers the inclusive byte range first..last of the source text, so it adds last
        // - first + 1 bytes. Runs with no characters add nothing, so a line that holds only markup
        // comes out as an empty string.
        std::vector<std::string> lines;
        const std::string text = t.GetText().CStr();
        for (int i = 0; i < t.GetLineCount(); ++i) {
            std::string line;
            for (const TTextRun& run : t.GetLine(i).runs)
                if (run.characters > 0) line += text.substr(size_t(run.first), size_t(run.last - run.first + 1));
            lines.push_back(line);
        }
        return lines;
    }

    // The runs of a line that hold characters.
    static std::vector<const TTextRun*> Runs(const TTextGraphic& t, int line) {
        // These pointers refer into the graphic's own lines and are only usable while that graphic
        // lives.
        std::vector<const TTextRun*> runs;
        for (const TTextRun& run : t.GetLine(line).runs)
            if (run.characters > 0) runs.push_back(&run);
        return runs;
    }

    // Records log output so that tests can look for a line with Has.
    LogCapture log;
    FontsInMemory fonts;
    // This is a reference to fonts.files, so writing a path here changes the files that the fonts
    // member serves.
    std::map<std::string, std::vector<uint8_t>>& files = fonts.files;
    std::vector<TTextGraphic*> made;
};

// Worked widths: at 10 pixels per glyph plus a 1-pixel margin, nine glyphs take 91 pixels and a
// tenth would reach 101, past 100. A newline stays in its line's text, while br, /p and alignment
// tags break the line without adding characters. Unknown tags vanish together with their
// attributes. A backslash before a tag keeps the tag as text, and the backslash stays in the line.
// Width 0 still puts one character on each line, and empty text has no lines.
TEST_F(TextLayoutTest, LinesBreakWhereTheMarkupAndTheWidthSay) {
    const struct {
        const char* name;
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // Nine glyphs fit in 100 pixels: 1 + 9 x 10 plus one pixel to spare.
        {"at the last blank that fits", "aaaa bbbb cccc", 100, {"aaaa bbbb", "cccc"}},
        {"at the overflowing character", "abcdefghijklmn", 100, {"abcdefghi", "jklmn"}},
        {"a blank before a tag", "aaaa <b>bbbbbbb</b>", 100, {"aaaa", "bbbbbbb"}},
        {"newline", "ab\ncd", 100, {"ab\n", "cd"}},
        {"br", "ab<br>cd", 100, {"ab", "cd"}},
        {"/p", "ab</p>cd", 100, {"ab", "cd"}},
        {"alignment tags", "ab<center>cd</center>ef", 100, {"ab", "cd", "ef"}},
        {"a lone less-than sign", "a < b", 100, {"a < b"}},
        {"an unknown tag", "a<xyz q='1'>b", 100, {"ab"}},
        {"a backslash makes a tag literal", "a\\<br>b", 100, {"a\\<br>b"}},
        {"a final backslash", "ab\\", 100, {"ab\\"}},
        {"width 0 keeps one character a line", "abc", 0, {"a", "b", "c"}},
        {"empty", "", 100, {}},
    };
    // The case name is streamed into the failure message, so a failing row can be identified.
    for (const auto& c : cases) {
        EXPECT_EQ(Lines(*Make(c.text, c.width)), c.lines) << c.name;
    }
}

// With legacylinewrap set to "0", the glyph that overflows stays on its line: "abcdefghij" takes 1
// + 10 x 10 = 101 pixels, one more than the width.
TEST_F(TextLayoutTest, LegacyLineWrapKeepsTheOverflowingCharacter) {
    TPlatform::SetConfig("legacylinewrap", "0");
    EXPECT_EQ(Lines(*Make("abcdefghijklmn")), (std::vector<std::string>{"abcdefghij", "klmn"}));
}

// The lines are "ab", "cd\n", "\n" and "x". The pad attribute of br adds 6 to the height of the
// line it ends, giving 25 + 6 = 31.
TEST_F(TextLayoutTest, LineMetrics) {
    const TTextGraphic& t = *Make("ab<br pad=\"6\">cd\n\nx");
    ASSERT_EQ(t.GetLineCount(), 4);
    EXPECT_EQ(t.GetLine(0).height, 31);
    EXPECT_EQ(t.GetLine(1).height, 25);
    EXPECT_EQ(t.GetLine(2).height, 25);  // a newline alone still takes a line's height
    EXPECT_EQ(t.GetLine(0).baseline, 79);  // (18.75 + 80) x 0.8 quarter pixels
    EXPECT_EQ(t.GetTotalHeight(), 31 + 25 + 25 + 25);
    const TTextRun& run = *Runs(t, 0)[0];
    // At size 25 the glyphs are drawn at scale 0.8.
    EXPECT_FLOAT_EQ(run.scale, 0.8f);
    EXPECT_EQ(run.xStart, 0);
    EXPECT_EQ(run.xEnd, 21);  // margin + two glyphs
    ASSERT_EQ(run.glyphs.size(), 2u);
    // Pens are in quarter pixels: the 1-pixel margin is 4, and the second glyph comes one 10-pixel
    // advance later at 4 + 40 = 44.
    EXPECT_EQ(run.glyphs[0].pen, 4.0f);
    EXPECT_EQ(run.glyphs[1].pen, 44.0f);
    EXPECT_EQ(t.GetMinLeft(), 0);
    EXPECT_EQ(t.GetMaxRight(), 21);
}

// Centring takes x as half the width, 100 / 2 = 50. The vertical origin is half the height, 200 /
// 2 = 100, and the offset is half of one 25-pixel line.
TEST_F(TextLayoutTest, AlignmentFromFlagsAndFromMarkup) {
    const TTextGraphic& centred = *Make("abcd", 100, TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter, 200);
    EXPECT_EQ(centred.GetLine(0).x, 50);
    EXPECT_FLOAT_EQ(centred.GetLine(0).xOffset, -20.5f);  // (4 + 4 x 40) / 4 / 2
    EXPECT_EQ(centred.GetVerticalOrigin(), 100);
    EXPECT_FLOAT_EQ(centred.GetVerticalOffset(), -12.5f);

    // Right alignment puts x at 99, and the offset is the whole 21-pixel line (1 + 2 x 10). Bottom
    // alignment uses the full height 200 as origin and pulls back one line height of 25.
    const TTextGraphic& right = *Make("ab", 100, TTextGraphic::kHAlignRight | TTextGraphic::kVAlignBottom, 200);
    EXPECT_EQ(right.GetLine(0).x, 99);
    EXPECT_FLOAT_EQ(right.GetLine(0).xOffset, -21.0f);
    EXPECT_EQ(right.GetVerticalOrigin(), 200);
    EXPECT_FLOAT_EQ(right.GetVerticalOffset(), -25.0f);

    // A centre tag mid-text ends its line; lines from the next one on are centred until it closes.
    const TTextGraphic& t = *Make("ab<center>cd<br>ef</center>gh<br>ij");
    ASSERT_EQ(Lines(t), (std::vector<std::string>{"ab", "cd", "ef", "gh", "ij"}));
    EXPECT_EQ(t.GetLine(0).x, 0);
    EXPECT_EQ(t.GetLine(1).x, 50);
    EXPECT_EQ(t.GetLine(2).x, 50);
    EXPECT_EQ(t.GetLine(3).x, 0);
    EXPECT_EQ(t.GetLine(4).x, 0);
}

// The width of 400 keeps all six one-letter runs on the first line.
TEST_F(TextLayoutTest, StylesOfRuns) {
    const TTextGraphic& t = *Make("<font color=\"#11223344\">a</font><font color=\"11223344\">b</font><big>c</b>"
                                  "<u>d</u><outline color='ff0000'>e</outline><a id='go' color='00ff00'>f</a>",
                                  400);
    const auto runs = Runs(t, 0);
    ASSERT_EQ(runs.size(), 6u);
    // Nine characters with the number sign: the low 24 bits, opaque.
    EXPECT_EQ(runs[0]->color, TColor(0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f, 1.0f));
    EXPECT_EQ(runs[1]->color, TColor(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f));
    // The closing tag is </b>, yet the bold run still holds.
    EXPECT_TRUE(runs[2]->bold);  // "big" begins like "b"
    EXPECT_TRUE(runs[3]->underline);
    // An outline tag without a size attribute gives an outline of 2.
    EXPECT_FLOAT_EQ(runs[4]->outlineSize, 2.0f);
    EXPECT_EQ(runs[4]->outlineColor, TColor(1, 0, 0, 1));
    EXPECT_EQ(runs[5]->link, TString("go"));
    EXPECT_EQ(runs[5]->linkColor, TColor(0, 1, 0, 1));
    // The link colour is stored separately, so the run's own colour stays the white that Make
    // passes in.
    EXPECT_EQ(runs[5]->color, TColor(1, 1, 1, 1));
}

// 32 font tags are opened, with sizes 1 to 32. The run takes size 31, so the 32nd nested tag has
// no effect.
TEST_F(TextLayoutTest, ThirtySecondNestedFontChangesNothing) {
    std::string text;
    for (int size = 1; size <= 32; ++size) text += "<font size='" + std::to_string(size) + "'>";
    text += "x";
    const TTextGraphic& t = *Make(text.c_str());
    EXPECT_EQ(Runs(t, 0)[0]->size, 31);
    // Alignments are bounded the same way.
    std::string aligned;
    for (int i = 0; i < 40; ++i) aligned += "<right>";
    aligned += "x";
    EXPECT_EQ(Make(aligned.c_str())->GetLineCount(), 41);
}

TEST_F(TextLayoutTest, TabSetsThePenAndItalicShiftsIt) {
    // The tab is given in pixels: xStart is 50, while tab and the pen hold the same position in
    // quarter pixels, 50 x 4 = 200.
    const TTextGraphic& t = *Make("a<tab pos='50'>b<i>c", 400);
    const auto runs = Runs(t, 0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1]->xStart, 50);
    EXPECT_EQ(runs[1]->tab, 200);
    EXPECT_EQ(runs[1]->glyphs[0].pen, 200.0f);
    // Entering italic moves the pen by scale / 3 x descent.
    EXPECT_FLOAT_EQ(runs[2]->glyphs[0].pen, 240.0f + 0.8f / 3.0f * 20.0f);
}

TEST_F(TextLayoutTest, MissingGlyphsFallBackPerGlyphAndReturn) {
    // The string is split before "b" because a hex escape otherwise goes on eating hex digits, and
    // "\xA9b" would be read as one escape.
    const TTextGraphic& t = *Make("a\xC3\xA9" "b", 400);
    TVectorFont* mono = TFontTable::GetInstance().GetFont("fonts/mono.mvec");
    TVectorFont* fallback = TFontTable::GetInstance().GetFont("fonts/default.mvec");
    const auto runs = Runs(t, 0);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->font, mono);
    // The accented letter is missing from mono. Its run is drawn with the fallback font, and
    // requestedFont records that mono was asked for.
    EXPECT_EQ(runs[1]->font, fallback);
    EXPECT_EQ(runs[1]->requestedFont, mono);
    EXPECT_EQ(runs[1]->last - runs[1]->first, 1);  // the two bytes of the accented letter
    // After the fallback run, layout returns to mono, and requestedFont is null again because no
    // substitution took place.
    EXPECT_EQ(runs[2]->font, mono);
    EXPECT_EQ(runs[2]->requestedFont, nullptr);
    // A character no font has is skipped without advancing.
    const TTextGraphic& skipped = *Make("a\xE2\x82\xAC" "b", 400);
    // Only a and b have glyphs; the missing character adds no glyph.
    EXPECT_EQ(Runs(skipped, 0)[0]->glyphs.size(), 2u);
    // Skipping a character that no font has is not logged as a missing font.
    EXPECT_FALSE(log.Has("ERROR: FONT missing"));
}

TEST_F(TextLayoutTest, AFontThatDrawsNothingIsReported) {
    // The face tag points at the four-byte non-font. The error quotes the whole source text,
    // markup included.
    Make("x<font face='fonts/broken.mvec'>abc</font>");
    EXPECT_TRUE(log.Has("ERROR: FONT missing in text when attempting to render string "
                        "x<font face='fonts/broken.mvec'>abc</font>."));
}

// Malformed UTF-8 is read as its lead byte alone: a lead byte cut off by the end, or followed by a
// byte that does not continue it, gives its own value. A complete "\xC3\xA9" decodes to 0xE9.
TEST_F(TextLayoutTest, BrokenUtf8StandsForItsFirstByte) {
    const struct {
        const char* text;
        uint32_t first;
    } cases[] = {
        {"\xC3", 0xC3},        // cut short by the end
        {"\xC3" "a", 0xC3},    // not continued
        {"\xE2\x82", 0xE2},
        {"\xC3\xA9", 0xE9},
    };
    for (const auto& c : cases) {
        // The mono font is rebuilt for each case with a glyph for the code the case expects, so
        // that the first glyph can be looked up by its code.
        files["fonts/mono.mvec"] = FontImageBuilder().AddBox('W', 50, -80, 20).AddBox('a', 50, -80, 20).AddBox(c.first, 50, -80, 20).Build();
        // The font table keeps loaded fonts, so it is emptied to make it read the replaced image.
        TFontTable::GetInstance().FreeAll();
        const TTextGraphic& t = *Make(c.text, 400);
        TVectorFont* font = TFontTable::GetInstance().GetFont("fonts/mono.mvec");
        const auto runs = Runs(t, 0);
        ASSERT_FALSE(runs.empty());
        ASSERT_FALSE(runs[0]->glyphs.empty());
        EXPECT_EQ(font->GetCode(runs[0]->glyphs[0].index), c.first) << c.text;
    }
}

TEST_F(TextLayoutTest, RotationByAFullTurnIsExact) {
    TTextGraphic& t = *Make("ab");
    // A full turn must give exactly cos 1 and sin 0, as the exact comparisons require. 90 degrees
    // is only checked to within 1e-6.
    t.SetRotation(360.0f, 5, 5);
    EXPECT_EQ(t.GetRotationCos(), 1.0f);
    EXPECT_EQ(t.GetRotationSin(), 0.0f);
    t.SetRotation(90.0f, 0, 0);
    EXPECT_NEAR(t.GetRotationCos(), 0.0f, 1e-6f);
    EXPECT_NEAR(t.GetRotationSin(), 1.0f, 1e-6f);
}

TEST_F(TextLayoutTest, LinksRectsAndFittingLines) {
    TTextGraphic& t = *Make("<a id='one'>abc</a> def<br>gh<br>ij<br>kl<br>mn", 200, 0, 60);
    EXPECT_EQ(t.GetLinkAt({5, 10}, 0), TString("one"));
    EXPECT_EQ(t.GetLinkAt({45, 10}, 0), TString());
    EXPECT_EQ(t.GetLinkAt({5, 30}, 0), TString());
    EXPECT_EQ(t.GetLinkAt({5, -2}, 4), TString("one"));  // line spacing counts above the line
    // UpdateHoverLink reports whether the hover link changed: null on entry changes nothing, the
    // first point over the link changes it, the same point again does not, and null afterwards
    // clears it.
    EXPECT_TRUE(t.UpdateHoverLink(nullptr, 0) == false);
    const TPoint over{5, 10};
    EXPECT_TRUE(t.UpdateHoverLink(&over, 0));
    EXPECT_FALSE(t.UpdateHoverLink(&over, 0));
    EXPECT_EQ(t.GetHoverLink(), TString("one"));
    EXPECT_TRUE(t.UpdateHoverLink(nullptr, 0));

    // Summed from the last line up: 25, 50, 75 passes 60 at the third line from the bottom.
    EXPECT_EQ(t.GetLinesThatFit(1.0f, 0), 3);
    EXPECT_EQ(t.GetLinesThatFit(0.1f, 0), 0);

    TRect rect;
    t.GetTextRect(&rect);
    // The width comes from the widest line, "abc def" (1 + 7 x 10 = 71), and the height from five
    // lines of 25 = 125.
    EXPECT_EQ(rect, TRect(0, 0, 71, 125));  // the first line: 1 + 7 x 10
    t.SetFirstLine(1.0f);
    t.GetTextRect(&rect);
    EXPECT_EQ(rect.right, 21);
    EXPECT_EQ(t.GetLinkAt({5, 10}, 0), TString());
    t.SetFirstLine(-3.0f);
    t.GetTextRect(&rect);
    EXPECT_EQ(rect.right, 71);

    // Empty text gives no lines, zero extents and an empty rectangle.
    TTextGraphic& empty = *Make("");
    EXPECT_EQ(empty.GetLineCount(), 0);
    EXPECT_EQ(empty.GetMinLeft(), 0);
    EXPECT_EQ(empty.GetTotalHeight(), 0);
    empty.GetTextRect(&rect);
    EXPECT_EQ(rect, TRect());
}

// The line keeps the same address after a SetText and a SetColor that change nothing, so neither
// laid the text out again. A different colour recolours the runs, and new text is laid out into
// two lines.
TEST_F(TextLayoutTest, SettersLayOutAgainOnlyOnChange) {
    TTextGraphic& t = *Make("ab");
    const TTextLine* before = &t.GetLine(0);
    t.SetText("ab");
    t.SetColor(TColor(1, 1, 1, 1));
    EXPECT_EQ(&t.GetLine(0), before);
    t.SetColor(TColor(1, 0, 0, 1));
    EXPECT_EQ(Runs(t, 0)[0]->color, TColor(1, 0, 0, 1));
    t.SetText("abc<br>d");
    EXPECT_EQ(t.GetLineCount(), 2);
}

}  // namespace
