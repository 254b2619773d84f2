// Helpers for the tests of vector fonts, the vector drawer and text.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/PixelTarget.h"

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
