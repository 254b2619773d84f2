// Viewports, the clip rectangle, the projections and rectangle fills.
#include <algorithm>
#include <cmath>

#include "framework/core/DebugLog.h"
#include "framework/core/TColor32.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TTexture.h"

void TPlatformData::GetViewport(int* left, int* top, int* right, int* bottom) const {
    if (left) *left = viewport_.left;
    if (top) *top = viewport_.top;
    if (right) *right = viewport_.right;
    if (bottom) *bottom = viewport_.bottom;
}

// Left and top at least 0, right at least left and bottom at least top, left and top at most one
// pixel inside the target, right and bottom at most its size: a rectangle beyond the target keeps
// one column or row at its edge.
TRect TPlatformData::ClampToTarget(TRect r) const {
    const int tw = targetRect_.Width(), th = targetRect_.Height();
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    r.left = std::min(r.left, tw - 1);
    r.top = std::min(r.top, th - 1);
    r.right = std::min(r.right, tw);
    r.bottom = std::min(r.bottom, th);
    return r;
}

GpuViewport TPlatformData::ClampedViewport() const {
    const int tw = targetRect_.Width(), th = targetRect_.Height();
    const TRect r = ClampToTarget(viewport_.Intersect(clipRect_));
    GpuViewport v{r.left, r.top, r.Width(), r.Height(), 0.0f, 1.0f};
    if (host_->IsHosted()) {
        const float s = host_->GetDisplayScale();
        const int sw = int(std::lround(tw * s)), sh = int(std::lround(th * s));
        v.x = int(std::lround(v.x * s));
        v.y = int(std::lround(v.y * s));
        v.width = std::min(int(std::lround(v.width * s)), sw - v.x);
        v.height = std::min(int(std::lround(v.height * s)), sh - v.y);
    }
    return v;
}

GpuResult TPlatformData::ApplyViewport() {
    // The device takes no viewport without area, and the one it keeps would let drawing meant to
    // be clipped away land in the old area: while the clip rectangle leaves nothing of the part of
    // the viewport on the target, drawing is skipped instead. An empty viewport itself is still the
    // device's to refuse.
    const TRect visible = ClampToTarget(viewport_).Intersect(clipRect_);
    clippedAway_ = viewport_.Width() > 0 && viewport_.Height() > 0 && (visible.Width() <= 0 || visible.Height() <= 0);
    if (clippedAway_) return GpuResult::Ok;
    return device_->SetViewport(ClampedViewport());
}

void TPlatformData::SetViewport(int left, int top, int right, int bottom) {
    if (!device_->HasDisplay()) return;
    projectionDirty_ = true;
    const TRect previous = viewport_;
    viewport_ = TRect(left, top, right, bottom);
    if (!Check(ApplyViewport())) {
        DebugLog("Bad viewport: %d, %d, %d, %d", left, top, right, bottom);
        viewport_ = previous;
        Check(ApplyViewport());
    }
}

void TPlatformData::PushViewport(int left, int top, int right, int bottom) {
    viewportStack_.push_back(viewport_);
    SetViewport(left, top, right, bottom);
}

bool TPlatformData::PopViewport() {
    if (viewportStack_.empty()) {
        DebugLog("PopViewport: the viewport stack is empty; nothing popped");
        return false;
    }
    viewport_ = viewportStack_.back();
    viewportStack_.pop_back();
    if (device_->HasDisplay()) Check(ApplyViewport());
    projectionDirty_ = true;
    return true;
}

void TPlatformData::SetClipRect(const TRect& clip) {
    clipRect_ = clip;
    projectionDirty_ = true;
    if (device_->HasDisplay()) Check(ApplyViewport());
}

// Differences of coordinates are taken in 64 bits: extreme viewports and clips lie further apart
// than an int holds.
void TPlatformData::Set2dProjection() {
    const float dx = viewport_.left < clipRect_.left ? float(int64_t(clipRect_.left) - viewport_.left) : 0.0f;
    const float dy = viewport_.top < clipRect_.top ? float(int64_t(clipRect_.top) - viewport_.top) : 0.0f;
    const TRect visible = viewport_.Intersect(targetRect_).Intersect(clipRect_);
    const float w = float(std::max(visible.Width(), 1)), h = float(std::max(visible.Height(), 1));
    const float p = pixelOffset_;
    const float l = dx - p, r = dx + w - p, b = dy + h - p, t = dy - p;
    TMat4 m;
    for (auto& row : m.m)
        for (float& v : row) v = 0.0f;
    m.m[0][0] = 2.0f / (r - l);
    m.m[1][1] = 2.0f / (t - b);
    m.m[3][0] = -(l + r) / (r - l);
    m.m[3][1] = -(t + b) / (t - b);
    m.m[3][3] = 1.0f;
    // z passes through unchanged.
    m.m[2][2] = 1.0f;
    SetProjection(m);
}

void TPlatformData::Set3dProjection(float zNear, float zFar, float fov, float aspect) {
    nearPlane_ = zNear;
    farPlane_ = zFar;
    const TRect r = viewport_.Intersect(clipRect_);
    const float vw = float(std::max(viewport_.Width(), 1)), vh = float(std::max(viewport_.Height(), 1));
    if (aspect == 0.0f) aspect = r.Width() != 0 ? float(r.Height()) / float(r.Width()) : 1.0f;
    if (r.Height() != viewport_.Height()) fov = 2.0f * std::atan(std::tan(fov * 0.5f) * (float(r.Height()) / vh));
    const TVec2 shift(float((int64_t(r.right) - viewport_.right) + (int64_t(r.left) - viewport_.left)) / vw,
                      float((int64_t(r.bottom) - viewport_.bottom) + (int64_t(r.top) - viewport_.top)) / vh);
    TMat4 m;
    m.SetPerspective(zNear, zFar, fov, aspect, shift);
    SetProjection(m);
}

void TPlatformData::FillRect(int left, int top, int right, int bottom, const TColor& colour, GpuSurface target) {
    if (!device_->HasDisplay()) return;
    if (!target && inScene_) {
        if (clippedAway_) return;
        const bool was2d = renderer_ && renderer_->IsIn2d();
        const bool was3d = renderer_ && renderer_->IsIn3d();
        // Leaving the 2-D set-up drops the facade's texture; it is the one handed back afterwards.
        const std::shared_ptr<TTexture> texture = renderer_ ? renderer_->GetTexture() : nullptr;
        const GpuSurface bound = boundTexture_;
        if (!was2d) Begin2d();
        SetTexture(0);
        SetBlendMode(0);
        Set2dProjection();
        const float alpha = IsInAlphaPass() ? colour.a : 1.0f;
        const TVec2 origin(float(int64_t(left) - viewport_.left), float(int64_t(top) - viewport_.top));
        const float w = float(int64_t(right) - left), h = float(int64_t(bottom) - top);
        const TVec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        TScreenVertex quad[4];
        BuildQuadVertices(quad, origin, corners, {0, 0}, {1, 1}, TMat3(), alpha, colour);
        device_->SetLighting(false);
        const GpuResult result = device_->DrawPrimitive(GpuPrimitive::TriangleFan, GpuVertexFormat::Lit, quad, 4);
        if (!Check(result)) RequestRestore();
        projectionDirty_ = true;
        if (!was2d) {
            End2d();
            if (was3d) Begin3d();
        }
        if (renderer_) renderer_->SetTexture(texture);
        else SetTexture(bound);
        return;
    }
    TRect r(left, top, right, bottom);
    const uint32_t argb = TColor32(colour).value;
    if (target) {
        Check(device_->ColourFill(target, {r.left, r.top, r.right, r.bottom}, argb));
        return;
    }
    // Outside a frame the caller's rectangle already holds the viewport's origin.
    r = r.Intersect(targetRect_);
    if (host_->IsHosted()) {
        const float s = host_->GetDisplayScale();
        r = TRect(int(r.left * s), int(r.top * s), int(r.right * s), int(r.bottom * s));
    }
    if (r.Width() <= 0 || r.Height() <= 0) return;
    Check(device_->ColourFill(device_->BackBuffer(), {r.left, r.top, r.right, r.bottom}, argb));
}
