/*
 * Parses a vector font's file image once, at construction: Validate checks the header and every
 * glyph record while filling the parallel codes_ and records_ vectors, then ComputeMetrics derives
 * the ascent, the descent and a shrink factor for each glyph from them. The image stays in data_,
 * and outlines are handed out as pointers into it, so they live as long as the font. Every
 * per-glyph accessor checks its index and returns a neutral value (0, null or 1) outside the
 * table, which also covers an empty, rejected font.
 */
#include "framework/graphics/TVectorFont.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/graphics/OutlineStream.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kRecordSize = 18;
// ASCII codes of "W" and "_".
constexpr uint32_t kCodeW = 87;
constexpr uint32_t kCodeUnderscore = 95;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

TVectorFont::TVectorFont(std::vector<uint8_t> image, const TString& name) : data_(std::move(image)) {
    if (!Validate(name)) {
        // Validate can fail partway through, so the entries filled so far are emptied; glyphScale_
        // stays empty and the metrics stay 0.
        codes_.clear();
        records_.clear();
        return;
    }
    ComputeMetrics();
}

bool TVectorFont::Validate(const TString& name) {
    const auto damaged = [&name](const char* why) {
        DebugLog("Font %s is damaged (%s); it draws nothing", name.CStr(), why);
        return false;
    };
    if (data_.size() < kHeaderSize || !std::equal(data_.begin(), data_.begin() + 4, "MVC4"))
        return damaged("not a vector font");
    const size_t count = Read16(&data_[4]);
    // Example: three glyphs end the table at 12 + 18 x 3 = 66 bytes.
    const size_t tableEnd = kHeaderSize + kRecordSize * count;
    if (tableEnd > data_.size()) return damaged("glyph table past the end of the file");
    codes_.reserve(count);
    records_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* r = &data_[kHeaderSize + kRecordSize * i];
        const uint32_t code = Read32(r);
        // Codes must rise strictly, which rejects duplicates and keeps FindGlyph's binary search
        // valid.
        if (!codes_.empty() && code <= codes_.back()) return damaged("codes out of order");
        const Record record{int16_t(Read16(r + 4)), int16_t(Read16(r + 6)), int16_t(Read16(r + 8)),
                            int16_t(Read16(r + 10)), int16_t(Read16(r + 12)), Read32(r + 14)};
        // An outline must start after the table and inside the file; IsComplete then looks only at
        // the bytes left after its start.
        if (record.offset < tableEnd || record.offset >= data_.size()) return damaged("outline outside the file");
        if (!OutlineStream::IsComplete(&data_[record.offset], data_.size() - record.offset))
            return damaged("outline without its end");
        codes_.push_back(code);
        records_.push_back(record);
    }
    return true;
}

void TVectorFont::ComputeMetrics() {
    // The ascent is the height of "W"; a font without one measures its tallest plain glyph.
    const int w = FindGlyph(kCodeW);
    float ascent = 0.0f, descent = 0.0f;
    // Codes are sorted, so the loop stops at the first non-ASCII glyph; the underscore is left out
    // of the descent.
    for (size_t i = 0; i < codes_.size() && codes_[i] < 128; ++i) {
        if (w < 0) ascent = std::max(ascent, -records_[i].ymin / 128.0f);
        if (codes_[i] != kCodeUnderscore) descent = std::max(descent, records_[i].ymax / 128.0f);
    }
    ascent_ = w >= 0 ? -records_[w].ymin / 128.0f : ascent;
    descent_ = descent;

    // Padding example: ascent 10 and descent 2 give a box of 12, so top is 10 + 2.25 and bottom is
    // 2 + 0.75.
    const float top = ascent_ + GetLinePadding(true);
    const float bottom = descent_ + GetLinePadding(false);
    glyphScale_.assign(codes_.size(), 1.0f);
    // A font with no height above or below the baseline leaves its glyphs as they are.
    if (top <= 0.0f || bottom <= 0.0f) return;
    for (size_t i = 0; i < records_.size(); ++i) {
        const float t = (-records_[i].ymin / 128.0f) / top;
        const float b = (records_[i].ymax / 128.0f) / bottom;
        // A glyph reaching 14.7 units above the baseline, with top 12.25, has t = 1.2 and is
        // shrunk by 1 / 1.2, about 0.83.
        if (t > 1.0f || b > 1.0f) glyphScale_[i] = 1.0f / std::max(t, b);
    }
}

float TVectorFont::GetLinePadding(bool top) const {
    const float box = ascent_ + descent_;
    // Reduces to box x 0.1875 above and box x 0.0625 below.
    return box * 0.2f / 0.8f * (top ? 0.15f : 0.05f) / 0.2f;
}

int TVectorFont::FindGlyph(uint32_t code) const {
    const auto it = std::lower_bound(codes_.begin(), codes_.end(), code);
    return it != codes_.end() && *it == code ? int(it - codes_.begin()) : -1;
}

const TVectorFont::Record* TVectorFont::RecordAt(int index) const {
    return index >= 0 && size_t(index) < records_.size() ? &records_[size_t(index)] : nullptr;
}

const uint8_t* TVectorFont::GetOutline(int index) const {
    const Record* r = RecordAt(index);
    return r ? &data_[r->offset] : nullptr;
}

float TVectorFont::GetAdvance(int index) const {
    const Record* r = RecordAt(index);
    return r ? r->advance / 128.0f : 0.0f;
}

float TVectorFont::GetXMin(int index) const {
    const Record* r = RecordAt(index);
    return r ? r->xmin / 128.0f : 0.0f;
}

float TVectorFont::GetXMax(int index) const {
    const Record* r = RecordAt(index);
    return r ? r->xmax / 128.0f : 0.0f;
}

float TVectorFont::GetGlyphScale(int index) const {
    return index >= 0 && size_t(index) < glyphScale_.size() ? glyphScale_[size_t(index)] : 1.0f;
}
