// One loaded vector font ("MVC4" file): a table of glyphs sorted by code point, each with its ink
// box, its advance and its outline as a drawing-command stream (see TNgMiniVecDraw.h).
//
// File layout, little-endian, metrics and coordinates in 1/128 units:
//   0  "MVC4"   4  u16 glyph count N   6  six bytes, unused
//   12 N records of 18 bytes: u32 code, i16 xmin, i16 xmax, i16 ymin (top, negative above the
//      baseline), i16 ymax, i16 advance, u32 offset of the outline from the start of the file
//   then the outlines, each ending with the end command.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/TString.h"

class TVectorFont {
public:
    // A damaged image (wrong magic, a table or outline past the end, codes out of order, an
    // outline without its end) gives an empty font and a log line naming the font.
    TVectorFont(std::vector<uint8_t> image, const TString& name);

    int GetGlyphCount() const { return int(codes_.size()); }
    bool IsEmpty() const { return codes_.empty(); }
    // The glyph index of a code point, or -1.
    int FindGlyph(uint32_t code) const;
    // The code point of a glyph; 0 outside 0 .. count - 1.
    uint32_t GetCode(int index) const { return index >= 0 && size_t(index) < codes_.size() ? codes_[size_t(index)] : 0; }
    // The glyph's command stream; null outside 0 .. count - 1.
    const uint8_t* GetOutline(int index) const;
    // Metrics in font units (the stored value / 128); 0 outside the range.
    float GetAdvance(int index) const;
    float GetXMin(int index) const;
    float GetXMax(int index) const;
    // How much a glyph taller than the line box is shrunk to fit it; 1 outside the range.
    float GetGlyphScale(int index) const;
    float GetAscent() const { return ascent_; }
    float GetDescent() const { return descent_; }
    // The room kept above (top) or below the glyph box: 15 % and 5 % of a line whose glyph box
    // is 80 % of it.
    float GetLinePadding(bool top) const;

    // Bytes of the file image, for the drawer's cache budget and the tests.
    size_t GetDataSize() const { return data_.size(); }

private:
    struct Record {
        int16_t xmin, xmax, ymin, ymax, advance;
        uint32_t offset;
    };
    bool Validate(const TString& name);
    void ComputeMetrics();
    const Record* RecordAt(int index) const;

    std::vector<uint8_t> data_;
    std::vector<uint32_t> codes_;
    std::vector<Record> records_;
    std::vector<float> glyphScale_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
};
