/*
 * Checks TVectorFont against byte images built by FontImageBuilder. A damaged image must leave a
 * font that answers all queries neutrally and must log the file name plus a reason. The intact
 * image must load without such a log line. The other tests fix how ascent, descent, line padding
 * and per-glyph shrinking are derived, and what lookups outside the glyph range return.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/graphics/TVectorFont.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

// Overwrites four existing bytes, little-endian, starting at at; the vector is not grown.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(VectorFont, DamagedFilesGiveAnEmptyFontAndALogLine) {
    const std::vector<uint8_t> good = FontImageBuilder().AddBox('A', 50, -80, 20).AddBox('B', 50, -80, 20).Build();
    // Outline data begins after the 12-byte header and two 18-byte entries (code 4, five 16-bit
    // metrics 10, offset 4), so at byte 48.
    const size_t outlines = 12 + 18 * 2;
    const struct {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* why;
    } cases[] = {
        {"bad magic", [](auto& b) { b[3] = '3'; }, "not a vector font"},
        {"no data", [](auto& b) { b.clear(); }, "not a vector font"},
        {"count past the end", [](auto& b) { b[4] = 200; }, "glyph table past the end"},
        {"offset past the end", [](auto& b) { Put32(b, 12 + 14, uint32_t(b.size())); }, "outline outside the file"},
        {"offset inside the table", [](auto& b) { Put32(b, 12 + 14, 12); }, "outline outside the file"},
        {"unsorted codes", [](auto& b) { Put32(b, 12 + 18, 'A'); }, "codes out of order"},
        {"no end command", [](auto& b) { b.back() = 5; }, "outline without its end"},
        {"operand cut short", [&](auto& b) { b.resize(outlines + 4); }, "outline"},
    };
    // Offset 12 + 14 is the first entry's outline offset, and 12 + 18 is the second entry's code,
    // so writing 'A' there repeats a code. Cutting to outlines + 4 keeps A's fill command and
    // MoveTo opcode but only one byte of its x, and B's offset then lies beyond the end.
    for (const auto& c : cases) {
        LogCapture log;
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        const TVectorFont font(bytes, "fonts/broken.mvec");
        EXPECT_TRUE(font.IsEmpty()) << c.name;
        EXPECT_EQ(font.FindGlyph('A'), -1) << c.name;
        EXPECT_EQ(font.GetAscent(), 0.0f) << c.name;
        EXPECT_EQ(font.GetGlyphScale(0), 1.0f) << c.name;
        EXPECT_TRUE(log.Has("Font fonts/broken.mvec is damaged")) << c.name << "\n" << log.Text();
        EXPECT_TRUE(log.Has(c.why)) << c.name << "\n" << log.Text();
    }
    LogCapture log;
    EXPECT_EQ(TVectorFont(good, "fonts/good.mvec").GetGlyphCount(), 2);
    EXPECT_FALSE(log.Has("damaged"));
}

TEST(VectorFont, AnUnknownCommandEndsAnOutlineAndIsAccepted) {
    // Add keeps a non-empty outline as given, so no end byte follows 0x2A.
    const std::vector<uint8_t> bytes =
        FontImageBuilder().Add({'A', 0, 10, -10, 0, 10, OutlineBuilder().MoveTo(0, 0).Byte(0x2A).bytes}).Build();
    EXPECT_EQ(TVectorFont(bytes, "x").GetGlyphCount(), 1);
}

TEST(VectorFont, LookUpsOutsideTheFontAnswerNeutrally) {
    const TVectorFont font(MonospacedFontImage(), "mono");
    EXPECT_EQ(font.FindGlyph(0x20AC), -1);
    EXPECT_EQ(font.FindGlyph(0), -1);
    // Codes 32 to 126 are stored in order, so 'a' (97) is index 65.
    EXPECT_EQ(font.FindGlyph('a'), 'a' - 32);
    for (int index : {-1, font.GetGlyphCount()}) {
        EXPECT_EQ(font.GetAdvance(index), 0.0f);
        EXPECT_EQ(font.GetXMin(index), 0.0f);
        EXPECT_EQ(font.GetXMax(index), 0.0f);
        EXPECT_EQ(font.GetGlyphScale(index), 1.0f);
        EXPECT_EQ(font.GetOutline(index), nullptr);
    }
    EXPECT_EQ(font.GetAdvance(font.FindGlyph('a')), 50.0f);
}

TEST(VectorFont, MetricsComeFromWTheDescendersAndTheLineBox) {
    FontImageBuilder builder;
    builder.AddBox('A', 50, -90, 10)        // taller than W: not the ascent
        .AddBox('W', 50, -80, 5)            // ascent 80
        .AddBox('_', 50, -5, 40)            // the underscore's depth is not the descent
        .AddBox('g', 50, -60, 20)           // descent 20
        .AddBox(0xE7, 50, -60, 35)          // codes from 128 do not count for the descent
        .AddBox(0x2603, 50, -150, 0);       // taller than the line box: shrunk
    const TVectorFont font(builder.Build(), "metrics");
    EXPECT_EQ(font.GetAscent(), 80.0f);
    EXPECT_EQ(font.GetDescent(), 20.0f);
    // Padding is a share of ascent + descent, which is 100 here: 18.75 above the line box and 6.25
    // below it, as the scale checks show.
    EXPECT_FLOAT_EQ(font.GetLinePadding(true), 100.0f * 0.1875f);
    EXPECT_FLOAT_EQ(font.GetLinePadding(false), 100.0f * 0.0625f);
    EXPECT_EQ(font.GetGlyphScale(font.FindGlyph('g')), 1.0f);
    // top = 80 + 18.75: the 150-unit snowman is shrunk to fit it.
    EXPECT_FLOAT_EQ(font.GetGlyphScale(font.FindGlyph(0x2603)), 98.75f / 150.0f);
    // The underscore reaches 40 below: bottom = 20 + 6.25.
    EXPECT_FLOAT_EQ(font.GetGlyphScale(font.FindGlyph('_')), 26.25f / 40.0f);
}

TEST(VectorFont, WithoutWTheTallestPlainGlyphGivesTheAscent) {
    const TVectorFont font(FontImageBuilder().AddBox('a', 50, -60, 0).AddBox('k', 50, -85, 0).AddBox(0xC5, 50, -120, 0).Build(),
                           "no-w");
    // Without W, the tallest glyph below code 128 sets the ascent: 'k' at 85, not 0xC5 at 120.
    EXPECT_EQ(font.GetAscent(), 85.0f);
}

TEST(VectorFont, AFontWithNoHeightKeepsItsGlyphsUnscaled) {
    // Everything on the baseline: nothing above it, nothing below.
    const TVectorFont font(FontImageBuilder().Add({'W', 0, 10, 0, 0, 10, {}}).AddBox('x', 10, -5, 0).Build(), "flat");
    EXPECT_EQ(font.GetAscent(), 0.0f);
    EXPECT_EQ(font.GetDescent(), 0.0f);
    // 'x' rises 5 above a zero-height line box, yet it keeps scale 1 rather than shrinking to
    // nothing.
    EXPECT_EQ(font.GetGlyphScale(font.FindGlyph('x')), 1.0f);
}

}  // namespace
