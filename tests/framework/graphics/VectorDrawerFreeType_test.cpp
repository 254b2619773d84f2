// The drawer's coverage of every glyph of the default font against FreeType's rendering of the
// same DejaVu outline at the same scale and sub-pixel offset.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TVectorFont.h"
#include "tests/framework/graphics/TextTestSupport.h"

namespace {

// Returns the whole file, or an empty vector if it cannot be opened; an empty vector leaves the
// font empty and trips the glyph-count assertion.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sums over pixels inked in either rendering: coverage differences, each side's total ink, the
// pixel count, and the pixels off by more than 0.25.
struct Tally {
    double difference = 0, ourInk = 0, theirInk = 0;
    long inked = 0, wayOff = 0;
};

class FreeTypeComparison : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        // The reference face is read from a fixed system path, so SetUp fails where that font is
        // not installed.
        ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    }
    void TearDown() override {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // FreeType's coverage of the glyph at ppem pixels per em with its origin at (originX + phase / 4,
    // originY) in a width x height bitmap, row 0 at the top.
    std::vector<uint8_t> Reference(uint32_t code, int ppem, int width, int height, int originX, int phase,
                                   int originY) {
        std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
        // Loads the outline unscaled and unhinted in font units, so the only transform is the one
        // below. A load failure, or a glyph without contours such as a space, yields blank
        // coverage.
        if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return coverage;
        FT_Outline outline;
        const FT_Outline& source = face->glyph->outline;
        if (source.n_contours == 0) return coverage;
        FT_Outline_New(library, FT_UInt(source.n_points), FT_Int(source.n_contours), &outline);
        FT_Outline_Copy(&source, &outline);
        // Converts font units to 26.6 pixels, expressed in 16.16 fixed point: ppem * 64 /
        // units_per_EM.
        const FT_Fixed scale = FT_Fixed(std::lround(ppem * 64.0 / face->units_per_EM * 65536.0));
        FT_Matrix matrix{scale, 0, 0, scale};
        FT_Outline_Transform(&outline, &matrix);
        // In 26.6 units, phase * 16 is phase quarter pixels. FreeType's y rises from the bottom
        // row, so height - originY puts the baseline on row originY counted from the top.
        FT_Outline_Translate(&outline, originX * 64 + phase * 16, (height - originY) * 64);
        FT_Bitmap bitmap;
        std::memset(&bitmap, 0, sizeof bitmap);
        bitmap.width = unsigned(width);
        bitmap.rows = unsigned(height);
        bitmap.pitch = width;
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = 256;
        bitmap.buffer = coverage.data();
        // Renders into coverage through the prepared bitmap, whose pitch of width bytes and 256
        // greys match the layout read back below.
        FT_Outline_Get_Bitmap(library, &outline, &bitmap);
        FT_Outline_Done(library, &outline);
        return coverage;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

TEST_F(FreeTypeComparison, EveryGlyphOfTheDefaultFontMatchesFreeTypeAtFiveSizesAndFourPhases) {
    const TVectorFont font(ReadFile(PROJECT_SOURCE_DIR "/assets/fonts/default.mvec"), "default.mvec");
    // More than 300 glyphs shows the real font file was found and parsed.
    ASSERT_GT(font.GetGlyphCount(), 300);
    TNgMiniVecDraw drawer;
    drawer.SetColor(1, TColor(1, 1, 1, 1), 1.0f);
    drawer.SetWriteThrough(true);

    for (int ppem : {12, 16, 24, 48, 96}) {
        Tally size;
        double worstGlyph = 0;
        uint32_t worstCode = 0;
        // One em is 128 outline units.
        const float scale = float(ppem) / 128.0f;
        const int margin = 4;
        // For example, at 16 pixels per em the bitmap is 40 x 40, the origin is (12, 24), and the
        // scale is 0.125 pixels per outline unit.
        const int width = 2 * ppem + 2 * margin, height = 2 * ppem + 2 * margin;
        const int originX = margin + ppem / 2, originY = margin + ppem + ppem / 4;
        for (int g = 0; g < font.GetGlyphCount(); ++g) {
            Tally glyph;
            for (int phase = 0; phase < 4; ++phase) {
                // A fresh target per phase keeps one rendering's pixels out of the next.
                auto target = std::make_shared<MemoryPixelTarget>(width, height);
                drawer.SetScale(scale, scale);
                drawer.Begin(float(originX) + phase / 4.0f, float(originY), target);
                drawer.DrawOutline(font.GetOutline(g));
                drawer.End();
                const std::vector<uint8_t> theirs =
                    Reference(font.GetCode(g), ppem, width, height, originX, phase, originY);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const double our = target->Alpha(x, y) / 255.0;
                        const double their = theirs[size_t(y) * size_t(width) + size_t(x)] / 255.0;
                        // Pixels blank in both renderings are skipped, so the averages are per
                        // pixel inked by either side and empty margins do not dilute them.
                        if (our == 0 && their == 0) continue;
                        const double d = std::fabs(our - their);
                        glyph.difference += d;
                        glyph.ourInk += our;
                        glyph.theirInk += their;
                        ++glyph.inked;
                        glyph.wayOff += d > 0.25;
                    }
                }
            }
            // A glyph's score is its mean difference over all four phases; the largest score at
            // this size is kept for the message.
            if (glyph.inked > 0 && glyph.difference / double(glyph.inked) > worstGlyph) {
                worstGlyph = glyph.difference / double(glyph.inked);
                worstCode = font.GetCode(g);
            }
            size.difference += glyph.difference;
            size.ourInk += glyph.ourInk;
            size.theirInk += glyph.theirInk;
            size.inked += glyph.inked;
            size.wayOff += glyph.wayOff;
        }
        const double mean = size.difference / double(size.inked);
        SCOPED_TRACE(::testing::Message() << ppem << " pixels per em: mean " << mean << ", worst glyph U+"
                                          << std::hex << worstCode << std::dec << " " << worstGlyph << ", ink "
                                          << size.ourInk / size.theirInk << ", way off " << size.wayOff << " of "
                                          << size.inked);
        // Limits: mean difference per inked pixel at most 0.05, worst glyph at most 0.12, total
        // ink within 2% of FreeType's, and at most one in a thousand inked pixels off by over
        // 0.25.
        EXPECT_LE(mean, 0.05);
        EXPECT_LE(worstGlyph, 0.12);
        EXPECT_NEAR(size.ourInk / size.theirInk, 1.0, 0.02);
        EXPECT_LE(double(size.wayOff), 0.001 * double(size.inked));
    }
}

}  // namespace
