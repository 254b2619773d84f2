// Render-target passes, switching the device's target, and the pixel-offset calibration.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"

// Opens a pass whose drawing goes to the back buffer and reaches target in EndRenderTarget. No
// display, a pending restore or a surface that cannot be described gives false with nothing
// changed; a failed BeginDraw undoes the surface and the viewport push.
bool TPlatformData::BeginRenderTarget(GpuSurface target, int flags) {
    if (!device_->HasDisplay() || restoreRequested_) return false;
    GpuSurfaceDesc desc;
    if (!device_->DescribeSurface(target, &desc)) return false;
    renderTargetFlags_ = flags;
    renderTargetSurface_ = target;
    // Waits for a pending flip for at most 1000 polls of 1 ms, then goes on either way.
    for (int polls = 0; polls < 1000 && device_->FlipStatus() == GpuResult::StillDrawing; ++polls) host_->Sleep(1);
    screenRect_ = viewport_;
    PushViewport(0, 0, desc.width, desc.height);
    host_->InvalidateWindows();

    GpuSurfaceDesc back;
    device_->DescribeSurface(device_->BackBuffer(), &back);
    // Only the area both surfaces share is copied, so a target larger than the back buffer is cut
    // to the back buffer's size.
    const GpuRect copied{0, 0, std::min(desc.width, back.width), std::min(desc.height, back.height)};
    // Flags 2 and 3 start from the target's content copied into the back buffer; flag 4 starts
    // from zero in every channel.
    if (flags == 2 || flags == 3) Check(device_->CopyRect(target, copied, device_->BackBuffer(), 0, 0));
    if (flags == 4) FillRect(0, 0, desc.width, desc.height, TColor(0.0f, 0.0f, 0.0f, 0.0f), 0);
    if (!BeginDraw(false)) {
        renderTargetSurface_ = 0;
        PopViewport();
        return false;
    }
    return true;
}

// Does nothing when no pass is open. Otherwise the shared area of the back buffer is copied into
// the target, or, with flag 4, only becomes its alpha.
void TPlatformData::EndRenderTarget() {
    if (!renderTargetSurface_) return;
    EndDraw(false);
    PopViewport();
    GpuSurfaceDesc desc, back;
    device_->DescribeSurface(renderTargetSurface_, &desc);
    device_->DescribeSurface(device_->BackBuffer(), &back);
    const GpuRect rect{0, 0, std::min(desc.width, back.width), std::min(desc.height, back.height)};
    screenRect_ = TRect(0, 0, back.width, back.height);
    const GpuSurface target = renderTargetSurface_;
    const int flags = renderTargetFlags_;
    renderTargetSurface_ = 0;
    if (rect.Width() > 0 && rect.Height() > 0) {
        if (flags != 4) {
            Check(device_->CopyRect(device_->BackBuffer(), rect, target, 0, 0));
            // Except with flag 1, an alpha target then gets FillAlpha over the copied rectangle.
            if (flags != 1 && desc.alpha) Check(device_->FillAlpha(target, rect));
        } else if (desc.alpha) {
            // The pass drew each pixel's alpha as a grey level; its blue channel becomes the alpha.
            std::vector<uint32_t> grey(size_t(rect.Width()) * rect.Height());
            // WritePixels gets no rectangle, only the pitch desc.width, so the whole target is
            // read first and pixels outside rect go back unchanged.
            std::vector<uint32_t> pixels(size_t(desc.width) * desc.height);
            if (Check(device_->ReadPixels(device_->BackBuffer(), rect, grey.data())) &&
                Check(device_->ReadPixels(target, {0, 0, desc.width, desc.height}, pixels.data()))) {
                for (int y = 0; y < rect.Height(); ++y)
                    for (int x = 0; x < rect.Width(); ++x) {
                        uint32_t& p = pixels[size_t(y) * desc.width + x];
                        // The grey pixel's low byte replaces the top byte: grey 0xFF808080 over
                        // 0xFF112233 gives 0x80112233.
                        p = (p & 0x00FFFFFF) | (grey[size_t(y) * rect.Width() + x] & 0xFF) << 24;
                    }
                Check(device_->WritePixels(target, pixels.data(), desc.width));
            }
        }
    }
    // Leaving an alpha pass changes what the blend modes and the texture stage do.
    if (blendMode_ >= 0 && blendMode_ <= 4) SetBlendMode(blendMode_);
    else ApplyStageSetup();
    renderTargetTexture_.reset();
}

// Makes to the device's target and sizes targetRect_ to it in unscaled units. On failure
// targetRect_ and the viewport go back to what they were and false is returned; from equal to to
// succeeds with no device call.
bool TPlatformData::SwitchRenderTarget(GpuSurface from, GpuSurface to) {
    if (from == to) return true;
    const TRect previous = targetRect_;
    GpuResult result = device_->SetRenderTarget(to);
    if (Succeeded(result)) {
        GpuSurfaceDesc desc;
        device_->DescribeSurface(to, &desc);
        const float scale = host_->IsHosted() ? host_->GetDisplayScale() : 1.0f;
        // Hosted at scale 1.5, a 1920 by 1080 surface gives a 1280 by 720 targetRect_.
        targetRect_ = TRect(0, 0, int(std::lround(desc.width / scale)), int(std::lround(desc.height / scale)));
        result = ApplyViewport();
    }
    if (Succeeded(result)) return true;
    targetRect_ = previous;
    DebugLog("Bad viewport in switching render target!");
    const GpuResult again = ApplyViewport();
    // A failing 16-bit target marks the context and asks for a restore; any other depth, 0
    // included when the surface cannot be described, is only logged, once per object.
    if (Failed(again) || result == GpuResult::InvalidRenderTarget) {
        GpuSurfaceDesc desc;
        const int depth = device_->DescribeSurface(to, &desc) ? desc.bitsPerPixel : 0;
        if (depth == 16) {
            DebugLog("Failed to SetRenderTarget with bit depth 16");
            context_.SetSixteenBitTargetFailed();
            RequestRestore();
        } else if (!warnedAlphaTargetFailure_) {
            DebugLog("Failed to SetRenderTarget with alpha bit depth %d", depth);
            warnedAlphaTargetFailure_ = true;
        }
    }
    return false;
}

void TPlatformData::SetUpVectorDrawer() { TNgMiniVecDraw::GetInstance()->Calibrate(); }

void TPlatformData::CalibratePixelOffset() {
    // Set first, so a failed calibration is never retried.
    if (calibrationDone_) return;
    calibrationDone_ = true;
    constexpr int kTile = 16, kTries = 10;
    GpuSurface test = 0, target = 0;
    GpuSurfaceDesc testDesc;
    testDesc.width = testDesc.height = kTile;
    testDesc.alpha = true;
    GpuSurfaceDesc targetDesc;
    targetDesc.width = 1024;
    targetDesc.height = 512;
    targetDesc.alpha = true;
    targetDesc.renderTarget = true;
    if (!Check(device_->CreateSurface(testDesc, &test)) || !Check(device_->CreateSurface(targetDesc, &target))) {
        device_->ReleaseSurface(test);
        return;
    }
    // A white tile whose top-left and bottom-right texels are opaque black.
    std::vector<uint32_t> marker(kTile * kTile, 0xFFFFFFFF);
    marker[0] = marker[kTile * kTile - 1] = 0xFF000000;
    device_->WritePixels(test, marker.data(), kTile);
    // A fill with non-zero RGB, so a tile that was never drawn cannot match below.
    device_->ColourFill(target, {0, 0, 512, 512}, 0xFFFF0000);

    // Tiles run along the top row: tile 3 sits at (48, 0). Offsets go from -0.5 at tile 0 through
    // 0.0 at tile 5 to 0.4 at tile 9.
    auto tileOf = [](int i) { return TPoint{(i * kTile) % 800, (i * kTile) / 800 * kTile}; };
    auto offsetOf = [](int i) { return float(i) * 0.1f - 0.5f; };
    if (BeginRenderTarget(target, 0)) {
        Begin2d();
        SetFilterMode(0);
        SetTexture(test);
        device_->SetLighting(false);
        for (int i = 0; i < kTries; ++i) {
            pixelOffset_ = offsetOf(i);
            Set2dProjection();
            const TPoint at = tileOf(i);
            const TVec2 corners[4] = {{0, 0}, {kTile, 0}, {kTile, kTile}, {0, kTile}};
            TScreenVertex quad[4];
            BuildQuadVertices(quad, TVec2(float(at.x), float(at.y)), corners, {0, 0}, {1, 1}, TMat3(), 1.0f,
                              TColor(1.0f, 1.0f, 1.0f, 1.0f));
            Check(device_->DrawPrimitive(GpuPrimitive::TriangleFan, GpuVertexFormat::Lit, quad, 4));
        }
        SetFilterMode(1);
        SetTexture(0);
        End2d();
        EndRenderTarget();
    }
    pixelOffset_ = -0.5f;
    for (int i = 0; i < kTries; ++i) {
        const TPoint at = tileOf(i);
        uint32_t first = 0, last = 0;
        if (Failed(device_->ReadPixels(target, {at.x, at.y, at.x + 1, at.y + 1}, &first)) ||
            Failed(device_->ReadPixels(target, {at.x + kTile - 1, at.y + kTile - 1, at.x + kTile, at.y + kTile}, &last)))
            break;
        // A tile matches when both corner pixels have zero RGB, the black texels having landed on
        // its first and last pixels; the lowest matching offset wins, and -0.5 stays when none
        // does or a read fails.
        if ((first & 0x00FFFFFF) == 0 && (last & 0x00FFFFFF) == 0) {
            pixelOffset_ = offsetOf(i);
            break;
        }
    }
    projectionDirty_ = true;
    device_->ReleaseSurface(test);
    device_->ReleaseSurface(target);
    FillRect(targetRect_.left, targetRect_.top, targetRect_.right, targetRect_.bottom, TColor(0.0f, 0.0f, 0.0f, 1.0f), 0);
}
