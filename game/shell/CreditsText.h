// The credits file made into three blocks of text mark-up: a left column, a right column and a
// full-width block, line for line. A line with a '|' is a two-column entry (left before the first
// '|', right after it, an empty full-width line); any other line is a heading across the width
// (an empty line in both columns). Blanks and tabs around each piece go; "[" and "]" colour what
// they enclose in the header colour.
#pragma once

#include <string_view>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"

struct CreditsText {
    // A line is at most this long; the rest of a longer one is skipped.
    static constexpr size_t kMaxLineLength = 1023;

    TString left;
    TString right;
    TString full;
    int lineCount = 0;

    // The header colour as the mark-up's eight hex digits: red, green, blue and alpha, each
    // channel (held to 0..1) times 255, truncated.
    static TString HeaderColor(const TColor& colour);
    // The file's bytes read as text: a line ends at a line feed, a carriage return before it is
    // part of the line end, NUL bytes are dropped.
    static CreditsText Parse(std::string_view bytes, const TString& headerColor);
    // One piece as mark-up, ending in a line break.
    static TString MarkUp(std::string_view piece, const TString& headerColor);

    // Puts `count` empty lines before each block.
    void PadFront(int count);
};
