// mvec_from_ttf FONT CHARSET OUTPUT
// Converts the listed characters of a TrueType font into the game's vector-font file. The output
// depends only on the inputs, so a committed font can be checked by converting it again.
// Exit codes: 0 written, 1 the font cannot be converted faithfully, 2 wrong arguments or I/O.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CharacterSet.h"
#include "GlyphConverter.h"

namespace {

// Negative values are written in two's complement, low byte first. For example, -3 gives FD FF.
void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(uint8_t(uint16_t(v) & 0xFF));
    out.push_back(uint8_t(uint16_t(v) >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// A 12-byte header (magic, glyph count, zero padding), then one 18-byte record per glyph, then the
// outlines back to back. Offsets are absolute: with 2 glyphs the first outline starts at 48, and
// the second at 48 plus the first outline's size.
std::vector<uint8_t> BuildFile(const std::vector<ConvertedGlyph>& glyphs) {
    std::vector<uint8_t> file = {'M', 'V', 'C', '4'};
    Put16(file, int(glyphs.size()));
    file.resize(12, 0);
    uint32_t offset = uint32_t(12 + 18 * glyphs.size());
    for (const ConvertedGlyph& g : glyphs) {
        Put32(file, g.code);
        Put16(file, g.xmin);
        Put16(file, g.xmax);
        Put16(file, g.ymin);
        Put16(file, g.ymax);
        Put16(file, g.advance);
        Put32(file, offset);
        offset += uint32_t(g.outline.size());
    }
    for (const ConvertedGlyph& g : glyphs) file.insert(file.end(), g.outline.begin(), g.outline.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT.ttf CHARSET.txt OUTPUT.mvec\n", argv[0]);
        return 2;
    }
    std::set<uint32_t> codes;
    std::string error;
    if (!ReadCharacterSet(argv[2], &codes, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The glyph count is stored in 16 bits.
    if (codes.size() > 65535) {
        std::fprintf(stderr, "too many characters: %zu\n", codes.size());
        return 1;
    }
    if (!codes.count('W')) {
        // The font's ascent is measured on "W".
        std::fprintf(stderr, "the character set must hold \"W\"\n");
        return 1;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
        std::fprintf(stderr, "cannot open font %s\n", argv[1]);
        return 2;
    }
    std::vector<ConvertedGlyph> glyphs;
    int failures = 0;
    // The set iterates in ascending order, so records are sorted by code and the output is
    // repeatable. Each failing character is reported before the exit.
    for (uint32_t code : codes) {
        ConvertedGlyph glyph;
        if (ConvertGlyph(face, code, &glyph, &error)) {
            glyphs.push_back(std::move(glyph));
        } else {
            std::fprintf(stderr, "U+%04X: %s\n", code, error.c_str());
            ++failures;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (failures) return 1;

    const std::vector<uint8_t> file = BuildFile(glyphs);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The stream state is checked after closing, so both write and close failures are caught.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 2;
    }
    std::printf("%s: %zu glyphs, %zu bytes\n", argv[3], glyphs.size(), file.size());
    return 0;
}
