// The comma-separated texts of the game's data files: points, colours, rectangles, number lists
// and name lists. Every number is read as atoi reads it (leading blanks, a sign, digits; anything
// after them ends the number; no digits read as 0), saturating at the int range. Empty pieces are
// skipped, so "3,,4" holds the two numbers 3 and 4.
#pragma once

#include <array>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

// Points, colours and rectangles are short: longer texts are cut at this many characters.
constexpr unsigned kShortListLength = 31;
// Spawn sequences and intervals in the shop files.
constexpr unsigned kNumberListLength = 127;
constexpr unsigned kNameListLength = 1023;

// The numbers of the first maxLength characters of text, in order.
std::vector<int> ParseIntList(const TString& text, unsigned maxLength = kNumberListLength);

// "x,y"; a missing number reads as 0.
TVec2 ParsePoint(const TString& text);
// Four numbers as floats, unscaled (tint colours keep their 0..255 values).
std::array<float, 4> ParseFourInts(const TString& text);
// "left,top,right,bottom".
TRect ParseRect(const TString& text);

// The non-empty pieces between commas, in order.
std::vector<TString> SplitCommaList(const TString& text);
