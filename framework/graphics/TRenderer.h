// The one object through which everything draws: the drawing state machine (frame, 2-D, 3-D,
// render-target pass), the current texture, the clip stack and the frame-rate figure. Device
// work goes to the display layer, TPlatformData.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/TColor.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TVertexSet.h"
#include "platform/gpu/GpuTypes.h"

class GpuDevice;
class TDisplayHost;
class TPlatformData;
class TTextGraphic;

class TRenderer {
public:
    // Made on first use over the OpenGL device and the platform; tests make their own first.
    static TRenderer* GetInstance();
    // The renderer if one exists, without making one.
    static TRenderer* FindInstance();
    static void DestroyInstance();
    // Installs a renderer over the given device and host as the instance.
    static TRenderer* CreateInstance(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host);

    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    bool BeginDraw(bool withCursor);
    void EndDraw(bool present);
    bool Begin2d();
    void End2d();
    bool Begin3d();
    void End3d();
    bool IsIn2d() const { return in2d_; }
    bool IsIn3d() const { return in3d_; }
    bool IsDrawing() const { return inFrame_ || inRenderTarget_; }
    bool ToggleFps();
    float GetFramesPerSecond() const { return framesPerSecond_; }

    void DrawVertices(int primitiveType, const TVertexSet& vertices);
    // The device surface of the current texture; 0 draws untextured.
    void SetTexture(GpuSurface texture);
    GpuSurface GetTexture() const { return texture_; }
    void SetBlendMode(int mode);
    void SetCullMode(int mode);
    void SetFilterMode(int mode);
    bool RequiresSquareTextures() const;
    // Without a target the rectangle is relative to the current viewport; with one, in its pixels.
    void FillRect(const TRect& rect, const TColor& colour, GpuSurface target = 0);

    void GetViewport(TRect* out) const;
    void PushViewport(const TRect& r);
    // 1 when a viewport was restored, 0 when the stack was empty.
    int PopViewport();
    void PushClipRect(const TRect& r);
    void PopClipRect();
    TRect GetClipRect() const;

    bool BeginRenderTarget(GpuSurface target, int flags);
    void EndRenderTarget();

    TPlatformData& GetDisplay() { return *display_; }

private:
    TRenderer(std::unique_ptr<GpuDevice> device, std::unique_ptr<TDisplayHost> host);
    void MeasureFrameRate();
    void DrawOverlay();
    struct OverlayTextDeleter {
        void operator()(TTextGraphic* text) const;
    };

    std::unique_ptr<TPlatformData> display_;
    uint32_t frameIndex_ = 0;
    float framesPerSecond_ = 0.0f;
    std::array<uint32_t, 15> frameTimes_{};
    bool showFrameRate_ = false;
    std::unique_ptr<TTextGraphic, OverlayTextDeleter> overlayText_;
    GpuSurface texture_ = 0;
    std::vector<TRect> clipStack_;
    bool in2d_ = false;
    bool in3d_ = false;
    bool inFrame_ = false;
    bool inRenderTarget_ = false;
};

// Begins 2-D drawing for a scope and ends it only when this scope began it.
class TRenderer2dScope {
public:
    TRenderer2dScope() : began_(TRenderer::GetInstance()->Begin2d()) {}
    ~TRenderer2dScope() {
        if (began_) TRenderer::GetInstance()->End2d();
        began_ = false;
    }
    TRenderer2dScope(const TRenderer2dScope&) = delete;
    TRenderer2dScope& operator=(const TRenderer2dScope&) = delete;

private:
    bool began_;
};
