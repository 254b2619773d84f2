// The display layer: the one object that owns the drawing device, switches between a window and
// full screen, rebuilds or restores the display after a loss, remembers a low-video-memory mode
// across runs, and does the per-frame device work the renderer forwards (frames, 2-D and 3-D
// set-ups, viewports and clipping, states, fills and render-target passes).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/DisplayLayer.h"
#include "framework/core/TColor.h"
#include "framework/core/TMat4.h"
#include "framework/graphics/TDXContext.h"
#include "framework/graphics/TDisplayHost.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TVertexSet.h"
#include "platform/gpu/GpuDevice.h"

class TDxTextureData;
class TRenderer;
class TTexture;
class TTextureData;

class TPlatformData final : public DisplayLayer {
public:
    TPlatformData(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host);
    ~TPlatformData() override;
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    static TPlatformData* GetInstance();

    // Display set-up, loss and restore.
    void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool hostedWindow);
    void SetDisplay(int width, int height, bool fullScreen, bool hostedWindow) override {
        SetDisplay(width, height, fullScreen, false, false, hostedWindow);
    }
    bool SetFullScreen(bool fullScreen) override;
    bool IsFullScreen() override { return fullScreen_; }
    bool IsDeviceValid() override;
    void RequestRestore();
    void RequestRestoreThrottled();
    bool IsRestoreRequested() const { return restoreRequested_; }
    void Restore() override;
    void RestoreAssets();
    void OutOfVideoMemory() override;
    void ResetWorkingCount() override { workingCount_ = 0; }
    uint32_t GetWorkingCount() const { return workingCount_; }
    void UpdateDesktopMode() override { context_.UpdateDesktopMode(); }
    void SetVSync(bool on) override { context_.SetVSync(on); }
    bool IsFlipDone() override;
    bool RequiresSquareTextures() const { return squareTexturesRequired_; }
    // Bits per pixel of the display's surfaces.
    int GetDisplayDepth() const { return displayDepth_; }

    // Texture data for a new texture. The display layer keeps a list of what it made: going away
    // first, it frees their surfaces and detaches them from its device.
    std::unique_ptr<TTextureData> CreateTextureData();
    void AddTextureData(TDxTextureData* data);
    void RemoveTextureData(TDxTextureData* data);
    bool IsLowMemoryVideo() const { return lowMemoryVideo_; }
    bool IsFatal() const { return fatal_; }
    void ToggleFps() override;

    // Cursor forwarders (DisplayLayer).
    void GetCursorPos(int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) override;
    void MouseMoved(int32_t windowX, int32_t windowY) override;
    bool RedrawCursor() override { return context_.RedrawCursor(); }
    void EraseCursor() override { context_.EraseCursor(); }
    void ApplyHardwareCursor() override { context_.ApplyHardwareCursor(); }
    void UseHardwareCursor(bool on) override { context_.UseHardwareCursor(on); }
    bool SetCursorImage(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) override {
        return context_.SetCursorImage(std::move(image), hotX, hotY, flags != 0);
    }
    std::shared_ptr<TTexture> LoadBuiltInCursor() override;
    void ResetCursor() { context_.ResetCursor(); }
    // Windows of other programs drawn over the game need nothing flipped: OpenGL presents the
    // whole picture every frame.
    void FlipToGDISurface() {}
    TPoint GetWindowOrigin() { return context_.GetWindowOrigin(); }

    // Frames.
    bool BeginDraw(bool withCursor);
    void EndDraw(bool present);
    bool Begin2d();
    void End2d();
    bool Begin3d();
    void End3d() {}
    bool IsInScene() const { return inScene_; }

    // Drawing and states.
    void DrawVertices(int primitiveType, const TVertexSet& vertices);
    void SetTexture(GpuSurface surface);
    void SetBlendMode(int mode);
    int GetBlendMode() const { return blendMode_; }
    void SetCullMode(int mode);
    void SetFilterMode(int mode);
    void SetTextureAddress(int u, int v);
    void SetZEnable(bool on);
    void SetZWrite(bool on);
    // 2 Gouraud, anything else flat.
    void SetShadeMode(int mode);
    void SetAmbient(const TColor& colour);
    void SetMaterial(const GpuMaterial& material);
    void SetWorld(const TMat4& matrix);
    void SetView(const TMat4& matrix);
    void SetProjection(const TMat4& matrix);
    const TMat4& GetProjection() const { return projection_; }
    void FillRect(int left, int top, int right, int bottom, const TColor& colour, GpuSurface target);

    // Viewports and clipping.
    void GetViewport(int* left, int* top, int* right, int* bottom) const;
    const TRect& GetViewportRect() const { return viewport_; }
    const TRect& GetTargetRect() const { return targetRect_; }
    void SetViewport(int left, int top, int right, int bottom);
    void PushViewport(int left, int top, int right, int bottom);
    // False (with a log line) when there is nothing to pop.
    bool PopViewport();
    void SetClipRect(const TRect& clip);

    // Render-target passes into a surface. flags: 0-3 copy back with alpha 255 (1: keep the
    // drawn alpha; 2, 3: start from the target's content), 4: alpha pass.
    bool BeginRenderTarget(GpuSurface target, int flags);
    // The same into a texture's surface, which is held until the pass ends.
    bool BeginRenderTarget(std::shared_ptr<TTexture> target, int flags);
    void EndRenderTarget();
    bool SwitchRenderTarget(GpuSurface from, GpuSurface to);
    void SetUpVectorDrawer() override;
    void CalibratePixelOffset() override;
    void ClipToGameArea(int width, int height) override;
    float GetPixelOffset() const { return pixelOffset_; }

    void SetRenderer(TRenderer* renderer) { renderer_ = renderer; }
    GpuDevice& GetDevice() { return *device_; }
    TDXContext& GetContext() { return context_; }
    TDisplayHost& GetHost() { return *host_; }

private:
    void Fail(const char* caption, const char* text);
    bool HandleSetDisplayFailure(int width, int height, bool fullScreen, bool quiet);
    void FinishSetDisplay(bool fullScreen, bool hostedWindow);
    bool FullScreenFellShort(int width, int height);
    bool CanRunInAWindow(int width, int height);
    void ShowMainWindow(bool fullScreen);
    void ApplyFixedStates();
    void ApplyStageSetup();
    GpuResult ApplyViewport();
    TRect ClampToTarget(TRect r) const;
    GpuViewport ClampedViewport() const;
    void Set2dProjection();
    void Set3dProjection(float zNear, float zFar, float fov, float aspect);
    bool Check(GpuResult result);
    bool IsInAlphaPass() const { return renderTargetSurface_ != 0 && renderTargetFlags_ == 4; }
    void LoadDisplaySettings();

    std::unique_ptr<GpuDevice> device_;
    std::unique_ptr<TDisplayHost> host_;
    TDXContext context_;
    TRenderer* renderer_ = nullptr;

    std::vector<TRect> viewportStack_;
    TRect viewport_;
    TRect targetRect_;
    TRect clipRect_;
    TRect screenRect_;
    GpuSurface screenTarget_ = 0;
    bool fullScreen_ = false;
    int blendMode_ = -1;
    bool restoreRequested_ = false;
    bool rebuildPending_ = false;
    int renderTargetFlags_ = 0;
    GpuSurface renderTargetSurface_ = 0;
    std::shared_ptr<TTexture> renderTargetTexture_;
    std::vector<TDxTextureData*> textureData_;
    int displayDepth_ = 32;
    bool cursorChosen_ = false;
    bool inFallback_ = false;
    bool fatal_ = false;
    bool separateTextureMemories_ = false;
    bool noSpecularGouraud_ = false;
    bool squareTexturesRequired_ = false;
    uint32_t workingCount_ = 0;
    uint32_t restoreRequestTime_ = 0;
    bool fullScreenSucceeded_ = false;
    bool lowMemoryVideo_ = false;
    bool setDisplayGuard_ = false;
    bool restoreGuard_ = false;
    bool inScene_ = false;
    bool projectionDirty_ = true;
    // The clip rectangle leaves nothing of the viewport: drawing is skipped (see ApplyViewport).
    bool clippedAway_ = false;
    TMat4 projection_;
    float nearPlane_ = 0.1f;
    float farPlane_ = 1000.0f;
    bool calibrationDone_ = false;
    float pixelOffset_ = -0.5f;
    GpuSurface boundTexture_ = 0;
    bool depthTest_ = false;
    bool depthWrite_ = false;
    bool warnedAlphaTargetFailure_ = false;
};
