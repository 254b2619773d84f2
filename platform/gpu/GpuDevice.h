#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/GpuTypes.h"

// The drawing device the display layer talks to: what it needed of DirectDraw 7 and
// Direct3D 7, reduced to the calls it makes. Results keep their Direct3D meanings so that
// loss, restore and fall-back decisions above stay as designed.
class GpuDevice {
 public:
  virtual ~GpuDevice() = default;

  // Desktop and capabilities.
  virtual GpuDesktop Desktop() = 0;
  virtual GpuCaps Caps() = 0;
  // The full-screen modes the screen offers.
  virtual std::vector<GpuDisplayMode> DisplayModes() = 0;

  // The display: presenting surfaces and the game-size back buffer.
  virtual GpuResult CreateDisplay(const GpuDisplayRequest& request) = 0;
  virtual void DestroyDisplay() = 0;
  virtual bool HasDisplay() const = 0;
  // Why the last display creation failed, for the log.
  virtual std::string LastError() const = 0;
  virtual GpuResult TestCooperativeLevel() = 0;
  virtual GpuResult SetExclusive() = 0;
  virtual GpuResult RestoreAllSurfaces() = 0;
  virtual GpuResult FlipStatus() = 0;
  virtual void SetVSync(bool on) = 0;
  // Shows the back buffer scaled into the window, then the cursor when given.
  virtual GpuResult Present(const GpuCursorOverlay* cursor) = 0;
  // Where the game's picture lies in the window, in window pixels (letterboxing included).
  virtual GpuRect PresentedArea() = 0;
  // The window as the window system shows it, from (0, 0); empty when it cannot be told. A
  // full-screen request that was not granted leaves it smaller than the desktop.
  virtual GpuRect WindowArea() = 0;

  // Surfaces. The back buffer exists while a display does.
  virtual GpuSurface BackBuffer() const = 0;
  virtual GpuResult CreateSurface(const GpuSurfaceDesc& desc, GpuSurface* out) = 0;
  virtual void ReleaseSurface(GpuSurface surface) = 0;
  virtual bool DescribeSurface(GpuSurface surface, GpuSurfaceDesc* out) = 0;
  // Pixels are 32-bit words 0xAARRGGBB, rows top first; a surface without alpha reads 0xFF.
  virtual GpuResult WritePixels(GpuSurface surface, const uint32_t* pixels, int stridePixels) = 0;
  virtual GpuResult ReadPixels(GpuSurface surface, const GpuRect& rect, uint32_t* out) = 0;
  virtual GpuResult ColourFill(GpuSurface surface, const GpuRect& rect, uint32_t argb) = 0;
  // Copies rect of one surface to (x, y) of another, same size.
  virtual GpuResult CopyRect(GpuSurface from, const GpuRect& rect, GpuSurface to, int x, int y) = 0;
  // Sets the alpha of every pixel of rect to 0xFF.
  virtual GpuResult FillAlpha(GpuSurface surface, const GpuRect& rect) = 0;

  // Scene and drawing.
  virtual GpuResult SetRenderTarget(GpuSurface surface) = 0;
  virtual GpuSurface RenderTarget() const = 0;
  virtual GpuResult BeginScene() = 0;
  virtual GpuResult EndScene() = 0;
  virtual GpuResult SetViewport(const GpuViewport& viewport) = 0;
  virtual GpuResult ClearDepth() = 0;
  virtual void SetTransform(GpuTransform which, const GpuMatrix& matrix) = 0;
  virtual void SetBlend(bool enabled, GpuBlendFactor source, GpuBlendFactor destination) = 0;
  virtual void SetStage(const GpuStageSetup& setup) = 0;
  virtual void SetTextureFactor(uint32_t argb) = 0;
  virtual void SetTexture(GpuSurface surface) = 0;
  virtual void SetAlphaTest(bool enabled, int reference) = 0;
  virtual void SetCull(GpuCull cull) = 0;
  virtual void SetFilter(GpuFilter filter) = 0;
  virtual void SetAddress(GpuAddress u, GpuAddress v) = 0;
  virtual void SetDepth(bool test, bool write) = 0;
  virtual void SetLighting(bool on) = 0;
  // Gouraud blends the vertex colours across a triangle; flat paints it in its first vertex's.
  virtual void SetShadeMode(bool gouraud) = 0;
  virtual void SetAmbient(uint32_t argb) = 0;
  virtual void SetMaterial(const GpuMaterial& material) = 0;
  virtual GpuResult DrawPrimitive(GpuPrimitive type, GpuVertexFormat format, const void* vertices,
                                  int count) = 0;
};

// The OpenGL device over an SDL2 window. Made once; the GL context is created on the first
// display and belongs to the thread that made it.
std::unique_ptr<GpuDevice> CreateOpenGlDevice();
