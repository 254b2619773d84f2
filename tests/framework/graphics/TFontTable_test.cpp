/*
 * Checks the font table singleton against font files held in memory. GetFont reads a named font
 * once and keeps it, so later lookups return the same pointer without another read. A missing file
 * falls back to "fonts/default.mvec", or to the built-in image when that file is absent too. The
 * name "__DEFAULT" goes straight to the built-in font, and a damaged file becomes an empty font.
 * FreeAll clears the table and the vector drawer's glyph cache. Because the table outlives each
 * test, the fallback test calls FreeAll before each case, so the missing name is looked up afresh.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

class FontTableTest : public ::testing::Test {
protected:
    // Collects log messages so each test can look for the warning it expects.
    LogCapture log;
    FontsInMemory fonts;
    // Aliases into the in-memory store: files holds the bytes served for each path, and reads
    // counts the attempts made on each path.
    std::map<std::string, std::vector<uint8_t>>& files = fonts.files;
    std::map<std::string, int>& reads = fonts.reads;
};

TEST_F(FontTableTest, AFontIsReadOnceAndKeptByName) {
    files["fonts/mono.mvec"] = MonospacedFontImage();
    TFontTable& table = TFontTable::GetInstance();
    TVectorFont* font = table.GetFont("fonts/mono.mvec");
    ASSERT_NE(font, nullptr);
    // The advance of 50 can only come from the bytes just placed under this path, so the font
    // really came from that file.
    EXPECT_EQ(font->GetAdvance(font->FindGlyph('a')), 50.0f);
    // The second lookup returns the kept pointer, and the read count below stays at 1.
    EXPECT_EQ(table.GetFont("fonts/mono.mvec"), font);
    EXPECT_EQ(reads["fonts/mono.mvec"], 1);
}

TEST_F(FontTableTest, AMissingFontFallsBackOnceAndKeepsItsFallback) {
    // A one-glyph image; the first case expects its ascent of 70, which tells it apart from the
    // built-in font.
    const std::vector<uint8_t> fallback = FontImageBuilder().AddBox('W', 60, -70, 0).Build();
    // The second case gets its expected ascent from a font built over BuiltInImage, so the
    // built-in metrics are never written out by hand.
    const struct {
        const char* name;
        bool defaultFileThere;
        float ascent;  // tells which font was taken
    } cases[] = {
        {"fonts/missing.mvec", true, 70.0f},
        {"fonts/missing.mvec", false, TVectorFont(TFontTable::BuiltInImage(), "built-in").GetAscent()},
    };
    for (const auto& c : cases) {
        // Without FreeAll, the missing name would still be in the table from the previous case, no
        // read would happen, and both read counts below would fail.
        TFontTable::GetInstance().FreeAll();
        reads.clear();
        files.clear();
        if (c.defaultFileThere) files["fonts/default.mvec"] = fallback;
        TVectorFont* first = TFontTable::GetInstance().GetFont(c.name);
        TVectorFont* second = TFontTable::GetInstance().GetFont(c.name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_FALSE(first->IsEmpty());
        EXPECT_EQ(first->GetAscent(), c.ascent);
        // Two lookups cost one read of the missing name and one of the default path, so the
        // fallback is kept under the missing name. In the second case the default file is absent,
        // yet its attempt still counts 1.
        EXPECT_EQ(reads[c.name], 1);
        EXPECT_EQ(reads["fonts/default.mvec"], 1);
        EXPECT_TRUE(log.Has("Font not found: fonts/missing.mvec"));
    }
}

TEST_F(FontTableTest, TheDefaultNameNeverReadsAFile) {
    TVectorFont* font = TFontTable::GetInstance().GetFont("__DEFAULT");
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->GetGlyphCount(), 300);
    EXPECT_GE(font->FindGlyph('W'), 0);
    // No path was read at all, so the built-in font needs no file.
    EXPECT_TRUE(reads.empty());
}

TEST_F(FontTableTest, AFileReadShortOrDamagedIsAnEmptyFontUnderItsName) {
    // Begins like a font image but ends after six bytes.
    files["fonts/short.mvec"] = {'M', 'V', 'C', '4', 10, 0};
    TVectorFont* font = TFontTable::GetInstance().GetFont("fonts/short.mvec");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsEmpty());
    EXPECT_TRUE(log.Has("Font fonts/short.mvec is damaged"));
    // A damaged file keeps an empty font under its own name and never falls back to the default
    // file, unlike a missing one.
    EXPECT_EQ(reads["fonts/default.mvec"], 0);
}

TEST_F(FontTableTest, FreeingTheFontsEmptiesTheDrawersCache) {
    TVectorFont* font = TFontTable::GetInstance().GetFont("__DEFAULT");
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    auto target = std::make_shared<MemoryPixelTarget>(32, 32);
    // At a scale of 0.2 the glyph fits the 32 by 32 target.
    drawer->SetScale(0.2f, 0.2f);
    drawer->Begin(4, 24, target);
    drawer->DrawOutline(font->GetOutline(font->FindGlyph('W')));
    drawer->End();
    // The drawer is a singleton, so this one entry is the glyph just drawn.
    EXPECT_EQ(drawer->GetCache().GetEntryCount(), 1u);
    // Cache entries are keyed by outline addresses, as GlyphSpanCache's Store calls show. Freeing
    // the fonts that own those outlines must therefore drop the entries too.
    TFontTable::GetInstance().FreeAll();
    EXPECT_EQ(drawer->GetCache().GetEntryCount(), 0u);
}

}  // namespace
