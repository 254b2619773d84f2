// A picture of laid-out text: the text drawn once into a clear texture, composed over it alpha and
// all, so that the texture drawn over any background shows what the text drawn straight onto that
// background shows (see TNgMiniVecDraw::SetCompose). Drawing the picture is one quad where the
// text itself is a quad for every run of pixels of every glyph: for text that stands still.
#pragma once

#include <memory>

#include "framework/graphics/TRect.h"
#include "platform/gpu/GpuTypes.h"

class TTextGraphic;
class TTexture;

class TTextPicture {
public:
    // The longest side a picture may have on the present renderer's device (0 without one).
    static int MaxSide();

    // width x height pixels of the text as text.Draw(at, scale, lineSpacing) lays them into a
    // target, the picture's top-left being the target's. Puts the text in compose mode. False,
    // with no picture, when no texture can be made or written.
    bool Make(TTextGraphic& text, const TRect& at, int width, int height, float scale, int lineSpacing);
    void Clear() { texture_.reset(); }
    bool IsMade() const { return texture_ != nullptr; }
    // Made, and on the surface it was drawn into: a display rebuilt since gives its textures new,
    // blank surfaces.
    bool IsCurrent() const;

    // Inside the renderer's 2-D mode: the picture's rows from..to with its pixel (0, from) at
    // (x, y) of the viewport, every texel on one pixel.
    void Draw(int x, int y, int fromRow, int toRow) const;
    void Draw(int x, int y) const { Draw(x, y, 0, height_); }

    const std::shared_ptr<TTexture>& GetTexture() const { return texture_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    std::shared_ptr<TTexture> texture_;
    int width_ = 0;
    int height_ = 0;
    GpuSurface surface_ = 0;
};
