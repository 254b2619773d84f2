// Hit tests: the bounding rectangle, then, when asked, the alpha of the pixel under the point,
// found by drawing the sprite into a small surface with the point on its pixel (1, 1).
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"

namespace {

constexpr int kHitSurfaceSide = 4;
constexpr int kAlphaPass = 4;

}  // namespace

std::shared_ptr<TTexture>& TSprite::HitTexture() {
    static std::shared_ptr<TTexture> texture;
    return texture;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth) {
    if (!texture_ || !visible_) return false;
    if (!GetBoundingRect(parent, depth).Contains(point)) return false;
    if (alphaThreshold < 0) return true;

    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer) return false;
    std::shared_ptr<TTexture>& surface = HitTexture();
    if (!surface) surface = TTexture::Create(kHitSurfaceSide, kHitSurfaceSide, true);
    if (!surface || !renderer->BeginRenderTarget(surface, kAlphaPass)) return false;
    renderer->FillRect(TRect(1, 1, 2, 2), TColor(0.0f, 0.0f, 0.0f, 0.0f));
    {
        TRenderer2dScope scope;
        TDrawSpec moved(parent);
        moved.matrix.m[2][0] -= float(point.x) - 1.0f;
        moved.matrix.m[2][1] -= float(point.y) - 1.0f;
        Draw(moved, depth);
    }
    renderer->EndRenderTarget();

    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!surface->Lock(&pixels, &pitch)) return false;
    const bool hit = int(pixels[pitch + 1] >> 24) >= alphaThreshold;
    surface->Unlock();
    return hit;
}
