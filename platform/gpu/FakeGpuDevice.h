#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/gpu/GpuDevice.h"

// A scripted device for tests of the display layer. Surfaces are plain memory (fills, copies
// and read-backs work; drawing is only recorded). Any operation can be told to return chosen
// results for its next calls, and the device can be lost until its surfaces are restored.
class FakeGpuDevice final : public GpuDevice {
 public:
  // Queues results for the next calls of an operation ("CreateDisplay", "BeginScene", ...).
  void FailNext(const std::string& operation, GpuResult result, int times = 1);
  // Loses the surfaces: the cooperative-level test and drawing report SurfaceLost until
  // RestoreAllSurfaces runs.
  void LoseDevice() { lost_ = true; }
  const std::vector<std::string>& Calls() const { return calls_; }
  int CountCalls(const std::string& prefix) const;
  void ClearCalls() { calls_.clear(); }

  GpuDesktop desktop{1024, 768, 32, {0, 0, 1024, 740}};
  GpuCaps caps{2048, 2048, true, false, true, false, 64u << 20, "Fake driver", "Scripted device", "1.0"};
  std::vector<GpuDisplayMode> modes;
  GpuDisplayRequest lastDisplay;
  // Where the picture lies in the window; empty: the display's own size at the corner.
  GpuRect presentedArea;
  // The window as shown; empty: the desktop after a full-screen display, else the display's size.
  GpuRect windowArea;
  GpuBlendFactor blendSource = GpuBlendFactor::One, blendDestination = GpuBlendFactor::Zero;
  bool blendEnabled = false;
  GpuStageSetup stage;
  GpuCull cull = GpuCull::None;
  GpuFilter filter = GpuFilter::Linear;
  GpuAddress addressU = GpuAddress::Wrap, addressV = GpuAddress::Wrap;
  GpuViewport viewport;
  GpuMatrix projection;
  GpuSurface texture = 0;
  bool depthTest = false, depthWrite = false, lighting = false, gouraud = false;
  int presents = 0;
  bool cursorPresented = false;
  // The cursor image of the last present, 0 without one.
  GpuSurface presentedCursor = 0;
  // The vertices of the last coloured primitive drawn (formats Lit and Transformed).
  std::vector<GpuColouredVertex> lastVertices;

  GpuDesktop Desktop() override { return desktop; }
  GpuCaps Caps() override { return caps; }
  std::vector<GpuDisplayMode> DisplayModes() override { return modes; }
  GpuResult CreateDisplay(const GpuDisplayRequest& request) override;
  void DestroyDisplay() override;
  bool HasDisplay() const override { return backBuffer_ != 0; }
  std::string LastError() const override { return "scripted failure"; }
  GpuResult TestCooperativeLevel() override;
  GpuResult SetExclusive() override { return Next("SetExclusive"); }
  GpuResult RestoreAllSurfaces() override;
  GpuResult FlipStatus() override { return Next("FlipStatus"); }
  void SetVSync(bool on) override { Record("SetVSync " + std::to_string(on)); }
  GpuResult Present(const GpuCursorOverlay* cursor) override;
  GpuRect PresentedArea() override;
  GpuRect WindowArea() override;

  GpuSurface BackBuffer() const override { return backBuffer_; }
  GpuResult CreateSurface(const GpuSurfaceDesc& desc, GpuSurface* out) override;
  void ReleaseSurface(GpuSurface surface) override;
  bool DescribeSurface(GpuSurface surface, GpuSurfaceDesc* out) override;
  GpuResult WritePixels(GpuSurface surface, const uint32_t* pixels, int stridePixels) override;
  GpuResult ReadPixels(GpuSurface surface, const GpuRect& rect, uint32_t* out) override;
  GpuResult ColourFill(GpuSurface surface, const GpuRect& rect, uint32_t argb) override;
  GpuResult CopyRect(GpuSurface from, const GpuRect& rect, GpuSurface to, int x, int y) override;
  GpuResult FillAlpha(GpuSurface surface, const GpuRect& rect) override;

  GpuResult SetRenderTarget(GpuSurface surface) override;
  GpuSurface RenderTarget() const override { return target_; }
  GpuResult BeginScene() override;
  GpuResult EndScene() override;
  GpuResult SetViewport(const GpuViewport& viewport) override;
  GpuResult ClearDepth() override { return Next("ClearDepth"); }
  void SetTransform(GpuTransform which, const GpuMatrix& matrix) override;
  void SetBlend(bool enabled, GpuBlendFactor source, GpuBlendFactor destination) override;
  void SetStage(const GpuStageSetup& setup) override { stage = setup; }
  void SetTextureFactor(uint32_t) override {}
  void SetTexture(GpuSurface surface) override { texture = surface; }
  void SetAlphaTest(bool, int) override {}
  void SetCull(GpuCull c) override { cull = c; }
  void SetFilter(GpuFilter f) override { filter = f; }
  void SetAddress(GpuAddress u, GpuAddress v) override;
  void SetDepth(bool test, bool write) override;
  void SetLighting(bool on) override { lighting = on; }
  void SetShadeMode(bool on) override { gouraud = on; }
  void SetAmbient(uint32_t) override {}
  void SetMaterial(const GpuMaterial&) override {}
  GpuResult DrawPrimitive(GpuPrimitive type, GpuVertexFormat format, const void* vertices,
                          int count) override;

 private:
  struct Surface {
    GpuSurfaceDesc desc;
    std::vector<uint32_t> pixels;
  };
  GpuResult Next(const std::string& operation);
  void Record(const std::string& call) { calls_.push_back(call); }
  Surface* Find(GpuSurface id);

  std::map<std::string, std::deque<GpuResult>> scripted_;
  std::vector<std::string> calls_;
  std::map<GpuSurface, Surface> surfaces_;
  GpuSurface nextSurface_ = 1;
  GpuSurface backBuffer_ = 0;
  GpuSurface target_ = 0;
  bool lost_ = false;
};
