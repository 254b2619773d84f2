// Turns one TrueType glyph into the game's vector-font form: its metrics record and its outline
// as a drawing-command stream (see framework/graphics/TVectorFont.h for the file layout).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

struct ConvertedGlyph {
    uint32_t code = 0;
    int xmin = 0, xmax = 0;  // ink box; y grows downwards, so ymin is the top
    int ymin = 0, ymax = 0;
    int advance = 0;
    std::vector<uint8_t> outline;  // ends with the end command
};

// Outline coordinates are stored as 16384 units per em (128 per em once divided by 128).
constexpr double kUnitsPerEm = 16384.0;

// False with the reason in *error for what the game's fonts cannot hold: a missing glyph, cubic
// curves, a value past 16 bits, or overlapping contours (the drawer fills even-odd, TrueType
// non-zero, so the two fillings must agree).
bool ConvertGlyph(FT_Face face, uint32_t code, ConvertedGlyph* out, std::string* error);
