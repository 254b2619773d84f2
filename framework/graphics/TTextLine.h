// A laid-out line of marked-up text and the styled runs it is made of.
#pragma once

#include <vector>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"

class TVectorFont;

// One glyph of a run and where its origin lies, in quarter pixels from the line's start.
struct TTextGlyph {
    int index = -1;
    float pen = 0.0f;
};

struct TTextRun {
    TVectorFont* font = nullptr;
    // The font the style asked for, while the run draws in the fallback font instead.
    TVectorFont* requestedFont = nullptr;
    float scale = 0.0f;  // font units to quarter pixels
    int size = 0;        // pixels
    int baseline = 0;    // quarter pixels
    TColor color;
    bool bold = false, italic = false, underline = false, cursor = false;
    int first = 0, last = -2;  // byte indexes in the text; last is -2 while the run is open
    int xStart = 0, xEnd = 0;  // pixels from the line's start
    TString link;
    TColor linkColor;
    float outlineSize = 0.0f;
    TColor outlineColor;
    int tab = 0;  // pen set by a "tab" tag, quarter pixels (0 = none)

    int characters = 0;
    bool alignmentChange = false;
    std::vector<TTextGlyph> glyphs;

    // Counts towards its line's height and baseline.
    bool HasContent() const { return characters > 0 || cursor || alignmentChange; }
};

struct TTextLine {
    int height = 0;       // pixels
    int baseline = 0;     // quarter pixels
    int x = 0;            // pixels, where the line starts
    float xOffset = 0.0f; // pixels, added to x when drawing
    std::vector<TTextRun> runs;
};
