// The tag language of marked-up text: a tag is "<name attribute='value' ...>"; the parser keeps
// the styles the tags set (a stack of fonts, bold, italic, underline, a stack of alignments, the
// link, the colour of links and the outline).
//
// Tags: br (attribute pad), /p, a (id, color), /a, b, /b, i, /i, u, /u, cursor, center, /center,
// left, /left, right, /right, font (size, color, face), /font, outline (color, size), /outline,
// tab (pos). A name is matched by its beginning in that order, so "big" counts as "b".
#pragma once

#include <array>
#include <cstddef>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"

struct TFontState {
    TString face;
    int size = 16;
    TColor color;
};

class TTextMarkupParser {
public:
    static constexpr int kStackSize = 32;
    static constexpr size_t kTagBuffer = 128;

    enum class Tag {
        None,  // no tag here: the less-than sign is an ordinary character
        Unknown,
        Br,
        EndP,
        A,
        EndA,
        B,
        EndB,
        I,
        EndI,
        U,
        EndU,
        Cursor,
        Center,
        EndCenter,
        Left,
        EndLeft,
        Right,
        EndRight,
        Font,
        EndFont,
        Outline,
        EndOutline,
        Tab,
    };

    struct Result {
        Tag tag = Tag::None;
        size_t length = 0;  // bytes from the less-than sign past the greater-than sign
        int pad = 0;        // "br"
        int pos = 0;        // "tab"
    };

    TTextMarkupParser() { Reset(); }

    void Reset();
    // Reads the tag at text[index] (a less-than sign) and applies it.
    Result ParseTag(const char* text, size_t length, size_t index);

    TFontState& BaseFont() { return fonts_[0]; }
    const TFontState& Font() const { return fonts_[size_t(fontDepth_)]; }
    int GetFontDepth() const { return fontDepth_; }
    // The alignment on top of the stack: 0 left, 1 centre, 2 right, -1 not set by mark-up.
    int Alignment() const { return alignments_[size_t(alignDepth_)]; }
    static bool IsAlignment(Tag tag) { return tag >= Tag::Center && tag <= Tag::EndRight; }

    bool bold = false, italic = false, underline = false;
    TString link;
    TColor color;
    float outlineSize = 0.0f;
    TColor outlineColor;

    // Colours as tags write them, with or without '#': RRGGBB, or RRGGBBAA when the value is
    // exactly 8 characters long (a '#' counted) and alpha is honoured.
    static TColor ParseColor(const char* value, size_t length, bool honourAlpha);
    // Decimal, saturating at the ends of int.
    static int ParseDecimal(const char* value, size_t length);

private:
    std::array<TFontState, kStackSize> fonts_;
    int fontDepth_ = 0;
    std::array<int, kStackSize> alignments_{};
    int alignDepth_ = 0;
};
