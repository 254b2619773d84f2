/*
 * Keeps one renderer per process as a checked front end over the display layer it owns.
 * GetInstance builds it on first use with an OpenGL device and the program's display host, and
 * hooks registered at static initialization create it at start-up and tear it down at shut-down.
 * It tracks open frames, 2-D and 3-D set-ups and render-target passes, logs and refuses calls made
 * in the wrong state, and otherwise forwards to the display, keeping the bound texture, a clip
 * stack and a frame-rate overlay itself.
 */
#include "framework/graphics/TRenderer.h"

#include "framework/core/DebugLog.h"
#include "framework/core/RendererLifetime.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TFontTable.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TPlatformDisplayHost.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/graphics/TTexture.h"
#include "platform/gpu/GpuDevice.h"

namespace {

// The one renderer; replaced by CreateInstance and cleared by DestroyInstance.
TRenderer* gRenderer = nullptr;

// The run makes the renderer at start-up and ends it at shut-down in its place among the others.
// The fonts and the vector drawer go right after it: the overlay's text points into the fonts.
void DestroyGraphics() {
    TRenderer::DestroyInstance();
    TFontTable::GetInstance().FreeAll();
    TNgMiniVecDraw::DestroyInstance();
}

// The comma expression registers the create and destroy functions during static initialization;
// the bool only gives the call a place to run.
[[maybe_unused]] const bool kLifetimeHandedOver =
    (SetRendererLifetime([] { TRenderer::GetInstance(); }, DestroyGraphics), true);

}  // namespace

TRenderer::TRenderer(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host)
    : display_(std::make_unique<TPlatformData>(std::move(device), std::move(host))) {
    display_->SetRenderer(this);
    // The platform reaches the display through its display-layer interface from now on.
    if (TPlatform* platform = TPlatform::GetInstance()) {
        // Any non-zero integer in the vsync setting turns it on, and the default is off; without a
        // platform the display keeps its own setting.
        display_->SetVSync(TPlatform::GetConfig("vsync", "0").ToInt() != 0);
        platform->SetDisplayLayer(display_.get());
    }
}

TRenderer::~TRenderer() {
    TPlatform* platform = TPlatform::GetInstance();
    // Cleared only when the platform still points at this display, so another registration is left
    // alone.
    if (platform && platform->GetDisplayLayer() == display_.get()) platform->SetDisplayLayer(nullptr);
    display_->SetRenderer(nullptr);
}

TRenderer* TRenderer::CreateInstance(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host) {
    // The old renderer is deleted first, so pointers to it from GetExisting or GetInstance are
    // invalid afterwards.
    DestroyInstance();
    gRenderer = new TRenderer(std::move(device), std::move(host));
    return gRenderer;
}

TRenderer* TRenderer::GetInstance() {
    if (!gRenderer) CreateInstance(CreateOpenGlDevice(), std::make_unique<TPlatformDisplayHost>());
    return gRenderer;
}

TRenderer* TRenderer::GetExisting() { return gRenderer; }

void TRenderer::DestroyInstance() {
    delete gRenderer;
    gRenderer = nullptr;
}

bool TRenderer::BeginDraw(bool withCursor) {
    inFrame_ = display_->BeginDraw(withCursor);
    return inFrame_;
}

void TRenderer::EndDraw(bool present) {
    inFrame_ = false;
    MeasureFrameRate();
    // The overlay is drawn before the display ends the frame, so it lands in this frame.
    if (showFrameRate_) DrawOverlay();
    display_->EndDraw(present);
}

void TRenderer::MeasureFrameRate() {
    const uint32_t now = display_->GetHost().GetTime();
    frameTimes_[frameIndex_] = now;
    frameIndex_ = (frameIndex_ + 1) % frameTimes_.size();
    // Runs each time the ring wraps: with 15 times and 700 ms from oldest to newest, 14 * 1000 /
    // 700 gives 20 frames per second. Unsigned subtraction keeps elapsed right across a timer
    // wrap.
    if (frameIndex_ != 0) return;
    // The oldest of the 15 times is 14 intervals behind this frame's; an elapsed time of zero
    // leaves the last figure standing.
    const uint32_t elapsed = now - frameTimes_[0];
    if (elapsed != 0) framesPerSecond_ = float(frameTimes_.size() - 1) * 1000.0f / float(elapsed);
}

void TRenderer::OverlayTextDeleter::operator()(TTextGraphic* text) const { TTextGraphic::Delete(text); }

void TRenderer::DrawOverlay() {
    if (!overlayText_) overlayText_.reset(TTextGraphic::Create("", 512, 512, 0, "", 16, TColor(1.0f, 0.0f, 0.0f, 1.0f)));
    // When already in 2-D, Begin2d refuses and End2d is skipped, so the caller's set-up stays
    // open.
    const bool began = Begin2d();
    FillRect(TRect(0, 0, 300, 40), TColor(0.0f, 0.0f, 0.0f, 1.0f));
    overlayText_->SetText(TString::Format("Kindling Version %d.%d.%d.%d<br>FPS<tab pos='200'>%f<br>", 4, 0, 11, 3,
                                          double(framesPerSecond_)));
    overlayText_->Draw(TRect(0, 0, 512, 512), 1.0f, 0);
    if (began) End2d();
}

bool TRenderer::Begin2d() {
    // Neither set-up nests nor mixes with the other; a refused call leaves the state unchanged.
    if (in2d_) {
        DebugLog("Begin2d called when already in Begin2d state");
        return false;
    }
    if (in3d_) {
        DebugLog("Begin2d called when already in Begin3d state");
        return false;
    }
    in2d_ = display_->Begin2d();
    return in2d_;
}

void TRenderer::End2d() {
    if (!in2d_) {
        DebugLog("End2d called when not in Begin2d state");
        return;
    }
    display_->End2d();
    in2d_ = false;
}

bool TRenderer::Begin3d() {
    if (in2d_) {
        DebugLog("Begin3d called when already in Begin2d state");
        return false;
    }
    if (in3d_) {
        DebugLog("Begin3d called when already in Begin3d state");
        return false;
    }
    in3d_ = display_->Begin3d();
    return in3d_;
}

void TRenderer::End3d() {
    if (!in3d_) {
        DebugLog("End3d called when not in Begin3d state");
        return;
    }
    display_->End3d();
    in3d_ = false;
}

bool TRenderer::ToggleFps() {
    const bool previous = showFrameRate_;
    showFrameRate_ = !showFrameRate_;
    return previous;
}

void TRenderer::DrawVertices(int primitiveType, const TVertexSet& vertices) {
    if (!in2d_ && !in3d_) {
        DebugLog("DrawVertices called when not in Begin2d or Begin3d state");
        return;
    }
    display_->DrawVertices(primitiveType, vertices);
}

void TRenderer::SetTexture(std::shared_ptr<TTexture> texture) {
    // A slow texture is bound as none. texture_ keeps a share of the texture while its surface is
    // bound.
    if (texture && texture->IsSlow()) texture.reset();
    const GpuSurface surface = texture ? texture->GetSurface() : 0;
    texture_ = std::move(texture);
    display_->SetTexture(surface);
}

void TRenderer::SetBlendMode(int mode) { display_->SetBlendMode(mode); }

void TRenderer::SetCullMode(int mode) { display_->SetCullMode(mode); }

void TRenderer::SetFilterMode(int mode) { display_->SetFilterMode(mode); }

bool TRenderer::RequiresSquareTextures() const { return display_->RequiresSquareTextures(); }

void TRenderer::FillRect(const TRect& rect, const TColor& colour, const std::shared_ptr<TTexture>& target) {
    // A target whose surface is gone is not the screen.
    if (target && !target->GetSurface()) return;
    TRect r = rect;
    if (!target) {
        const TRect& viewport = display_->GetViewportRect();
        // Screen fills are relative to the viewport: viewport (100, 50, 400, 300) and rect (0, 0,
        // 300, 40) give (100, 50, 400, 90). Target fills keep the rectangle in the target's own
        // pixels.
        r = r.Offset(viewport.left, viewport.top).Intersect(viewport);
        if (r.Width() <= 0 || r.Height() <= 0) return;
    }
    display_->FillRect(r.left, r.top, r.right, r.bottom, colour, target ? target->GetSurface() : 0);
}

void TRenderer::GetViewport(TRect* out) const {
    if (out) *out = display_->GetViewportRect();
}

void TRenderer::PushViewport(const TRect& r) { display_->PushViewport(r.left, r.top, r.right, r.bottom); }

int TRenderer::PopViewport() { return display_->PopViewport() ? 1 : 0; }

void TRenderer::PushClipRect(const TRect& r) {
    // The new rectangle replaces the current clip; it is not intersected with the one below.
    clipStack_.push_back(r);
    display_->SetClipRect(r);
}

void TRenderer::PopClipRect() {
    // The bottom entry is never popped, so a single pushed clip stays applied.
    if (clipStack_.size() <= 1) return;
    clipStack_.pop_back();
    display_->SetClipRect(clipStack_.back());
}

TRect TRenderer::GetClipRect() const { return clipStack_.empty() ? TRect() : clipStack_.back(); }

bool TRenderer::BeginRenderTarget(std::shared_ptr<TTexture> target, int flags) {
    // Refused inside a frame or another pass and for null or slow textures. inFrame_ is set as
    // well, so the pass blocks a second one until EndRenderTarget.
    if (inFrame_ || inRenderTarget_ || !target || target->IsSlow()) return false;
    inRenderTarget_ = inFrame_ = display_->BeginRenderTarget(std::move(target), flags);
    return inRenderTarget_;
}

void TRenderer::EndRenderTarget() {
    // Forwarded even when no pass is open, which the display ignores; both flags are cleared
    // either way.
    display_->EndRenderTarget();
    inRenderTarget_ = inFrame_ = false;
}
