// Drawing a texture as a quad through the renderer, and copying it between surfaces.
#include <algorithm>
#include <utility>

#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"
#include "framework/graphics/TVertexSet.h"

void TTexture::Draw(const TDrawSpec& spec) {
    if (!data_ || IsSlow()) return;
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer || !renderer->IsIn2d()) return;
    const TRect source = (spec.flags & TDrawSpec::kUseSource) ? spec.source : TRect(0, 0, data_->GetWidth(), data_->GetHeight());
    // The widths are taken in 64 bits, so edges far apart cannot overflow int before the float
    // conversion.
    const float w = float(int64_t(source.right) - source.left), h = float(int64_t(source.bottom) - source.top);
    // The anchor point lands on the drawing position; without one, a 64 x 32 source spans (-32,
    // -16) to (32, 16).
    const TVec2 origin = (spec.flags & TDrawSpec::kUseAnchor) ? -spec.anchor : TVec2(-w * 0.5f, -h * 0.5f);
    TVec2 corners[4] = {origin, origin + TVec2(w, 0), origin + TVec2(w, h), origin + TVec2(0, h)};
    if (spec.flags & TDrawSpec::kMirrorVertically) {
        std::swap(corners[0].y, corners[2].y);
        std::swap(corners[1].y, corners[3].y);
    }
    if (spec.flags & TDrawSpec::kMirrorHorizontally) {
        std::swap(corners[0].x, corners[1].x);
        std::swap(corners[2].x, corners[3].x);
    }
    // Texture coordinates are divided by the surface size, not the image's, because the surface
    // can be larger: right 100 on a 128-wide surface gives u 0.78125. The max with 1 avoids
    // dividing by zero.
    const float sw = float(std::max(data_->GetSurfaceWidth(), 1)), sh = float(std::max(data_->GetSurfaceHeight(), 1));
    const TVec2 uv0(float(source.left) / sw, float(source.top) / sh);
    const TVec2 uv1(float(source.right) / sw, float(source.bottom) / sh);
    TScreenVertex quad[4];
    // The origin is zero, so the final position comes from spec.matrix alone.
    BuildQuadVertices(quad, TVec2(0, 0), corners, uv0, uv1, spec.matrix, spec.alpha, spec.colour);
    // shared_from_this requires this texture to be owned by a shared_ptr, as the factories'
    // textures are.
    renderer->SetTexture(std::static_pointer_cast<TTexture>(shared_from_this()));
    // kInheritBlend leaves the renderer's current blend mode as it is.
    if (spec.blendMode != TDrawSpec::kInheritBlend) renderer->SetBlendMode(spec.blendMode);
    renderer->DrawVertices(int(GpuPrimitive::TriangleFan), TVertexSet(TVertexSet::kScreen, quad, 4));
}

void TTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) {
    if (!data_) return;
    TRenderer* renderer = TRenderer::GetExisting();
    if (!renderer || !renderer->IsIn2d()) return;
    TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
    spec.matrix.Rotate(rotation);
    Draw(spec);
}

void TTexture::Blt(int x, int y, const TRect* source, std::shared_ptr<TTexture> target) {
    if (!data_) return;
    // Copies are refused while the renderer is drawing; with no renderer they go ahead.
    if (TRenderer* renderer = TRenderer::GetExisting(); renderer && renderer->IsDrawing()) return;
    if (target && !target->data_) return;
    TRect clamped;
    if (source) {
        // Clamping example: the source (-5, 0, 300, 50) on a 256 x 128 image becomes (0, 0, 256,
        // 50).
        clamped = TRect(std::max(source->left, 0), std::max(source->top, 0), std::min(source->right, data_->GetWidth()),
                        std::min(source->bottom, data_->GetHeight()));
    }
    data_->Blt(x, y, source ? &clamped : nullptr, target ? target->data_.get() : nullptr);
}
