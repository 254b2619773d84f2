/*
 * Makes a still picture of laid-out text. Make creates a render-target texture with alpha, has the
 * text draw itself into clear in-memory pixels shaped like the texture's surface, and writes those
 * pixels to the surface in one step. The surface handle is recorded so that IsCurrent can tell
 * when the display has replaced the surface. Draw then shows any band of the picture's rows as one
 * textured quad.
 */
#include "framework/graphics/TTextPicture.h"

#include <algorithm>
#include <vector>

#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTexture.h"
#include "framework/graphics/TTextureData.h"

namespace {

// Clear pixels in memory, a texture surface's size, for the vector drawer to compose into: the
// picture is then written to the surface whole, with no read-back of the surface first.
class PicturePixels final : public PixelTarget {
public:
    PicturePixels(int width, int height, int surfaceWidth, int surfaceHeight)
        : width_(width), height_(height), stride_(surfaceWidth), words_(size_t(surfaceWidth) * size_t(surfaceHeight)) {}
    bool Lock(LockedPixels* out) override {
        *out = {reinterpret_cast<uint8_t*>(words_.data()), width_, height_, stride_ * 4};
        return true;
    }
    void Unlock() override {}
    const std::vector<uint32_t>& Words() const { return words_; }
    int Stride() const { return stride_; }

private:
    int width_, height_, stride_;
    std::vector<uint32_t> words_;
};

}  // namespace

int TTextPicture::MaxSide() {
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer) return 0;
    const GpuCaps caps = renderer->GetDisplay().GetDevice().Caps();
    // The smallest of the framework's limit and the device's width and height limits.
    return std::min({TTextureData::kMaxTextureSide, caps.maxTextureWidth, caps.maxTextureHeight});
}

bool TTextPicture::Make(TTextGraphic& text, const TRect& at, int width, int height, float scale, int lineSpacing) {
    // Drops any earlier picture first, so every early return below leaves no picture made.
    texture_.reset();
    width_ = height_ = 0;
    surface_ = 0;
    if (!TRenderer::GetExisting() || width <= 0 || height <= 0) return false;
    std::shared_ptr<TTexture> texture = TTexture::Create(width, height, true);
    TTextureData* data = texture ? texture->GetData() : nullptr;
    // The surface may be larger than the picture but never smaller, since the pixels are laid out
    // with its stride.
    if (!data || texture->GetSurface() == 0 || data->GetSurfaceWidth() < width || data->GetSurfaceHeight() < height)
        return false;
    auto pixels = std::make_shared<PicturePixels>(width, height, data->GetSurfaceWidth(), data->GetSurfaceHeight());
    text.SetComposeMode();
    text.Draw(at, scale, lineSpacing, pixels);
    if (!data->WritePixels(pixels->Words().data(), pixels->Stride())) return false;
    // Recorded so that IsCurrent can detect a surface replaced by a rebuilt display.
    surface_ = texture->GetSurface();
    texture_ = std::move(texture);
    width_ = width;
    height_ = height;
    return true;
}

bool TTextPicture::IsCurrent() const { return texture_ && texture_->GetSurface() == surface_; }

void TTextPicture::Draw(int x, int y, int fromRow, int toRow) const {
    // Rows are clamped to 0..height_. An empty or inverted band draws nothing.
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, height_);
    if (!TRenderer::GetExisting() || !texture_ || fromRow >= toRow) return;
    // Placed on whole pixels with the source on whole texels, every texel lands on one pixel.
    TDrawSpec spec(TVec2(float(x), float(y)), 1.0f, 1.0f, TDrawSpec::kUseSource | TDrawSpec::kUseAnchor);
    spec.source = TRect(0, fromRow, width_, toRow);
    texture_->Draw(spec);
}
