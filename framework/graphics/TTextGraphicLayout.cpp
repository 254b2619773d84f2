// Breaking marked-up text into lines of styled runs. Pens are kept in quarter pixels.
#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TVectorFont.h"

namespace {

// Looked up once per layout and used for characters that the run's own font lacks.
const TString kFallbackFont("fonts/default.mvec");

// Float to int for positions: truncated, never past the ends of int.
int ToInt(float v) {
    // Clamps like Truncated in TTextGraphic.cpp: NaN gives 0, and the upper limit is the largest
    // float below 2^31.
    if (!(v == v)) return 0;
    return int(std::clamp(v, float(INT_MIN), 2147483520.0f));
}

// std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(float v) { return ToInt(std::round(v)); }

// One character of UTF-8: a byte below 0xC0 stands for itself, and so does the first byte of a
// sequence cut short by the end of the text or by a byte that does not continue it.
uint32_t DecodeUtf8(const char* text, size_t length, size_t index, size_t* bytes) {
    const uint8_t lead = uint8_t(text[index]);
    *bytes = 1;
    // A lead byte of 0xF0 to 0xF7 takes 3 continuation bytes, 0xE0 to 0xEF takes 2 and 0xC0 to
    // 0xDF takes 1. Bytes from 0xF8 up stand for themselves.
    const size_t extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xC0 && lead < 0xE0 ? 1 : 0;
    // The sequence's last byte must lie before length.
    if (extra == 0 || index + extra >= length) return lead;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For C3 A9 this gives 0x03, then
    // (0x03 << 6) | 0x29 = 0xE9.
    uint32_t code = lead & (0x3Fu >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        const uint8_t next = uint8_t(text[index + i]);
        // On a bad continuation byte, bytes stays 1, so the next byte is decoded on its own.
        if ((next & 0xC0) != 0x80) return lead;
        code = code << 6 | (next & 0x3F);
    }
    *bytes = extra + 1;
    return code;
}

}  // namespace

// Lays out one text; lives for one call of TTextGraphic::Layout.
class TextLayout {
public:
    // Holds the graphic's parser and a pointer into its text, so it must not outlive the text that
    // Run lays out.
    explicit TextLayout(TTextGraphic& graphic)
        : g_(graphic),
          parser_(*graphic.parser_),
          table_(TFontTable::GetInstance()),
          text_(graphic.text_.CStr()),
          length_(graphic.text_.Length()) {}

    void Run();

private:
    // Where the line may be broken: its last blank, with what is needed to return there.
    struct BreakPoint {
        // Stays valid only for the line being built, and is cleared by BuildLine.
        bool valid = false;
        size_t blank = 0;
        float pen = 0, pending = 0;
        size_t runCount = 0;  // runs closed before the blank's run
        size_t glyphs = 0;    // glyphs of the blank's run before it
        int characters = 0;
        bool lineItalic = false, firstGlyphPlaced = false;
        float firstOutline = 0, lastOutline = 0;
        int lineCharacters = 0;
        // Set only by HandleTag; without it, BreakAtBlank leaves the parser as it is.
        bool parserSaved = false;  // a tag followed the blank, so the parser's state was kept
        TTextMarkupParser parser;
    };

    void BuildLine();
    void OpenRun(size_t index, TVectorFont* font, TVectorFont* requested);
    void CloseRun(int last);
    void EndLine();
    bool HandleTag();
    void HandleCharacter();
    void BreakAtBlank();
    TVectorFont* FontFor(const TFontState& state) {
        return table_.GetFont(state.face.IsEmpty() ? TString("__DEFAULT") : state.face);
    }
    static bool Usable(const TVectorFont* font) { return font && !font->IsEmpty(); }

    TTextGraphic& g_;
    TTextMarkupParser& parser_;
    TFontTable& table_;
    const char* text_;
    size_t length_;
    // Byte offset into text_ of the next thing to read.
    size_t index_ = 0;
    TVectorFont* fallback_ = nullptr;
    // A value of -1 means the flags decide the alignment; an alignment tag sets it for the lines
    // that follow.
    int alignment_ = -1;
    bool reportedMissingFont_ = false;

    // The line being built.
    std::shared_ptr<TTextLine> line_;
    TTextRun run_;
    bool runOpen_ = false;
    bool lineEnded_ = false;
    // Pen position in quarter pixels. pending_ is a negative correction for ink past the advance,
    // applied before the next glyph.
    float pen_ = 0, pending_ = 0;
    bool lineItalic_ = false, firstGlyphPlaced_ = false;
    float firstOutline_ = 0, lastOutline_ = 0;
    // Extra line height added by br tags on this line.
    int pad_ = 0;
    bool alignmentTag_ = false;
    // Pen position (in quarter pixels) of the last tab stop, handed to the next run opened and
    // then cleared.
    int tab_ = 0;
    int lineCharacters_ = 0;
    BreakPoint break_;
};

void TextLayout::Run() {
    // Everything built earlier is discarded, and the parser starts again from the graphic's font,
    // size and colour.
    g_.lines_.clear();
    parser_.Reset();
    parser_.BaseFont() = {g_.font_, g_.size_, g_.color_};
    // INT_MAX lets the first line's left edge replace it; with no lines it is set to 0 below.
    g_.minLeft_ = INT_MAX;
    g_.maxRight_ = 0;
    g_.totalHeight_ = 0;
    fallback_ = table_.GetFont(kFallbackFont);
    while (index_ < length_) BuildLine();
    if (g_.lines_.empty()) g_.minLeft_ = 0;
    // Centre is tested before bottom, so when both flags are set the text is centred. With height
    // 100 and a total of 60, the origin is 50 and the offset -30, so the text starts at 20.
    if (g_.flags_ & TTextGraphic::kVAlignCenter) {
        g_.verticalOrigin_ = g_.height_ / 2;
        g_.verticalOffset_ = -float(g_.totalHeight_) * 0.5f;
    } else if (g_.flags_ & TTextGraphic::kVAlignBottom) {
        g_.verticalOrigin_ = g_.height_;
        g_.verticalOffset_ = -float(g_.totalHeight_);
    } else {
        g_.verticalOrigin_ = 0;
        g_.verticalOffset_ = 0.0f;
    }
}

void TextLayout::BuildLine() {
    // Resets all per-line state. A run is opened on demand before each tag or character and takes
    // the parser's current styles.
    line_ = std::make_shared<TTextLine>();
    runOpen_ = lineEnded_ = false;
    pen_ = pending_ = 0;
    lineItalic_ = firstGlyphPlaced_ = false;
    firstOutline_ = lastOutline_ = 0;
    pad_ = 0;
    alignmentTag_ = false;
    lineCharacters_ = 0;
    break_.valid = false;
    while (!lineEnded_ && index_ < length_) {
        if (!runOpen_) OpenRun(index_, nullptr, nullptr);
        // A '<' that does not parse as a tag is laid out as an ordinary character.
        if (text_[index_] == '<' && HandleTag()) continue;
        HandleCharacter();
    }
    EndLine();
}

void TextLayout::OpenRun(size_t index, TVectorFont* font, TVectorFont* requested) {
    const TFontState& state = parser_.Font();
    run_ = TTextRun();
    // A given font overrides the style's font (used for fallback runs), and `requested` records
    // the font the style asked for.
    run_.font = font ? font : FontFor(state);
    run_.requestedFont = requested;
    run_.size = state.size;
    run_.color = state.color;
    run_.bold = parser_.bold;
    run_.italic = parser_.italic;
    run_.underline = parser_.underline;
    run_.link = parser_.link;
    run_.linkColor = parser_.color;
    run_.outlineSize = parser_.outlineSize;
    run_.outlineColor = parser_.outlineColor;
    if (run_.font) {
        // A run's glyph box (ascent + descent) is 80 % of its size; a font with no height gets none.
        const float box = run_.font->GetAscent() + run_.font->GetDescent();
        // At size 16 with an ascent plus descent of 1000 units, the scale is 16 x 0.8 x 4 / 1000 =
        // 0.0512, so the 1000-unit box is 51.2 quarter pixels, or 12.8 pixels, which is 80 % of
        // 16.
        run_.scale = box > 0 ? float(run_.size) * 0.8f * 4.0f / box : 0.0f;
        // Quarter pixels from the run's top down to its baseline.
        run_.baseline = ToInt((run_.font->GetLinePadding(true) + run_.font->GetAscent()) * run_.scale);
    }
    run_.first = int(std::min<size_t>(index, INT_MAX));
    // The character index is clamped into int, and last stays at -2 until CloseRun sets it.
    run_.last = -2;
    run_.xStart = ToInt(pen_ / 4.0f);
    run_.tab = tab_;
    tab_ = 0;
    // When italic changes, the pen moves on by a third of the ascent (leaving italic) or of the
    // descent (entering it).
    if (run_.italic != lineItalic_ && run_.font) {
        pen_ += run_.scale / 3.0f * (lineItalic_ ? run_.font->GetAscent() : run_.font->GetDescent());
        lineItalic_ = run_.italic;
    }
    runOpen_ = true;
}

void TextLayout::CloseRun(int last) {
    if (!runOpen_) return;
    run_.last = last;
    run_.xEnd = ToInt(pen_ / 4.0f);
    // An empty run is still stored, but with size and baseline zeroed.
    if (!run_.HasContent()) run_.size = run_.baseline = 0;
    line_->runs.push_back(std::move(run_));
    run_ = TTextRun();
    runOpen_ = false;
}

bool TextLayout::HandleTag() {
    // Breaking at an earlier blank must undo what tags since then did to the styles.
    if (break_.valid && !break_.parserSaved) {
        break_.parser = parser_;
        break_.parserSaved = true;
    }
    const TTextMarkupParser::Result tag = parser_.ParseTag(text_, length_, index_);
    if (tag.tag == TTextMarkupParser::Tag::None) return false;
    using Tag = TTextMarkupParser::Tag;
    // The cursor and alignment marks go on the run that this tag closes.
    if (tag.tag == Tag::Cursor) run_.cursor = true;
    const bool alignment = TTextMarkupParser::IsAlignment(tag.tag);
    if (alignment) run_.alignmentChange = alignmentTag_ = true;
    CloseRun(int(index_) - 1);
    index_ += tag.length;
    if (tag.tag == Tag::Tab) {
        // Tab positions are in pixels, and the pen jumps to that position.
        pen_ = float(tag.pos) * 4.0f;
        tab_ = ToInt(pen_);
    }
    // Pads from several br tags add up; the sum is taken in long long and then clamped to int.
    if (tag.tag == Tag::Br) pad_ = int(std::clamp<long long>(1LL * pad_ + tag.pad, INT_MIN, INT_MAX));
    if (tag.tag == Tag::Br || tag.tag == Tag::EndP || alignment) lineEnded_ = true;
    return true;
}

void TextLayout::HandleCharacter() {
    const size_t at = index_;
    size_t bytes = 1;
    uint32_t code = 0;
    bool literal = false;
    // A backslash makes the next character literal, and the bytes count includes the backslash. A
    // backslash at the very end is read as itself.
    if (text_[at] == '\\' && at + 1 < length_) {
        code = DecodeUtf8(text_, length_, at + 1, &bytes);
        ++bytes;
        literal = true;
    } else {
        code = DecodeUtf8(text_, length_, at, &bytes);
    }
    // A newline is counted as a run character but gets no glyph; it closes the run and ends the
    // line.
    if (!literal && code == '\n') {
        ++run_.characters;
        CloseRun(int(at));
        index_ = at + 1;
        lineEnded_ = true;
        return;
    }
    if (!literal && code == ' ') {
        // The snapshot is taken before the blank's glyph is placed, so a break here drops the
        // blank from both lines.
        break_.valid = true;
        break_.blank = at;
        break_.pen = pen_;
        break_.pending = pending_;
        break_.runCount = line_->runs.size();
        break_.glyphs = run_.glyphs.size();
        break_.characters = run_.characters;
        break_.lineItalic = lineItalic_;
        break_.firstGlyphPlaced = firstGlyphPlaced_;
        break_.firstOutline = firstOutline_;
        break_.lastOutline = lastOutline_;
        break_.lineCharacters = lineCharacters_;
        break_.parserSaved = false;
    }

    // Reports a missing font once per layout.
    if (!Usable(run_.requestedFont ? run_.requestedFont : run_.font) && !reportedMissingFont_) {
        DebugLog("ERROR: FONT missing in text when attempting to render string %s.", g_.text_.CStr());
        reportedMissingFont_ = true;
    }
    int glyph = Usable(run_.font) ? run_.font->FindGlyph(code) : -1;
    // If the run's font lacks the character and the fallback font has it, a fallback run is opened
    // that remembers the font it replaced. Inside a fallback run, a character that the remembered
    // font has switches back to that font.
    if (glyph < 0 && run_.font != fallback_ && !run_.requestedFont && fallback_ && fallback_->FindGlyph(code) >= 0) {
        TVectorFont* requested = run_.font;
        CloseRun(int(at) - 1);
        OpenRun(at, fallback_, requested);
        glyph = fallback_->FindGlyph(code);
    } else if (run_.requestedFont && Usable(run_.requestedFont) && run_.requestedFont->FindGlyph(code) >= 0) {
        TVectorFont* requested = run_.requestedFont;
        CloseRun(int(at) - 1);
        OpenRun(at, requested, nullptr);
        glyph = requested->FindGlyph(code);
    }
    // Saved so the character can be taken back if it overflows the line.
    const float penBefore = pen_, pendingBefore = pending_, lastOutlineBefore = lastOutline_;
    const bool firstBefore = firstGlyphPlaced_;
    const float firstOutlineBefore = firstOutline_;
    if (glyph >= 0) {
        TVectorFont& font = *run_.font;
        pen_ += pending_;
        pending_ = 0;
        if (!firstGlyphPlaced_) {
            // A one-pixel margin before the ink of the line's first glyph.
            pen_ += 4.0f - font.GetXMin(glyph) * run_.scale;
            firstGlyphPlaced_ = true;
            firstOutline_ = run_.outlineSize;
        }
        run_.glyphs.push_back({glyph, pen_});
        const float advance = font.GetAdvance(glyph), inkEnd = font.GetXMax(glyph);
        if (advance < inkEnd) {
            // Ink past the advance is kept clear of this line's end; the next glyph takes it back.
            pen_ += inkEnd * run_.scale;
            pending_ = (advance - inkEnd) * run_.scale;
        } else {
            pen_ += advance * run_.scale;
        }
        lastOutline_ = run_.outlineSize;
    }
    ++run_.characters;
    index_ = at + bytes;

    const float firstOutline = firstGlyphPlaced_ ? firstOutline_ : run_.outlineSize;
    // Adds both outlines and one pixel, in quarters. For a width of 100 the limit is 400; with no
    // outlines, the line overflows once the pen rounds past 396.
    const float reach = pen_ + (firstOutline + 1.0f + run_.outlineSize) * 4.0f;
    if (!(RoundToInt(reach) > ToInt(float(g_.width_) * 4.0f))) {
        ++lineCharacters_;
        return;
    }
    // Breaking at the last blank is preferred to breaking inside a word.
    if (break_.valid) {
        BreakAtBlank();
        return;
    }
    // A line keeps at least its first character; the legacy wrap keeps the overflowing one too.
    if (lineCharacters_ > 0 && !TPlatform::IsLegacyLineWrap()) {
        // The overflowing character is taken back, and index_ returns to it so that the next line
        // starts with it.
        if (glyph >= 0 && !run_.glyphs.empty()) run_.glyphs.pop_back();
        --run_.characters;
        pen_ = penBefore;
        pending_ = pendingBefore;
        lastOutline_ = lastOutlineBefore;
        firstGlyphPlaced_ = firstBefore;
        firstOutline_ = firstOutlineBefore;
        index_ = at;
        CloseRun(int(at) - 1);
    } else {
        // The first character of a line is always kept, and in legacy wrap the overflowing one is
        // kept too, so the line ends after it.
        ++lineCharacters_;
        CloseRun(int(index_) - 1);
    }
    lineEnded_ = true;
}

void TextLayout::BreakAtBlank() {
    const BreakPoint& b = break_;
    // Brings back the styles as they were at the blank.
    if (b.parserSaved) parser_ = b.parser;
    if (line_->runs.size() > b.runCount) {
        // The blank's run was closed since: take it back and drop every run after it.
        run_ = std::move(line_->runs[b.runCount]);
        line_->runs.resize(b.runCount);
        // These flags came from the tag that closed the run; that tag lies after the blank and is
        // read again on the next line.
        run_.cursor = run_.alignmentChange = false;
        runOpen_ = true;
    }
    // Drops the blank's glyph and every glyph after it.
    run_.glyphs.resize(std::min(run_.glyphs.size(), b.glyphs));
    run_.characters = b.characters;
    pen_ = b.pen;
    pending_ = b.pending;
    lineItalic_ = b.lineItalic;
    firstGlyphPlaced_ = b.firstGlyphPlaced;
    firstOutline_ = b.firstOutline;
    lastOutline_ = b.lastOutline;
    lineCharacters_ = b.lineCharacters;
    tab_ = 0;
    CloseRun(int(b.blank) - 1);
    // Resumes just past the blank, so the blank belongs to neither line.
    index_ = b.blank + 1;
    lineEnded_ = true;
}

void TextLayout::EndLine() {
    CloseRun(int(std::min<size_t>(index_, INT_MAX)) - 1);
    TTextLine& line = *line_;
    // Line height is the largest size among runs with content, plus the br pad; the baseline is
    // the largest run baseline.
    int height = 0, baseline = 0;
    float lastOutline = lastOutline_;
    for (const TTextRun& run : line.runs) {
        if (!run.HasContent()) continue;
        height = std::max(height, run.size);
        baseline = std::max(baseline, run.baseline);
    }
    line.height = int(std::clamp<long long>(1LL * height + pad_, INT_MIN, INT_MAX));
    line.baseline = baseline;
    // The line's width in pixels, from the pen rounded to whole quarter pixels.
    const float width = float(RoundToInt(pen_)) / 4.0f;
    const uint32_t flags = g_.flags_;
    // An alignment from an earlier tag beats the flags, and centre is checked before right.
    const int align = alignment_ >= 0 ? alignment_
                      : (flags & TTextGraphic::kHAlignCenter) ? 1
                      : (flags & TTextGraphic::kHAlignRight)  ? 2
                                                              : 0;
    if (align == 1) {
        line.x = g_.width_ / 2;
        line.xOffset = -width / 2.0f;
    } else if (align == 2) {
        // Right-aligned lines end one pixel plus the last glyph's outline before the right edge.
        line.x = ToInt(float(g_.width_) - lastOutline - 1.0f);
        line.xOffset = -width;
    } else {
        // Left-aligned lines start after the first glyph's outline.
        line.x = ToInt(firstOutline_);
        line.xOffset = 0.0f;
    }
    // An alignment tag rules from the next line on.
    if (alignmentTag_) alignment_ = parser_.Alignment();
    // The graphic's extents grow with each placed line, and the total height is clamped as a long
    // long sum.
    g_.minLeft_ = std::min(g_.minLeft_, ToInt(float(line.x) + line.xOffset));
    g_.maxRight_ = std::max(g_.maxRight_, ToInt(float(line.x) + line.xOffset + width));
    g_.totalHeight_ = int(std::clamp<long long>(1LL * g_.totalHeight_ + line.height, INT_MIN, INT_MAX));
    g_.lines_.push_back(std::move(line_));
}

void TTextGraphic::Layout() {
    // A fresh TextLayout is built for each layout, and the revision changes after every layout.
    TextLayout(*this).Run();
    ++revision_;
}
