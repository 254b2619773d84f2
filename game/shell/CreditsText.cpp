/*
 * Turns the credits file into three line-aligned mark-up blocks. Parse splits the bytes into
 * lines, cleans each one, and sends its pieces through MarkUp, which trims blanks and swaps
 * brackets for colour tags. Every line adds exactly one line to each block, and PadFront keeps the
 * blocks aligned when lines are put in front.
 */
#include "game/shell/CreditsText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    return piece;
}

int Channel(float value) {
    // A channel that is no number counts as 0.
    const float held = value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
    // The value is truncated, so 0.5 gives 127 and 1.0 gives 255; opaque white becomes "ffffffff".
    return int(held * 255.0f);
}

}  // namespace

TString CreditsText::HeaderColor(const TColor& colour) {
    return TString::Format("%02x%02x%02x%02x", Channel(colour.r), Channel(colour.g), Channel(colour.b),
                           Channel(colour.a));
}

TString CreditsText::MarkUp(std::string_view piece, const TString& headerColor) {
    std::string out;
    for (char c : Trimmed(piece)) {
        // Each bracket is replaced on its own, with no pairing of '[' and ']'.
        if (c == '[') {
            out += "<font color='";
            out += headerColor.CStr();
            out += "'>";
        } else if (c == ']') {
            out += "</font>";
        } else {
            out += c;
        }
    }
    out += '\n';
    return TString(out.data(), unsigned(out.size()));
}

CreditsText CreditsText::Parse(std::string_view bytes, const TString& headerColor) {
    CreditsText credits;
    const TString emptyLine = "\n";
    size_t at = 0;
    while (at < bytes.size()) {
        // find gives npos on a last line with no line feed, and min makes that line run to the
        // end; at then passes the size and stops the loop. So "a\nb" gives two lines and "a\n"
        // gives only one.
        const size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string line(bytes.substr(at, end - at));
        at = end + 1;
        line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line too long is cut; its rest is skipped, not made a line of its own.
        if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
        // Only the first '|' splits the line; later ones stay in the right piece as text.
        const size_t bar = line.find('|');
        const std::string_view text(line);
        if (bar != std::string::npos) {
            credits.left += MarkUp(text.substr(0, bar), headerColor);
            credits.right += MarkUp(text.substr(bar + 1), headerColor);
            credits.full += emptyLine;
        } else {
            credits.left += emptyLine;
            credits.right += emptyLine;
            credits.full += MarkUp(text, headerColor);
        }
        ++credits.lineCount;
    }
    return credits;
}

void CreditsText::PadFront(int count) {
    TString padding;
    for (int i = 0; i < count; ++i) padding += "\n";
    left = padding + left;
    right = padding + right;
    full = padding + full;
    lineCount += count;
}
