/*
 * Reads one tag of marked-up text and applies it to the parser's style state: the stacks of fonts
 * and alignments, the bold, italic and underline flags, the link and its colour, and the outline.
 * ParseTag copies the tag into a fixed buffer in a compact form, matches its name by prefix
 * against kTags, and reads attributes from that copy. A caller steps through text, calls ParseTag
 * at each less-than sign, and then reads Font(), Alignment() and the public fields for what
 * follows. The returned Result gives the bytes to skip and the numbers of "br" and "tab". Reset
 * returns all state but the base font to its defaults.
 */
#include "framework/graphics/TTextMarkupParser.h"

#include <climits>
#include <cstring>

namespace {

using Tag = TTextMarkupParser::Tag;

// Tested in this order; a tag is the first whose word its name begins with.
constexpr struct {
    const char* word;
    Tag tag;
} kTags[] = {
    {"br", Tag::Br},         {"/p", Tag::EndP},         {"a", Tag::A},           {"/a", Tag::EndA},
    {"b", Tag::B},           {"/b", Tag::EndB},         {"i", Tag::I},           {"/i", Tag::EndI},
    {"u", Tag::U},           {"/u", Tag::EndU},         {"cursor", Tag::Cursor}, {"center", Tag::Center},
    {"/center", Tag::EndCenter}, {"left", Tag::Left},   {"/left", Tag::EndLeft}, {"right", Tag::Right},
    {"/right", Tag::EndRight},   {"font", Tag::Font},   {"/font", Tag::EndFont}, {"outline", Tag::Outline},
    {"/outline", Tag::EndOutline}, {"tab", Tag::Tab},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The copied tag, NUL-terminated.
struct TagText {
    // One byte more than kTagBuffer, and never written past kTagBuffer, so the copy always ends in
    // NUL however long the tag is.
    char chars[TTextMarkupParser::kTagBuffer + 1] = {};

    // The value of an attribute: the text between the quotes that follow its name; absent when
    // the name or either quote is missing.
    bool Attribute(const char* name, const char** value, size_t* length) const {
        // Finds the first place the name occurs anywhere in the copy. It need not stand alone:
        // "size" is found inside "fontsize".
        const char* at = std::strstr(chars, name);
        if (!at) return false;
        // Looks for a double quote first, and for a single quote only when no double quote
        // follows.
        const auto nextQuote = [](const char* from) -> const char* {
            const char* q = std::strchr(from, '"');
            return q ? q : std::strchr(from, '\'');
        };
        const char* open = nextQuote(at + std::strlen(name));
        if (!open) return false;
        const char* close = nextQuote(open + 1);
        if (!close) return false;
        *value = open + 1;
        *length = size_t(close - open - 1);
        return true;
    }
};

}  // namespace

void TTextMarkupParser::Reset() {
    fontDepth_ = 0;
    alignDepth_ = 0;
    // Depth 0 holds -1, "not set by mark-up", so Alignment() reports that until an alignment tag
    // is pushed. The base font, fonts_[0], is left as BaseFont() set it.
    alignments_[0] = -1;
    bold = italic = underline = false;
    link = TString();
    color = TColor();
    outlineSize = 0.0f;
    outlineColor = TColor();
}

int TTextMarkupParser::ParseDecimal(const char* value, size_t length) {
    size_t i = 0;
    bool negative = false;
    if (i < length && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long v = 0;
    for (; i < length && value[i] >= '0' && value[i] <= '9'; ++i) {
        v = v * 10 + (value[i] - '0');
        // Stops growing at INT_MAX + 1, so "-2147483648" negates to exactly INT_MIN while larger
        // positives clamp to INT_MAX below. Reading ends at the first non-digit: "12px" gives 12,
        // and an empty value gives 0.
        if (v > INT_MAX) v = INT_MAX + 1LL;
    }
    if (negative) v = -v;
    return int(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

TColor TTextMarkupParser::ParseColor(const char* value, size_t length, bool honourAlpha) {
    // Only a length of exactly 8 reads the four bytes, high to low, as red, green, blue and alpha.
    // Any other length uses the low 24 bits with alpha 1. Example: "#FF8000" gives v = 0xFF8000,
    // which is red 1, green 128/255, blue 0.
    const bool withAlpha = honourAlpha && length == 8;
    size_t i = length > 0 && value[0] == '#' ? 1 : 0;
    uint32_t v = 0;
    // Stops at the first non-hex character. Each digit shifts the earlier ones up, so only the
    // last eight digits read stay in v.
    for (int d; i < length && (d = HexDigit(value[i])) >= 0; ++i) v = v << 4 | uint32_t(d);
    if (withAlpha) return TColor((v >> 24) / 255.0f, (v >> 16 & 0xFF) / 255.0f, (v >> 8 & 0xFF) / 255.0f, (v & 0xFF) / 255.0f);
    return TColor((v >> 16 & 0xFF) / 255.0f, (v >> 8 & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1.0f);
}

TTextMarkupParser::Result TTextMarkupParser::ParseTag(const char* text, size_t length, size_t index) {
    Result result;
    TagText tag;
    tag.chars[0] = '<';
    size_t stored = 1;
    bool quoted = false, keepCase = false;
    // Copies the tag with blanks outside quotes dropped and letters lowercased, except from an '='
    // up to the next blank. For example, "<Font Size='20'>" is stored as "<fontsize='20'>".
    size_t end = index + 1;
    for (;; ++end) {
        // Result is still tag None with length 0, so the caller treats the less-than sign as text.
        if (end >= length) return result;  // no closing sign: an ordinary character
        const char c = text[end];
        if (c == '>') {
            // A tag longer than the buffer is cut short in the copy, but its length below still
            // covers it all.
            if (stored < kTagBuffer) tag.chars[stored++] = '>';
            break;
        }
        if (c == '"' || c == '\'') quoted = !quoted;
        if (IsBlank(c)) {
            keepCase = false;
            if (!quoted) continue;
        }
        if (c == '=') keepCase = true;
        if (stored < kTagBuffer) tag.chars[stored++] = keepCase ? c : Lower(c);
    }
    // From the less-than sign through the greater-than sign. For example, "<b>" at index 0 ends at
    // 2, giving a length of 3.
    result.length = end + 1 - index;
    result.tag = Tag::Unknown;
    const char* name = tag.chars + 1;
    for (const auto& known : kTags) {
        // Prefix match in kTags order, so "br" is tested before "b", and any name that begins "b"
        // but not "br" counts as "b".
        if (std::strncmp(name, known.word, std::strlen(known.word)) == 0) {
            result.tag = known.tag;
            break;
        }
    }

    const char* value = nullptr;
    size_t valueLength = 0;
    const auto attribute = [&](const char* attributeName) { return tag.Attribute(attributeName, &value, &valueLength); };
    switch (result.tag) {
        case Tag::Br:
            if (attribute("pad")) result.pad = ParseDecimal(value, valueLength);
            break;
        case Tag::A:
            // The link changes only when an id is given. The colour always changes, falling back
            // to the current font's colour.
            if (attribute("id")) link = TString(value, unsigned(valueLength));
            color = attribute("color") ? ParseColor(value, valueLength, false) : Font().color;
            break;
        case Tag::EndA:
            link = TString();
            color = Font().color;
            break;
        case Tag::B: bold = true; break;
        case Tag::EndB: bold = false; break;
        case Tag::I: italic = true; break;
        case Tag::EndI: italic = false; break;
        case Tag::U: underline = true; break;
        case Tag::EndU: underline = false; break;
        case Tag::Center:
        case Tag::Left:
        case Tag::Right:
            // Pushes past the stack's top are ignored, as the font stack ignores them.
            if (alignDepth_ + 1 < kStackSize) {
                ++alignDepth_;
                alignments_[size_t(alignDepth_)] = result.tag == Tag::Center ? 1 : result.tag == Tag::Left ? 0 : 2;
            }
            break;
        case Tag::EndCenter:
        case Tag::EndLeft:
        case Tag::EndRight:
            // Pops one level whatever kind of alignment tag closes it. Depth never drops below the
            // unset entry at 0.
            if (alignDepth_ > 0) --alignDepth_;
            break;
        case Tag::Font:
            if (fontDepth_ + 1 < kStackSize) {
                // Starts from the current top font, so attributes left out are inherited from it.
                TFontState state = Font();
                if (attribute("size")) state.size = ParseDecimal(value, valueLength);
                if (attribute("color")) state.color = ParseColor(value, valueLength, true);
                if (attribute("face")) state.face = TString(value, unsigned(valueLength));
                fonts_[size_t(++fontDepth_)] = state;
            }
            break;
        case Tag::EndFont:
            if (fontDepth_ > 0) --fontDepth_;
            break;
        case Tag::Outline:
            if (attribute("color")) outlineColor = ParseColor(value, valueLength, false);
            // Without a size attribute, the outline is 2.
            outlineSize = attribute("size") ? float(ParseDecimal(value, valueLength)) : 2.0f;
            break;
        case Tag::EndOutline:
            outlineSize = 0.0f;
            outlineColor = TColor();
            break;
        case Tag::Tab:
            if (attribute("pos")) result.pos = ParseDecimal(value, valueLength);
            break;
        default: break;
    }
    return result;
}
