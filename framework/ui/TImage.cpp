/*
 * Shows one texture in a window sized to it. Init reads the style's picture options and texture
 * flags, loads the texture and calls SetImage before the base Init, so the layout sees the
 * picture's size. SetImage, SetRotated and SetDrawFlags change the picture or how it is drawn, and
 * each invalidates the window manager. Draw renders the texture at the window's origin, turned a
 * quarter turn when rotated.
 */
#include "framework/ui/TImage.h"

#include <cmath>
#include <limits>
#include <utility>

#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowStyle.h"

namespace {

// A quarter turn as the drawing has always used it (pi/2 rounded to a float).
constexpr float kQuarterTurn = 1.5707963705062866f;

void InvalidateWindows() {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

}  // namespace

// The 0.5 is added before truncation, so positive sizes round to nearest: 100 at 1.5 gives 150.5,
// so 150; 3 at 0.5 gives 2.0, so 2. Values outside int are caught before the cast, because
// converting them is undefined.
int ScaledSize(int size, float scale) {
    const double scaled = double(size) * double(scale) + 0.5;
    if (!std::isfinite(scaled) || scaled >= double(std::numeric_limits<int>::max()) + 1.0 ||
        scaled <= double(std::numeric_limits<int>::min()) - 1.0)
        return 0;
    return int(scaled);
}

// Every image starts opaque, and only Init's "alpha" takes the cover flag away.
TImage::TImage() { AddFlags(kWindowCovers); }

TImage::~TImage() = default;

void TImage::Init(TWindowStyle& style) {
    const TString image = style.GetString("image", "");
    const TString mask = style.GetString("mask", "");
    const float scale = float(style.GetNumber("scale", 1.0));
    const bool alpha = style.GetBool("alpha", false);
    const bool mipmap = style.GetBool("mipmap", false);
    if (style.GetBool("hflip", false)) drawFlags_ |= TDrawSpec::kMirrorHorizontally;
    if (style.GetBool("vflip", false)) drawFlags_ |= TDrawSpec::kMirrorVertically;
    rotated_ = style.GetBool("rotate", false);
    // The texture flags must be set before the texture is loaded below, since they are passed to
    // the loaders. An alpha picture stops claiming to cover what lies behind it.
    if (alpha) {
        SetWindowFlags(GetWindowFlags() & ~kWindowCovers);
        textureFlags_ |= TTexture::kForceAlpha;
    }
    if (mipmap) textureFlags_ |= TTexture::kMipmap;
    std::shared_ptr<TTexture> texture;
    // A mask without an image loads nothing; SetImage then gets null and leaves the size as it
    // was.
    if (!image.IsEmpty() && !mask.IsEmpty()) texture = TTexture::GetMasked(image, mask, textureFlags_);
    else if (!image.IsEmpty()) texture = TTexture::Get(image, textureFlags_);
    // "rotate" was read above, so this first sizing already swaps the sides.
    SetImage(std::move(texture), scale);
    TWindow::Init(style);
}

void TImage::SetImage(std::shared_ptr<TTexture> texture, float scale) {
    texture_ = std::move(texture);
    scale_ = scale;
    if (texture_) {
        const int width = ScaledSize(texture_->GetWidth(), scale_);
        const int height = ScaledSize(texture_->GetHeight(), scale_);
        // A rotated picture swaps the window's sides: 40x20 at scale 2 is 80x40, and turned it
        // gives a 40x80 window.
        if (rotated_) SetSize(height, width);
        else SetSize(width, height);
    }
    // Invalidates even for a null texture, when the size stays.
    InvalidateWindows();
}

void TImage::SetImage(const TString& name, float scale) { SetImage(TTexture::Get(name, textureFlags_), scale); }

void TImage::SetRotated(bool rotated) {
    // The early return keeps a repeated call from swapping the sides back.
    if (rotated == rotated_) return;
    rotated_ = rotated;
    SetSize(GetHeight(), GetWidth());
    InvalidateWindows();
}

void TImage::SetDrawFlags(uint32_t flags) {
    drawFlags_ = flags;
    InvalidateWindows();
}

void TImage::Draw() {
    if (!texture_) return;
    TRenderer* renderer = TRenderer::GetInstance();
    // 2D drawing is begun only when it is not already under way, and ended only by the call that
    // began it.
    const bool began = !renderer->IsIn2d() && renderer->Begin2d();
    TDrawSpec spec(TVec2(0.0f, 0.0f), alpha_, scale_, drawFlags_ | TDrawSpec::kUseAnchor);
    if (rotated_) {
        // Turned clockwise about the top-left corner, the picture would lie left of the window:
        // anchoring it at its bottom-left corner brings it back inside.
        spec.anchor = TVec2(0.0f, float(texture_->GetHeight()));
        spec.matrix.Rotate(kQuarterTurn);
    }
    texture_->Draw(spec);
    if (began) renderer->End2d();
}
