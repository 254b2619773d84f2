/*
 * Each parser passes through ForEachPiece, which cuts the text to a length limit and calls back
 * once for each non-empty piece between commas. The short forms (points, rectangles, four numbers)
 * go through ParseShort and a fixed array. The lists collect every piece.
 */
#include "game/shopfloor/CommaLists.h"

#include <string_view>

namespace {

// Calls take(piece) for each non-empty piece of the first maxLength characters.
template <class Take>
void ForEachPiece(const TString& text, unsigned maxLength, Take take) {
    // The view covers the text up to its first NUL, then at most maxLength characters of it.
    std::string_view rest(text.CStr());
    if (rest.size() > maxLength) rest = rest.substr(0, maxLength);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        if (!piece.empty()) take(piece);
        // A trailing comma leaves rest empty, so "4,5," stops after two pieces.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
}

int PieceToInt(std::string_view piece) {
    // The piece is copied into its own TString, so the number is read from that piece alone.
    return TString(piece.data(), static_cast<unsigned>(piece.size())).ToInt();
}

// The first count numbers of a short text; missing ones are 0.
template <std::size_t count>
std::array<int, count> ParseShort(const TString& text) {
    std::array<int, count> numbers{};
    std::size_t found = 0;
    ForEachPiece(text, kShortListLength, [&](std::string_view piece) {
        // Pieces beyond count are ignored, so "1,2,3" read as a point gives (1,2).
        if (found < count) numbers[found++] = PieceToInt(piece);
    });
    return numbers;
}

}  // namespace

std::vector<int> ParseIntList(const TString& text, unsigned maxLength) {
    std::vector<int> numbers;
    ForEachPiece(text, maxLength, [&](std::string_view piece) { numbers.push_back(PieceToInt(piece)); });
    return numbers;
}

TVec2 ParsePoint(const TString& text) {
    const auto n = ParseShort<2>(text);
    return {static_cast<float>(n[0]), static_cast<float>(n[1])};
}

std::array<float, 4> ParseFourInts(const TString& text) {
    const auto n = ParseShort<4>(text);
    return {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3])};
}

TRect ParseRect(const TString& text) {
    const auto n = ParseShort<4>(text);
    return {n[0], n[1], n[2], n[3]};
}

std::vector<TString> SplitCommaList(const TString& text) {
    std::vector<TString> pieces;
    ForEachPiece(text, kNameListLength, [&](std::string_view piece) {
        pieces.emplace_back(piece.data(), static_cast<unsigned>(piece.size()));
    });
    return pieces;
}
