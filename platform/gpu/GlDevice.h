#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gpu/GlProgram.h"
#include "platform/gpu/GpuDevice.h"

// OpenGL 3.3 core backend. Every surface is a texture with its own framebuffer object, rows
// stored top first, so render targets read back the right way up; only presenting flips.
// The back buffer is a game-size surface that keeps its content between frames.
class GlDevice final : public GpuDevice {
 public:
  GlDevice();
  ~GlDevice() override;

  GpuDesktop Desktop() override;
  GpuCaps Caps() override;
  std::vector<GpuDisplayMode> DisplayModes() override;

  GpuResult CreateDisplay(const GpuDisplayRequest& request) override;
  void DestroyDisplay() override;
  bool HasDisplay() const override { return backBuffer_ != 0; }
  std::string LastError() const override { return error_; }
  GpuResult TestCooperativeLevel() override;
  GpuResult SetExclusive() override { return GpuResult::Ok; }
  GpuResult RestoreAllSurfaces() override { return GpuResult::Ok; }
  GpuResult FlipStatus() override { return GpuResult::Ok; }
  void SetVSync(bool on) override;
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
  GpuResult ClearDepth() override;
  void SetTransform(GpuTransform which, const GpuMatrix& matrix) override;
  void SetBlend(bool enabled, GpuBlendFactor source, GpuBlendFactor destination) override;
  void SetStage(const GpuStageSetup& setup) override;
  void SetTextureFactor(uint32_t argb) override;
  void SetTexture(GpuSurface surface) override;
  void SetAlphaTest(bool enabled, int reference) override;
  void SetCull(GpuCull cull) override;
  void SetFilter(GpuFilter filter) override;
  void SetAddress(GpuAddress u, GpuAddress v) override;
  void SetDepth(bool test, bool write) override;
  void SetLighting(bool on) override;
  void SetShadeMode(bool gouraud) override;
  void SetAmbient(uint32_t argb) override;
  void SetMaterial(const GpuMaterial& material) override;
  GpuResult DrawPrimitive(GpuPrimitive type, GpuVertexFormat format, const void* vertices,
                          int count) override;

 private:
  struct Surface {
    GpuSurfaceDesc desc;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
  };

  // Consecutive triangle fans and lists drawn with the same states are sent as one triangle
  // list; every state change and every surface operation sends what has gathered first.
  void Flush();
  void ReapplyStates();
  GpuResult IssueDraw(GLenum mode, GpuVertexFormat format, const void* vertices, int count);
  bool EnsureContext(SDL_Window* window);
  void DestroyContext();
  Surface* Find(GpuSurface surface);
  GLuint FramebufferOf(Surface& surface);
  void BindTarget();
  void ApplyViewport();
  void ApplySampler();
  void UpdateMatrix();
  void UpdateMaterialColour();
  bool ClampToSurface(const Surface& surface, GpuRect* rect) const;
  // The screen the window is on; full screen opens there.
  int DisplayIndex() const;

  bool videoStarted_ = false;
  std::string error_;
  SDL_Window* window_ = nullptr;
  // The window by its identifier: asking SDL for it is safe after the window has gone.
  uint32_t windowId_ = 0;
  SDL_GLContext context_ = nullptr;
  GlProgram program_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint sampler_ = 0;

  std::unordered_map<GpuSurface, Surface> surfaces_;
  GpuSurface nextSurface_ = 1;
  GpuSurface backBuffer_ = 0;
  GpuSurface target_ = 0;
  GpuSurface texture_ = 0;
  bool fullScreen_ = false;
  bool vsync_ = false;
  bool inScene_ = false;

  // Triangles of consecutive draws in one vertex format, drawn as one call at the next state
  // change (or when many have gathered).
  std::vector<GpuColouredVertex> pending_;
  GpuVertexFormat pendingFormat_ = GpuVertexFormat::Lit;
  struct Blend {
    bool enabled;
    GpuBlendFactor source, destination;
    bool operator==(const Blend&) const = default;
  };
  std::optional<Blend> blend_;
  std::optional<GpuStageSetup> stage_;
  std::optional<uint32_t> factor_;
  std::optional<int> alphaReference_;
  std::optional<GpuCull> cull_;
  std::optional<std::pair<bool, bool>> depth_;

  GpuViewport viewport_;
  GpuMatrix world_, view_, projection_;
  bool lighting_ = false;
  bool gouraud_ = true;
  uint32_t ambient_ = 0xFFFFFFFF;
  GpuMaterial material_;
  GpuFilter filter_ = GpuFilter::Linear;
  GpuAddress addressU_ = GpuAddress::Wrap, addressV_ = GpuAddress::Wrap;
};
