#pragma once

#include <cstdint>

// The one palette every picture is painted from. Helpers take a Paint, never raw numbers, so no
// picture can drift from the look. No paint is pure white: white is the cursors' colour key, and
// the brightest paint (Snow) is 254.
enum class Paint {
    Ink,      // the one outline colour, and the darkest shade
    Snow,     // figure white
    Chalk,    // warm off-white
    Cream,
    Sand,
    Cocoa,
    Blush,
    Rose,
    Berry,
    Plum,
    Lilac,
    Sky,
    Teal,
    Mint,
    Leaf,
    Butter,
    Gold,
    Apricot,
    Coral,
    Stone,
    Slate,
};

struct PaintColour {
    const char* name;
    std::uint8_t red, green, blue;
};

inline constexpr PaintColour kPalette[] = {
    {"ink", 0x3B, 0x2A, 0x40},   {"snow", 0xFE, 0xFE, 0xFE},    {"chalk", 0xFB, 0xF5, 0xEE},
    {"cream", 0xF6, 0xE7, 0xCF}, {"sand", 0xDE, 0xBE, 0x9A},    {"cocoa", 0x8A, 0x5A, 0x44},
    {"blush", 0xF8, 0xC8, 0xD4}, {"rose", 0xE8, 0x78, 0x9A},    {"berry", 0xB5, 0x3A, 0x6B},
    {"plum", 0x6B, 0x3A, 0x72},  {"lilac", 0xBE, 0xA8, 0xDC},   {"sky", 0x9F, 0xD4, 0xE8},
    {"teal", 0x3E, 0x9A, 0x98},  {"mint", 0xAE, 0xDF, 0xBC},    {"leaf", 0x5E, 0xA0, 0x5A},
    {"butter", 0xF9, 0xE2, 0x86}, {"gold", 0xEE, 0xB2, 0x3E},   {"apricot", 0xF5, 0xAE, 0x7A},
    {"coral", 0xE3, 0x6E, 0x56}, {"stone", 0xB3, 0xAA, 0xB6},   {"slate", 0x6A, 0x62, 0x74},
};

inline constexpr int kPaintCount = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);

inline const PaintColour& Describe(Paint paint) { return kPalette[static_cast<int>(paint)]; }
