/*
 * Manages the device's surfaces. Each one is a GL texture kept in surfaces_ under an integer id;
 * ids count from 1, so 0 means none. Render targets also get a 24-bit depth renderbuffer, and
 * FramebufferOf creates a framebuffer joining texture and depth the first time one is needed.
 * Every operation first flushes queued triangles, then binds the surface's framebuffer. Afterwards
 * it restores the current target and viewport through BindTarget and ApplyViewport. Rectangles are
 * clamped to the surface by ClampToSurface.
 */
#include <algorithm>
#include <vector>

#include "platform/gpu/GlDevice.h"

GlDevice::Surface* GlDevice::Find(GpuSurface surface) {
  auto it = surfaces_.find(surface);
  // The pointer stays valid until that id is erased, since unordered_map does not move its
  // elements on insertion.
  return it == surfaces_.end() ? nullptr : &it->second;
}

GLuint GlDevice::FramebufferOf(Surface& surface) {
  if (surface.framebuffer) return surface.framebuffer;
  GLint previous = 0;
  // The current binding is saved and restored, so making a framebuffer never changes where the
  // caller draws.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &surface.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.texture, 0);
  if (surface.depth)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depth);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  return surface.framebuffer;
}

GpuResult GlDevice::CreateSurface(const GpuSurfaceDesc& desc, GpuSurface* out) {
  Flush();
  if (!out) return GpuResult::InvalidArgument;
  *out = 0;
  if (!context_) return GpuResult::NullPointer;
  if (desc.width <= 0 || desc.height <= 0) return GpuResult::InvalidArgument;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (desc.width > maxSize || desc.height > maxSize) return GpuResult::OutOfVideoMemory;
  // Old error flags are drained so that the out-of-memory check below sees only errors from this
  // surface's calls.
  while (glGetError() != GL_NO_ERROR) {
  }

  Surface surface;
  surface.desc = desc;
  // Storage is always 8 bits per channel, whatever the caller asked for.
  surface.desc.bitsPerPixel = 32;
  glGenTextures(1, &surface.texture);
  glBindTexture(GL_TEXTURE_2D, surface.texture);
  // A surface without alpha reads alpha as 1 wherever it is sampled or read back.
  glTexImage2D(GL_TEXTURE_2D, 0, desc.alpha ? GL_RGBA8 : GL_RGB8, desc.width, desc.height, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  // WritePixels rebuilds the mipmaps after each upload.
  if (desc.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    // Limiting the texture to level 0 keeps it complete under the sampler's mipmap minification
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  if (desc.renderTarget) {
    glGenRenderbuffers(1, &surface.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, surface.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, desc.width, desc.height);
  }
  if (glGetError() == GL_OUT_OF_MEMORY) {
    // GL ignores the name 0, so deleting a depth buffer that was never made does nothing.
    glDeleteRenderbuffers(1, &surface.depth);
    glDeleteTextures(1, &surface.texture);
    return GpuResult::OutOfVideoMemory;
  }
  GpuSurface id = nextSurface_++;
  surfaces_[id] = surface;
  *out = id;
  // New surfaces start transparent black if they have alpha and opaque black if not.
  ColourFill(id, {0, 0, desc.width, desc.height}, desc.alpha ? 0 : 0xFF000000);
  return GpuResult::Ok;
}

void GlDevice::ReleaseSurface(GpuSurface id) {
  Flush();
  Surface* surface = Find(id);
  if (!surface) return;
  if (context_) {
    glDeleteFramebuffers(1, &surface->framebuffer);
    glDeleteRenderbuffers(1, &surface->depth);
    glDeleteTextures(1, &surface->texture);
  }
  surfaces_.erase(id);
  if (texture_ == id) texture_ = 0;
  if (target_ == id) {
    // Releasing the current target falls back to the back buffer, or to the window's framebuffer
    // when the back buffer itself was released.
    target_ = backBuffer_ != id ? backBuffer_ : 0;
    BindTarget();
  }
}

bool GlDevice::DescribeSurface(GpuSurface id, GpuSurfaceDesc* out) {
  Surface* surface = Find(id);
  if (!surface || !out) return false;
  *out = surface->desc;
  return true;
}

// For example, {-10, 5, 50, 900} on a 640×480 surface becomes {0, 5, 50, 480} and returns true. A
// rect wholly outside ends up empty and returns false.
bool GlDevice::ClampToSurface(const Surface& surface, GpuRect* rect) const {
  rect->left = std::max(rect->left, 0);
  rect->top = std::max(rect->top, 0);
  rect->right = std::min(rect->right, surface.desc.width);
  rect->bottom = std::min(rect->bottom, surface.desc.height);
  return rect->right > rect->left && rect->bottom > rect->top;
}

GpuResult GlDevice::WritePixels(GpuSurface id, const uint32_t* pixels, int stridePixels) {
  Flush();
  Surface* surface = Find(id);
  // The stride is in pixels and must cover a row. The whole surface is always written, starting
  // from the top left.
  if (!surface || !pixels || stridePixels < surface->desc.width) return GpuResult::InvalidArgument;
  glBindTexture(GL_TEXTURE_2D, surface->texture);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, stridePixels);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, surface->desc.width, surface->desc.height, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  // The row length is reset so later uploads read tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (surface->desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return GpuResult::Ok;
}

GpuResult GlDevice::ReadPixels(GpuSurface id, const GpuRect& rect, uint32_t* out) {
  Flush();
  Surface* surface = Find(id);
  GpuRect clamped = rect;
  // The rect must lie wholly inside the surface, because any change made by clamping rejects the
  // call. The caller then gets exactly Width × Height pixels, rows top first.
  if (!surface || !out || !ClampToSurface(*surface, &clamped) || !(clamped == rect))
    return GpuResult::InvalidArgument;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(*surface));
  glReadPixels(rect.left, rect.top, rect.Width(), rect.Height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
  BindTarget();
  return GpuResult::Ok;
}

GpuResult GlDevice::ColourFill(GpuSurface id, const GpuRect& rect, uint32_t argb) {
  Flush();
  Surface* surface = Find(id);
  if (!surface) return GpuResult::InvalidArgument;
  GpuRect r = rect;
  if (!ClampToSurface(*surface, &r)) return GpuResult::Ok;
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*surface));
  glEnable(GL_SCISSOR_TEST);
  // The scissor box limits glClear to the rect; ApplyViewport afterwards puts the viewport's
  // scissor back.
  glScissor(r.left, r.top, r.Width(), r.Height());
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // For example, 0xFF000000 clears to red 0, green 0, blue 0 and alpha 1.
  glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
               ((argb >> 24) & 0xFF) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  BindTarget();
  ApplyViewport();
  return GpuResult::Ok;
}

GpuResult GlDevice::FillAlpha(GpuSurface id, const GpuRect& rect) {
  Flush();
  Surface* surface = Find(id);
  if (!surface) return GpuResult::InvalidArgument;
  GpuRect r = rect;
  if (!ClampToSurface(*surface, &r)) return GpuResult::Ok;
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(*surface));
  glScissor(r.left, r.top, r.Width(), r.Height());
  // Only alpha is written, so the rect becomes opaque and keeps its colour.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  BindTarget();
  ApplyViewport();
  return GpuResult::Ok;
}

GpuResult GlDevice::CopyRect(GpuSurface fromId, const GpuRect& rect, GpuSurface toId, int x, int y) {
  Flush();
  Surface* from = Find(fromId);
  Surface* to = Find(toId);
  if (!from || !to) return GpuResult::InvalidArgument;
  GpuRect r = rect;
  if (!ClampToSurface(*from, &r)) return GpuResult::Ok;
  // The destination moves by whatever clamping cut off the source: a rect with left −5 clamped to
  // 0 shifts x by 5.
  x += r.left - rect.left;
  y += r.top - rect.top;
  // Width and height are then cut to the destination's right and bottom edges. A start outside the
  // destination fails.
  int w = std::min(r.Width(), to->desc.width - x), h = std::min(r.Height(), to->desc.height - y);
  if (x < 0 || y < 0 || w <= 0 || h <= 0) return GpuResult::InvalidArgument;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(*from));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, FramebufferOf(*to));
  // The scissor would clip the blit, so it is off for the copy. Equal source and destination sizes
  // make it a 1:1 pixel copy.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(r.left, r.top, r.left + w, r.top + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glEnable(GL_SCISSOR_TEST);
  BindTarget();
  ApplyViewport();
  return GpuResult::Ok;
}
