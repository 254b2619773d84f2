// Helpers for the tests of vector fonts, the vector drawer and text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/graphics/PixelTarget.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"

// Pixels in memory (blue, green, red, alpha), counting how often they are locked.
class MemoryPixelTarget final : public PixelTarget {
public:
    MemoryPixelTarget(int width, int height, uint32_t argb = 0)
        : width_(width), height_(height), pixels_(size_t(width) * size_t(height), argb) {}

    bool Lock(LockedPixels* out) override {
        ++locks;
        *out = {reinterpret_cast<uint8_t*>(pixels_.data()), width_, height_, width_ * 4};
        return true;
    }
    void Unlock() override { ++unlocks; }

    uint32_t At(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    uint32_t Alpha(int x, int y) const { return At(x, y) >> 24; }
    uint32_t Red(int x, int y) const { return At(x, y) >> 16 & 0xFF; }
    uint32_t Green(int x, int y) const { return At(x, y) >> 8 & 0xFF; }
    uint32_t Blue(int x, int y) const { return At(x, y) & 0xFF; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Pixels whose alpha (or, with colour, any channel) is not zero.
    int CountInked() const {
        int n = 0;
        for (uint32_t p : pixels_) n += p != 0;
        return n;
    }

    int locks = 0, unlocks = 0;

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};

// An outline command stream written by hand.
class OutlineBuilder {
public:
    OutlineBuilder& Op(uint8_t op) { return Byte(op); }
    OutlineBuilder& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    OutlineBuilder& Point(int x, int y) {
        for (int v : {x, y}) {
            bytes.push_back(uint8_t(uint16_t(v) & 0xFF));
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
        return *this;
    }
    OutlineBuilder& Fill(uint8_t style) { return Op(2).Byte(style); }
    OutlineBuilder& MoveTo(int x, int y) { return Op(4).Point(x, y); }
    OutlineBuilder& LineTo(int x, int y) { return Op(5).Point(x, y); }
    // A closed rectangle in outline units (1/128 of a stored coordinate is one unit).
    OutlineBuilder& Rect(int left, int top, int right, int bottom) {
        return MoveTo(left, top).LineTo(right, top).LineTo(right, bottom).LineTo(left, bottom).LineTo(left, top);
    }
    OutlineBuilder& End() { return Op(8); }

    std::vector<uint8_t> bytes;
};

// A vector-font file image assembled from glyphs given in outline units (stored value / 128).
class FontImageBuilder {
public:
    struct Glyph {
        uint32_t code;
        int xmin, xmax, ymin, ymax, advance;  // units
        std::vector<uint8_t> outline;         // empty: just the end command
    };

    FontImageBuilder& Add(Glyph g) {
        glyphs.push_back(std::move(g));
        return *this;
    }
    // A glyph whose ink is a box of its advance's width from ymin to ymax.
    FontImageBuilder& AddBox(uint32_t code, int advance, int ymin, int ymax) {
        return Add({code, 0, advance, ymin, ymax, advance,
                    OutlineBuilder().Fill(1).Rect(0, ymin * 128, advance * 128, ymax * 128).End().bytes});
    }

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> file = {'M', 'V', 'C', '4', uint8_t(glyphs.size() & 0xFF), uint8_t(glyphs.size() >> 8)};
        file.resize(12, 0);
        uint32_t offset = uint32_t(12 + 18 * glyphs.size());
        const auto put16 = [&file](int v) {
            file.push_back(uint8_t(uint16_t(v) & 0xFF));
            file.push_back(uint8_t(uint16_t(v) >> 8));
        };
        const auto put32 = [&file](uint32_t v) {
            for (int s = 0; s < 32; s += 8) file.push_back(uint8_t(v >> s));
        };
        for (const Glyph& g : glyphs) {
            put32(g.code);
            for (int v : {g.xmin, g.xmax, g.ymin, g.ymax, g.advance}) put16(v * 128);
            put32(offset);
            offset += uint32_t(g.outline.empty() ? 1 : g.outline.size());
        }
        for (const Glyph& g : glyphs) {
            if (g.outline.empty()) file.push_back(8);
            file.insert(file.end(), g.outline.begin(), g.outline.end());
        }
        return file;
    }

    std::vector<Glyph> glyphs;
};

// A font with every printable ASCII character as a box 50 units wide (ink 80 above the baseline
// and 20 below, so ascent + descent is 100): at size 25 each glyph advances 10 pixels.
inline std::vector<uint8_t> MonospacedFontImage() {
    FontImageBuilder font;
    for (uint32_t c = 32; c < 127; ++c) {
        if (c == ' ')
            font.Add({c, 0, 0, 0, 0, 50, {}});
        else
            font.AddBox(c, 50, -80, 20);
    }
    return font.Build();
}

// For the life of the object the font table reads files from `files` (counting reads by name)
// instead of the file system; at its end the fonts and the drawer are freed.
class FontsInMemory {
public:
    FontsInMemory() {
        TFontTable::GetInstance().FreeAll();
        TFontTable::GetInstance().SetFileReader([this](const TString& name, std::vector<uint8_t>* bytes) {
            ++reads[name.CStr()];
            const auto found = files.find(name.CStr());
            if (found == files.end()) return false;
            *bytes = found->second;
            return true;
        });
    }
    ~FontsInMemory() {
        TFontTable::GetInstance().SetFileReader(nullptr);
        TFontTable::GetInstance().FreeAll();
        TNgMiniVecDraw::DestroyInstance();
    }
    FontsInMemory(const FontsInMemory&) = delete;
    FontsInMemory& operator=(const FontsInMemory&) = delete;

    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> reads;
};
