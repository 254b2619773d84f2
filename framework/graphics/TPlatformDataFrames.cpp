// Frames, the 2-D and 3-D set-ups, drawing and the device states.
#include "framework/core/DebugLog.h"
#include "framework/core/TColor32.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"

namespace {

// Copies element by element in the same row and column order, with no transposing.
GpuMatrix ToGpu(const TMat4& m) {
    GpuMatrix out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r][c];
    return out;
}

// One blend setting: whether blending is on, and its source and destination factors.
struct BlendRow {
    bool enabled;
    GpuBlendFactor source, destination;
};

// Blend modes 0..4 outside and inside an alpha pass (which writes each pixel's alpha as grey).
constexpr BlendRow kBlendModes[5][2] = {
    {{true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha}, {true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One}},
    {{false, GpuBlendFactor::One, GpuBlendFactor::Zero}, {false, GpuBlendFactor::One, GpuBlendFactor::Zero}},
    {{true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One}, {true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One}},
    {{true, GpuBlendFactor::Zero, GpuBlendFactor::InvSrcColour},
     {true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha}},
    {{true, GpuBlendFactor::Zero, GpuBlendFactor::SrcColour}, {true, GpuBlendFactor::Zero, GpuBlendFactor::SrcColour}},
};

}  // namespace

// The baseline after each set-up. depthTest_ and depthWrite_ mirror the device, so SetZEnable and
// SetZWrite can resend the other half. blendMode_ is -1 so that no mode counts as applied.
void TPlatformData::ApplyFixedStates() {
    GpuDevice& d = *device_;
    d.SetAmbient(0xFFFFFFFF);
    depthTest_ = depthWrite_ = true;
    d.SetDepth(true, true);
    d.SetLighting(true);
    d.SetBlend(true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::InvSrcAlpha);
    d.SetFilter(GpuFilter::Linear);
    d.SetStage({});
    d.SetTextureFactor(0xFFFFFFFF);
    // Pixels with alpha 0 are never written.
    d.SetAlphaTest(true, 1);
    d.SetShadeMode(true);
    blendMode_ = -1;
}

// Returns true only once a scene has begun. It returns false when there is no display, a restore
// is pending, the last flip is still drawing, the cursor cannot be prepared, or the scene cannot
// begin. A lost surface gets one Restore and one more try.
bool TPlatformData::BeginDraw(bool withCursor) {
    if (!device_->HasDisplay() || restoreRequested_) return false;
    if (device_->FlipStatus() == GpuResult::StillDrawing) return false;
    if (withCursor && !context_.PrepareCursorForFrame()) {
        RequestRestore();
        return false;
    }
    GpuResult result = device_->BeginScene();
    if (result == GpuResult::SurfaceLost) {
        DebugLog("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene");
        // Already inside a Restore, so the request is only recorded for later.
        if (restoreGuard_) {
            RequestRestore();
            return false;
        }
        Restore();
        if (restoreRequested_) {
            inScene_ = false;
            return false;
        }
        result = device_->BeginScene();
        if (Failed(result)) {
            RequestRestore();
            inScene_ = false;
            return false;
        }
    } else if (!Check(result)) {
        inScene_ = false;
        return false;
    }
    // Counted for Restore's good-frame test.
    ++workingCount_;
    const int tw = targetRect_.Width(), th = targetRect_.Height();
    // The full-target viewport comes first so the depth clear covers the whole target; then the
    // current viewport and clip return.
    Check(device_->SetViewport({0, 0, tw, th, 0.0f, 1.0f}));
    Check(device_->ClearDepth());
    Check(ApplyViewport());
    inScene_ = true;
    return true;
}

// inScene_ is cleared before ending, so no failure leaves it set. Presenting is skipped when the
// end failed or drawing is suspended. A lost surface, or any other failure in ending or
// presenting, restores at once.
void TPlatformData::EndDraw(bool present) {
    if (!device_->HasDisplay() || !inScene_) return;
    inScene_ = false;
    const GpuResult ended = device_->EndScene();
    if (ended == GpuResult::SceneEndFailed) {
        RequestRestore();
        return;
    }
    GpuResult presented = GpuResult::Ok;
    if (present && !host_->IsDrawingSuspended() && Succeeded(ended)) presented = context_.Present();
    if (ended == GpuResult::SurfaceLost || presented == GpuResult::SurfaceLost) {
        Restore();
    } else if (Failed(ended) || Failed(presented)) {
        DebugLog("TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene");
        Restore();
    }
}

// Cull mode 1 means none (see SetCullMode). The projection is only marked dirty, so DrawVertices
// sets the 2-D one at the first 2-D draw.
bool TPlatformData::Begin2d() {
    SetTextureAddress(0, 0);
    SetBlendMode(0);
    SetFilterMode(1);
    SetZEnable(false);
    SetZWrite(false);
    SetCullMode(1);
    const TMat4 identity;
    SetWorld(identity);
    SetView(identity);
    projectionDirty_ = true;
    return true;
}

void TPlatformData::End2d() {
    if (renderer_) renderer_->SetTexture(nullptr);
    const TMat4 identity;
    SetWorld(identity);
    SetView(identity);
}

// Wrap addressing, and counter-clockwise culling (mode 3).
bool TPlatformData::Begin3d() {
    SetZEnable(true);
    SetZWrite(true);
    SetBlendMode(0);
    SetFilterMode(1);
    SetTextureAddress(1, 1);
    SetCullMode(3);
    return true;
}

void TPlatformData::DrawVertices(int primitiveType, const TVertexSet& set) {
    // Nothing to draw, or nothing of the viewport left by the clip: no device call, and so no
    // failure that would pass for a lost device.
    if (!device_->HasDisplay() || clippedAway_ || !set.vertices || set.count == 0) return;
    GpuVertexFormat format = GpuVertexFormat::Unlit;
    // Lit and screen sets draw as Lit, vector sets as Transformed, all others as Unlit; device
    // lighting is on only for Unlit.
    if (set.kind == TVertexSet::kLit || set.kind == TVertexSet::kScreen) format = GpuVertexFormat::Lit;
    if (set.kind == TVertexSet::kVector) format = GpuVertexFormat::Transformed;
    device_->SetLighting(format == GpuVertexFormat::Unlit);
    // Vector sets never trigger the lazy 2-D projection, and it runs only while the renderer is in
    // 2-D.
    if (set.kind != TVertexSet::kVector && projectionDirty_ && renderer_ && renderer_->IsIn2d()) {
        projectionDirty_ = false;
        Set2dProjection();
    }
    const GpuResult result =
        device_->DrawPrimitive(GpuPrimitive(primitiveType), format, set.vertices, int(set.count));
    // Out of memory switches to low-memory mode; any other failure asks for a restore.
    if (result == GpuResult::OutOfVideoMemory) {
        DebugLog("DrawVertices out of video memory");
        OutOfVideoMemory();
    } else if (Failed(result)) {
        RequestRestore();
    }
}

// The stage set-up runs even when nothing is bound, because in an alpha pass it picks texture or
// diffuse alpha by boundTexture_.
void TPlatformData::SetTexture(GpuSurface surface) {
    if (IsDeviceValid()) {
        boundTexture_ = surface;
        device_->SetTexture(surface);
    }
    ApplyStageSetup();
}

void TPlatformData::SetBlendMode(int mode) {
    // An out-of-range mode is stored but does not touch the device. For example, SetBlendMode(7)
    // keeps the previous blend, and GetBlendMode returns 7.
    if (mode >= 0 && mode <= 4) {
        const BlendRow& row = kBlendModes[mode][IsInAlphaPass() ? 1 : 0];
        device_->SetBlend(row.enabled, row.source, row.destination);
    }
    blendMode_ = mode;
    ApplyStageSetup();
}

// The texture factor is white, so in an alpha pass the second stage argument selects full alpha.
// Meanwhile, colour is the replicated alpha of the bound texture, or of the vertex colour when
// none is bound.
void TPlatformData::ApplyStageSetup() {
    device_->SetTextureFactor(0xFFFFFFFF);
    if (!IsInAlphaPass()) {
        device_->SetStage({GpuStageArg::Texture, GpuStageOp::Modulate, GpuStageArg::Texture, GpuStageOp::Modulate});
        return;
    }
    device_->SetStage({boundTexture_ ? GpuStageArg::TextureAlphaReplicate : GpuStageArg::DiffuseAlphaReplicate,
                       GpuStageOp::SelectArg1, GpuStageArg::TextureFactor, GpuStageOp::SelectArg1});
}

// 2 is clockwise, 3 counter-clockwise, and anything else turns culling off.
void TPlatformData::SetCullMode(int mode) {
    device_->SetCull(mode == 2 ? GpuCull::Clockwise : mode == 3 ? GpuCull::CounterClockwise : GpuCull::None);
}

// Values other than 0 and 1 leave the filter as it was.
void TPlatformData::SetFilterMode(int mode) {
    if (mode == 0) device_->SetFilter(GpuFilter::Point);
    if (mode == 1) device_->SetFilter(GpuFilter::Linear);
}

void TPlatformData::SetTextureAddress(int u, int v) {
    // 1 wraps, 2 mirrors, and anything else clamps.
    auto address = [](int a) { return a == 1 ? GpuAddress::Wrap : a == 2 ? GpuAddress::Mirror : GpuAddress::Clamp; };
    device_->SetAddress(address(u), address(v));
}

// The device takes test and write together, so each setter sends the kept other half.
void TPlatformData::SetZEnable(bool on) {
    depthTest_ = on;
    device_->SetDepth(depthTest_, depthWrite_);
}

void TPlatformData::SetZWrite(bool on) {
    depthWrite_ = on;
    device_->SetDepth(depthTest_, depthWrite_);
}

void TPlatformData::SetShadeMode(int mode) { device_->SetShadeMode(mode == 2); }

// Packed into a 32-bit colour for the device.
void TPlatformData::SetAmbient(const TColor& colour) { device_->SetAmbient(TColor32(colour).value); }

void TPlatformData::SetMaterial(const GpuMaterial& material) { device_->SetMaterial(material); }

void TPlatformData::SetWorld(const TMat4& matrix) { device_->SetTransform(GpuTransform::World, ToGpu(matrix)); }

void TPlatformData::SetView(const TMat4& matrix) { device_->SetTransform(GpuTransform::View, ToGpu(matrix)); }

// Kept so GetProjection returns the last matrix sent.
void TPlatformData::SetProjection(const TMat4& matrix) {
    projection_ = matrix;
    device_->SetTransform(GpuTransform::Projection, ToGpu(matrix));
}
