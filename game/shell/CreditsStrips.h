// One block of the credits' text drawn once into textures, so that a frame of the scroll draws a
// few pictures instead of every glyph's spans. A texture side is limited, so a long text lies in
// several "strips" of at most maxSide rows, one under the other; only the rows that carry ink
// (with a line's height of room around them, for smoothed edges, slants and outlines) are kept.
// The text is drawn with its first line at the top, composed over clear pixels: a strip drawn
// over any background shows what the text drawn straight onto it shows.
#pragma once

#include <memory>
#include <vector>

#include "framework/graphics/TTextPicture.h"

class TTextGraphic;

class CreditsStrips {
public:
    // Credits are a page or two; a text far taller than this is drawn line by line instead, so that
    // a huge file cannot take a texture's worth of memory for every thousand rows.
    static constexpr int kMaxRows = 8 * 1024;

    // The text's columns left..right (its own pixels, the line start at 0) are kept, no wider
    // than maxSide. False, and no strips, when a texture cannot be made or written, or the text's
    // ink is more than kMaxRows high.
    bool Build(TTextGraphic& text, int left, int right, int maxSide);
    void Clear() { strips_.clear(); }

    // Inside the renderer's 2-D mode: the strips' pixels that fall in rows 0..height of the
    // current viewport when the text's row r lies at row r - shift and its column c at x + c.
    void Draw(int x, int shift, int height) const;

    int GetStripCount() const { return int(strips_.size()); }
    const std::shared_ptr<TTexture>& GetTexture(int index) const { return strips_[size_t(index)].picture.GetTexture(); }
    // The text's row and column at a strip's top-left pixel.
    int GetTop(int index) const { return strips_[size_t(index)].top; }
    int GetLeft() const { return left_; }

private:
    struct Strip {
        TTextPicture picture;
        int top = 0;
    };
    std::vector<Strip> strips_;
    int left_ = 0;
    int width_ = 0;
};
