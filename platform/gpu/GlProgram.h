#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "platform/gpu/GpuTypes.h"

// The one shader program. It does what the fixed-function states of the display layer did:
// transform or pass through pre-transformed vertices, stage 0's modulate / select-argument-1
// with alpha replicate and the texture factor, the alpha test and the cursor's colour key.
class GlProgram {
 public:
  // Vertex paths, chosen per draw from the vertex format.
  enum class VertexPath : int { Transform = 0, ScreenPixels = 1, Material = 2 };

  bool Build();
  void Destroy();
  void Use() const;

  void SetMatrix(const float (&m)[4][4]) const;
  void SetVertexPath(VertexPath path) const;
  // Maps Direct3D-style target coordinates onto the bound GL framebuffer: viewport origin
  // and size, the y direction (-1 for our framebuffer objects, +1 for the window), and the
  // half-pixel shift that puts pixel centres on integer coordinates.
  void SetTargetMapping(const GpuViewport& viewport, float ySign, bool halfPixel) const;
  void SetMaterialColour(const float (&rgba)[4]) const;
  void SetStage(const GpuStageSetup& stage) const;
  void SetTextureFactor(uint32_t argb) const;
  void SetTextured(bool textured) const;
  void SetAlphaTest(bool enabled, int reference) const;
  void SetColourKey(bool enabled, uint32_t rgb) const;
  void SetFlatShading(bool flat) const;

 private:
  GLuint program_ = 0;
  GLint matrix_ = -1, path_ = -1, viewport_ = -1, flipShift_ = -1, material_ = -1;
  GLint colourArg_ = -1, colourOp_ = -1, alphaArg_ = -1, alphaOp_ = -1, factor_ = -1;
  GLint textured_ = -1, alphaTest_ = -1, colourKey_ = -1, colourKeyOn_ = -1, sampler_ = -1;
  GLint flat_ = -1;
};
