/*
 * Implements the GpuDevice interface on SDL2 and OpenGL 3.3 core. It opens a context on the given
 * window and keeps a game-size back buffer surface as the default render target. At Present it
 * scales that buffer into the window with a flipped blit and can draw a cursor quad over it.
 * Render-state setters compare against cached values (std::optional, empty meaning unknown) and
 * touch GL only on a change. Each first calls Flush, so triangles already queued by DrawPrimitive
 * are drawn under the state they were queued with. IssueDraw reads the current texture, viewport,
 * matrices and lighting at draw time, and a context must exist (through CreateDisplay) before
 * surfaces or GL state can be made.
 */
#include "platform/gpu/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/window/ShownWindowSize.h"

namespace {

// Computes out = a·b, row by column. The result is built in a local, so out may be the same object
// as a or b.
void Multiply(const GpuMatrix& a, const GpuMatrix& b, GpuMatrix* out) {
  GpuMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  *out = r;
}

// A value outside the enum falls back to GL_ONE; the two mappers below fall back in the same way.
GLenum BlendFactor(GpuBlendFactor f) {
  switch (f) {
    case GpuBlendFactor::Zero: return GL_ZERO;
    case GpuBlendFactor::One: return GL_ONE;
    case GpuBlendFactor::SrcColour: return GL_SRC_COLOR;
    case GpuBlendFactor::InvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case GpuBlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

GLenum AddressMode(GpuAddress a) {
  switch (a) {
    case GpuAddress::Wrap: return GL_REPEAT;
    case GpuAddress::Mirror: return GL_MIRRORED_REPEAT;
    case GpuAddress::Clamp: return GL_CLAMP_TO_EDGE;
  }
  return GL_CLAMP_TO_EDGE;
}

GLenum PrimitiveMode(GpuPrimitive p) {
  switch (p) {
    case GpuPrimitive::PointList: return GL_POINTS;
    case GpuPrimitive::LineList: return GL_LINES;
    case GpuPrimitive::LineStrip: return GL_LINE_STRIP;
    case GpuPrimitive::TriangleList: return GL_TRIANGLES;
    case GpuPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GpuPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// Extracts one 8-bit channel as a value from 0 to 1. For example, Channel(0xFF804020, 8) takes
// 0x40 = 64 and gives 64/255 ≈ 0.251; shifts 16, 8 and 0 give red, green and blue.
float Channel(uint32_t argb, int shift) { return ((argb >> shift) & 0xFF) / 255.0f; }

}  // namespace

std::unique_ptr<GpuDevice> CreateOpenGlDevice() { return std::make_unique<GlDevice>(); }

// Records whether SDL's video subsystem started, so the destructor quits it only in that case.
GlDevice::GlDevice() { videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

// The context is destroyed first, while video is still up, because DestroyContext makes the
// context current before deleting its objects.
GlDevice::~GlDevice() {
  DestroyContext();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlDevice::DisplayIndex() const {
  // The window is looked up by its stored id, not through window_. With no window this answers
  // display 0, and a negative error index from SDL also becomes 0.
  SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr;
  const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
  return index >= 0 ? index : 0;
}

GpuDesktop GlDevice::Desktop() {
  GpuDesktop desktop;
  const int display = DisplayIndex();
  SDL_DisplayMode mode;
  // Each query fills its fields only on success; a failed call leaves the GpuDesktop defaults in
  // place.
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    desktop.width = mode.w;
    desktop.height = mode.h;
    int bits = SDL_BITSPERPIXEL(mode.format);
    // Drivers without a real screen report no format; they draw in true colour.
    desktop.bitsPerPixel = bits >= 8 ? bits : 32;
  }
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    desktop.left = bounds.x;
    desktop.top = bounds.y;
  }
  SDL_Rect usable;
  // Converts SDL's x, y, w, h into edges, so usable bounds 0, 0, 1920, 1040 give {0, 0, 1920,
  // 1040}. Without usable bounds, the whole display rectangle is used instead.
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
    desktop.workArea = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  else
    desktop.workArea = {desktop.left, desktop.top, desktop.left + desktop.width, desktop.top + desktop.height};
  return desktop;
}

namespace {

std::string GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

GpuCaps GlDevice::Caps() {
  GpuCaps caps;
  // glGetIntegerv and glGetString need a current context, so without one the caps keep their
  // defaults.
  if (context_) {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    caps.maxTextureWidth = caps.maxTextureHeight = size;
    caps.driver = GlString(GL_VENDOR);
    caps.description = GlString(GL_RENDERER);
    caps.version = GlString(GL_VERSION);
  }
  return caps;
}

std::vector<GpuDisplayMode> GlDevice::DisplayModes() {
  std::vector<GpuDisplayMode> modes;
  const int display = DisplayIndex();
  // A negative count from SDL on error skips the loop and gives an empty list. Modes that SDL
  // fails to return are left out.
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0)
      modes.push_back({mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format))});
  }
  return modes;
}

bool GlDevice::EnsureContext(SDL_Window* window) {
  // A live context on the same window is kept. Any other window discards the old context together
  // with every surface it held.
  if (context_ && window == window_) return true;
  DestroyContext();
  if (!window) return false;
  // These attributes must be set before SDL_GL_CreateContext, which reads them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  context_ = SDL_GL_CreateContext(window);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  window_ = window;
  windowId_ = SDL_GetWindowID(window);
  // The shader can only be built once the context exists. If the build fails, the new context is
  // torn down again.
  if (!program_.Build()) {
    error_ = "the drawing shader did not build";
    DestroyContext();
    return false;
  }
  // One vertex array, one streaming vertex buffer and one sampler on unit 0 serve every draw for
  // the context's life; the buffer is rebound before each upload.
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glGenSamplers(1, &sampler_);
  glBindSampler(0, sampler_);
  glActiveTexture(GL_TEXTURE0);
  // Pixels are 4 bytes, so at an alignment of 4 no row ever needs padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The scissor stays on so that ApplyViewport's scissor box also clips clears and draws to the
  // viewport.
  glEnable(GL_SCISSOR_TEST);
  // A flat triangle takes the colour of its first vertex.
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  ApplySampler();
  // Empty caches mean the GL state is unknown, so the first call to each setter after a new
  // context always reaches GL.
  gouraud_ = true;
  blend_.reset();
  stage_.reset();
  factor_.reset();
  alphaReference_.reset();
  cull_.reset();
  depth_.reset();
  return true;
}

void GlDevice::DestroyContext() {
  if (!context_) return;
  // The context is made current so the deletes below act on its objects.
  SDL_GL_MakeCurrent(window_, context_);
  for (auto& [id, surface] : surfaces_) {
    glDeleteFramebuffers(1, &surface.framebuffer);
    glDeleteRenderbuffers(1, &surface.depth);
    glDeleteTextures(1, &surface.texture);
  }
  surfaces_.clear();
  // Zeroing backBuffer_ makes HasDisplay false, and no handle is left naming a surface that has
  // just been cleared from the map.
  backBuffer_ = target_ = texture_ = 0;
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  program_.Destroy();
  SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  window_ = nullptr;
  windowId_ = 0;
}

GpuResult GlDevice::CreateDisplay(const GpuDisplayRequest& request) {
  // Any previous display is released first, which also draws pending triangles and drops the old
  // back buffer.
  DestroyDisplay();
  auto* window = static_cast<SDL_Window*>(request.window);
  error_.clear();
  if (!window || request.width <= 0 || request.height <= 0) {
    error_ = "no window or an empty size";
    return GpuResult::InvalidArgument;
  }
  // A hosted window keeps the size and mode its host gave it; only an owned window is switched.
  if (!request.hostedWindow) {
    if (request.fullScreen) {
      // Full screen uses the desktop's own mode, so the game-size back buffer is scaled at Present
      // instead of the display mode changing.
      if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        error_ = std::string("full screen refused: ") + SDL_GetError();
        return GpuResult::WrongMode;
      }
    } else {
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, request.width, request.height);
    }
  }
  // The context must exist before CreateSurface, which returns NullPointer without one. On
  // failure, error_ holds the reason.
  if (!EnsureContext(window)) return GpuResult::Failed;
  fullScreen_ = request.fullScreen;
  SetVSync(request.vsync);

  GpuSurfaceDesc desc;
  desc.width = request.width;
  desc.height = request.height;
  desc.alpha = true;
  desc.renderTarget = true;
  // The back buffer has the requested game size, not the window's size, and is a render target
  // with alpha.
  GpuResult result = CreateSurface(desc, &backBuffer_);
  if (Failed(result)) return result;
  // Opaque black replaces the transparent fill that CreateSurface gives surfaces with alpha.
  ColourFill(backBuffer_, {0, 0, request.width, request.height}, 0xFF000000);
  SetRenderTarget(backBuffer_);
  SetViewport({0, 0, request.width, request.height, 0.0f, 1.0f});
  return GpuResult::Ok;
}

void GlDevice::DestroyDisplay() {
  // Pending triangles are drawn into the back buffer before it is released.
  Flush();
  if (backBuffer_) ReleaseSurface(backBuffer_);
  backBuffer_ = 0;
  target_ = 0;
  inScene_ = false;
}

GpuResult GlDevice::TestCooperativeLevel() {
  // The only lost state reported is the absence of a back buffer.
  return HasDisplay() ? GpuResult::Ok : GpuResult::SurfaceLost;
}

// The cursor is drawn with states of its own; the scene's come back for the next frame.
void GlDevice::ReapplyStates() {
  // The values are copied and the caches emptied so that each setter below sees a difference and
  // sends its state to GL again. This is needed because the cursor pass changed blend, depth,
  // cull, stage and alpha test directly. An alpha reference of -1 stands for a disabled test.
  const auto blend = blend_;
  const auto stage = stage_;
  const auto alpha = alphaReference_;
  const auto cull = cull_;
  const auto depth = depth_;
  blend_.reset();
  stage_.reset();
  alphaReference_.reset();
  cull_.reset();
  depth_.reset();
  if (blend) SetBlend(blend->enabled, blend->source, blend->destination);
  if (stage) SetStage(*stage);
  if (alpha) SetAlphaTest(*alpha >= 0, *alpha);
  if (cull) SetCull(*cull);
  if (depth) SetDepth(depth->first, depth->second);
}

void GlDevice::SetVSync(bool on) {
  // The setting is stored even without a context. CreateDisplay calls this again once the context
  // exists.
  vsync_ = on;
  if (context_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

GpuRect GlDevice::PresentedArea() {
  Surface* back = Find(backBuffer_);
  if (!back || !window_) return {};
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  int gw = back->desc.width, gh = back->desc.height;
  // A drawable with no size yet maps the back buffer 1:1.
  if (w <= 0 || h <= 0) return {0, 0, gw, gh};
  // Keep the game's aspect: scale to the limiting side and centre (letterbox or pillarbox).
  double scale = std::min(double(w) / gw, double(h) / gh);
  // For example, a 640×480 game in a 1920×1080 drawable gives scale = min(3, 2.25) = 2.25 and size
  // 1440×1080. Then x = 240 and y = 0, so the area is {240, 0, 1680, 1080}; the +0.5 rounds to the
  // nearest pixel.
  int sw = int(gw * scale + 0.5), sh = int(gh * scale + 0.5);
  int x = (w - sw) / 2, y = (h - sh) / 2;
  return {x, y, x + sw, y + sh};
}

GpuRect GlDevice::WindowArea() {
  int w = 0, h = 0;
  // Returns an empty rect when there is no window or its shown size cannot be read.
  if (!window_ || !platform::ShownWindowSize(window_, &w, &h)) return {};
  return {0, 0, w, h};
}

GpuResult GlDevice::Present(const GpuCursorOverlay* cursor) {
  // Queued triangles are drawn into the back buffer before it is copied to the window.
  Flush();
  Surface* back = Find(backBuffer_);
  if (!back || !context_) return GpuResult::NullPointer;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  GpuRect area = PresentedArea();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(*back));
  // The scissor would clip both the clear and the blit to the last viewport, so it stays off until
  // after the swap. The clear paints the bars outside the presented area black.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Our rows are stored top first; the window's are bottom first.
  bool exact = area.Width() == back->desc.width && area.Height() == back->desc.height;
  // Giving the destination y edges in reverse flips the image: with h = 1080, top 0 and bottom
  // 1080, back-buffer row 0 lands at window y 1080. An exact 1:1 size copies with nearest
  // filtering; any scaling uses linear.
  glBlitFramebuffer(0, 0, back->desc.width, back->desc.height, area.left, h - area.top, area.right,
                    h - area.bottom, GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);

  if (cursor) {
    Surface* image = Find(cursor->image);
    if (image) {
      // The cursor's position and size are in back-buffer pixels. They are scaled by the blit's
      // factor and offset by the bars, giving a quad in drawable pixels.
      double scale = double(area.Width()) / back->desc.width;
      float x0 = float(area.left + cursor->x * scale), y0 = float(area.top + cursor->y * scale);
      float x1 = float(x0 + image->desc.width * scale), y1 = float(y0 + image->desc.height * scale);
      // Each vertex is 32 bytes: x, y, z, w, then a packed colour, one further 32-bit field, and
      // u, v. The corners run from top left through top right and bottom right to bottom left.
      GpuColouredVertex quad[4] = {{x0, y0, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                                   {x1, y0, 0, 1, 0xFFFFFFFF, 0, 1, 0},
                                   {x1, y1, 0, 1, 0xFFFFFFFF, 0, 1, 1},
                                   {x0, y1, 0, 1, 0xFFFFFFFF, 0, 0, 1}};
      glViewport(0, 0, w, h);
      program_.Use();
      program_.SetVertexPath(GlProgram::VertexPath::ScreenPixels);
      program_.SetTargetMapping({0, 0, w, h, 0, 1}, 1.0f, false);
      // Colour and alpha are taken from the texture alone. The colour key comes from the overlay
      // and is switched off again after the draw.
      program_.SetStage({GpuStageArg::Texture, GpuStageOp::SelectArg1, GpuStageArg::Texture,
                         GpuStageOp::SelectArg1});
      program_.SetTextured(true);
      program_.SetAlphaTest(false, 0);
      program_.SetColourKey(true, cursor->colourKey);
      glBindTexture(GL_TEXTURE_2D, image->texture);
      // Unbinding the device sampler lets the cursor texture's own parameters decide its filtering
      // and wrapping; the sampler is rebound after the draw.
      glBindSampler(0, 0);
      glDisable(GL_BLEND);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
      glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
      glEnableVertexAttribArray(0);
      glEnableVertexAttribArray(1);
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
      // A size of GL_BGRA reads the colour's four bytes in B, G, R, A order and normalises them to
      // the range 0 to 1.
      glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 32, reinterpret_cast<void*>(16));
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      program_.SetColourKey(false, 0);
      glBindSampler(0, sampler_);
      ReapplyStates();
    }
  }
  SDL_GL_SwapWindow(window_);
  // The blit and the cursor pass changed the scissor, the bound framebuffer and the viewport, so
  // all three are restored here.
  glEnable(GL_SCISSOR_TEST);
  BindTarget();
  ApplyViewport();
  return GpuResult::Ok;
}

GpuResult GlDevice::SetRenderTarget(GpuSurface surface) {
  Flush();
  Surface* s = Find(surface);
  // Only surfaces made as render targets have a depth buffer and may be drawn into. When one is
  // refused, the current target stays.
  if (!s || !s->desc.renderTarget) return GpuResult::InvalidRenderTarget;
  target_ = surface;
  BindTarget();
  return GpuResult::Ok;
}

void GlDevice::BindTarget() {
  Surface* s = Find(target_);
  // A target of 0, or one no longer in the map, binds the window's framebuffer.
  glBindFramebuffer(GL_FRAMEBUFFER, s ? FramebufferOf(*s) : 0);
}

GpuResult GlDevice::BeginScene() {
  if (!HasDisplay()) return GpuResult::SurfaceLost;
  inScene_ = true;
  return GpuResult::Ok;
}

GpuResult GlDevice::EndScene() {
  // Pending triangles are drawn even when no scene was begun, before the failure is reported.
  Flush();
  if (!inScene_) return GpuResult::SceneEndFailed;
  inScene_ = false;
  glFlush();
  return GpuResult::Ok;
}

GpuResult GlDevice::SetViewport(const GpuViewport& viewport) {
  Surface* s = Find(target_);
  // The viewport must lie wholly inside the current target; having no target also fails.
  if (!s || viewport.width <= 0 || viewport.height <= 0 || viewport.x < 0 || viewport.y < 0 ||
      viewport.x + viewport.width > s->desc.width || viewport.y + viewport.height > s->desc.height)
    return GpuResult::InvalidArgument;
  // A viewport equal byte for byte is ignored without a flush. A changed one flushes first,
  // because IssueDraw maps queued vertices with whatever viewport_ holds when they are drawn.
  if (std::memcmp(&viewport, &viewport_, sizeof viewport) == 0) return GpuResult::Ok;
  Flush();
  viewport_ = viewport;
  ApplyViewport();
  return GpuResult::Ok;
}

void GlDevice::ApplyViewport() {
  if (!context_) return;
  // The scissor box follows the viewport, so with GL_SCISSOR_TEST on nothing is drawn or cleared
  // outside it.
  glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  glDepthRange(viewport_.minZ, viewport_.maxZ);
}

GpuResult GlDevice::ClearDepth() {
  if (!HasDisplay()) return GpuResult::SurfaceLost;
  Flush();
  // glClear obeys the depth mask, so depth writes are forced on here. Emptying depth_ makes the
  // next SetDepth send its mask again.
  depth_.reset();
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  return GpuResult::Ok;
}

void GlDevice::SetTransform(GpuTransform which, const GpuMatrix& matrix) {
  const GpuMatrix& current =
      which == GpuTransform::World ? world_ : which == GpuTransform::View ? view_ : projection_;
  // An equal matrix skips the flush; otherwise pending triangles are drawn with the old matrices
  // before the new one is stored.
  if (std::memcmp(&current, &matrix, sizeof matrix) == 0) return;
  Flush();
  switch (which) {
    case GpuTransform::World: world_ = matrix; break;
    case GpuTransform::View: view_ = matrix; break;
    case GpuTransform::Projection: projection_ = matrix; break;
  }
}

void GlDevice::SetBlend(bool enabled, GpuBlendFactor source, GpuBlendFactor destination) {
  if (!context_) return;
  const Blend wanted{enabled, source, destination};
  // Two disabled states count as equal whatever their factors. An empty cache never matches, so
  // the first call always sends GL its state.
  if (blend_ == wanted || (blend_ && !enabled && !blend_->enabled)) return;
  Flush();
  blend_ = wanted;
  if (!enabled) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendFunc(BlendFactor(source), BlendFactor(destination));
}

void GlDevice::SetStage(const GpuStageSetup& setup) {
  if (!context_ || stage_ == setup) return;
  Flush();
  stage_ = setup;
  program_.Use();
  program_.SetStage(setup);
}

void GlDevice::SetTextureFactor(uint32_t argb) {
  if (!context_ || factor_ == argb) return;
  Flush();
  factor_ = argb;
  program_.Use();
  program_.SetTextureFactor(argb);
}

void GlDevice::SetTexture(GpuSurface surface) {
  const GpuSurface wanted = Find(surface) ? surface : 0;
  if (wanted == texture_) return;
  Flush();
  texture_ = wanted;
}

void GlDevice::SetAlphaTest(bool enabled, int reference) {
  // A disabled test is cached as -1, so every disabled call matches any other, whatever its
  // reference.
  const int wanted = enabled ? reference : -1;
  if (!context_ || alphaReference_ == wanted) return;
  Flush();
  alphaReference_ = wanted;
  program_.Use();
  program_.SetAlphaTest(enabled, reference);
}

void GlDevice::SetCull(GpuCull cull) {
  if (!context_ || cull_ == cull) return;
  Flush();
  cull_ = cull;
  if (cull == GpuCull::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  // Our targets are drawn with y pointing down, so a turn that is clockwise on screen is
  // counter-clockwise to GL.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  // With GL_CCW as the front face, a triangle that is clockwise on screen is GL's front, so
  // Clockwise culls GL_FRONT.
  glCullFace(cull == GpuCull::Clockwise ? GL_FRONT : GL_BACK);
}

void GlDevice::SetFilter(GpuFilter filter) {
  // Filter and addressing need no context. They are stored and written into the sampler by
  // ApplySampler, which EnsureContext also calls.
  if (filter == filter_) return;
  Flush();
  filter_ = filter;
  ApplySampler();
}

void GlDevice::SetAddress(GpuAddress u, GpuAddress v) {
  if (u == addressU_ && v == addressV_) return;
  Flush();
  addressU_ = u;
  addressV_ = v;
  ApplySampler();
}

void GlDevice::ApplySampler() {
  if (!context_) return;
  bool point = filter_ == GpuFilter::Point;
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  // Minification always uses a mipmap mode. Surfaces without mipmaps are limited to level 0 at
  // creation, so they still sample.
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER,
                      point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, AddressMode(addressU_));
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, AddressMode(addressV_));
}

void GlDevice::SetDepth(bool test, bool write) {
  if (!context_ || depth_ == std::make_pair(test, write)) return;
  Flush();
  depth_ = std::make_pair(test, write);
  if (test) {
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL, a fragment at the same depth as the stored value passes.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetLighting(bool on) {
  // Lighting, ambient and material only feed IssueDraw, so no GL call is made. SetAmbient and
  // SetMaterial compare nothing and flush on every call.
  if (on == lighting_) return;
  Flush();
  lighting_ = on;
}

void GlDevice::SetShadeMode(bool gouraud) {
  if (!context_ || gouraud == gouraud_) return;
  Flush();
  gouraud_ = gouraud;
  program_.Use();
  program_.SetFlatShading(!gouraud);
}

void GlDevice::SetAmbient(uint32_t argb) {
  Flush();
  ambient_ = argb;
}

void GlDevice::SetMaterial(const GpuMaterial& material) {
  Flush();
  material_ = material;
}

void GlDevice::UpdateMaterialColour() {
  // With no lights the lit colour is the ambient light times the material's ambient plus its
  // emissive colour; alpha is the material's diffuse alpha.
  float c[4];
  float ambient[3] = {Channel(ambient_, 16), Channel(ambient_, 8), Channel(ambient_, 0)};
  for (int i = 0; i < 3; ++i)
    c[i] = std::clamp(ambient[i] * material_.ambient[i] + material_.emissive[i], 0.0f, 1.0f);
  c[3] = std::clamp(material_.diffuse[3], 0.0f, 1.0f);
  program_.SetMaterialColour(c);
}

void GlDevice::UpdateMatrix() {
  GpuMatrix wv, wvp;
  // The matrix is composed as world × view × projection and recomputed for every draw that is not
  // in screen pixels.
  Multiply(world_, view_, &wv);
  Multiply(wv, projection_, &wvp);
  program_.SetMatrix(wvp.m);
}

GpuResult GlDevice::DrawPrimitive(GpuPrimitive type, GpuVertexFormat format, const void* vertices,
                                  int count) {
  if (!HasDisplay() || !context_) return GpuResult::SurfaceLost;
  // A null array or a non-positive count is rejected before anything is queued.
  if (!vertices || count <= 0) return GpuResult::InvalidArgument;
  // Both coloured formats share the vertex layout, so their triangles can wait to be drawn together.
  const bool batchable = (format == GpuVertexFormat::Lit || format == GpuVertexFormat::Transformed) &&
                         (type == GpuPrimitive::TriangleFan || (type == GpuPrimitive::TriangleList && count % 3 == 0));
  // Draws that cannot be batched flush the queue first so the draw order is kept. These include
  // Unlit draws and lists whose count is not a multiple of 3.
  if (!batchable) {
    Flush();
    return IssueDraw(PrimitiveMode(type), format, vertices, count);
  }
  // The queue holds one vertex format at a time, because IssueDraw chooses the attribute layout
  // and vertex path by format.
  if (format != pendingFormat_) Flush();
  pendingFormat_ = format;
  // Both batchable formats are read as GpuColouredVertex, the 32-byte layout that IssueDraw
  // uploads.
  const auto* v = static_cast<const GpuColouredVertex*>(vertices);
  if (type == GpuPrimitive::TriangleList) {
    pending_.insert(pending_.end(), v, v + count);
  } else {
    // Each fan triangle starts at the vertex a fan would colour a flat triangle by; the order
    // is a rotation, so the winding stays.
    for (int i = 1; i + 1 < count; ++i) {
      pending_.push_back(v[i]);
      pending_.push_back(v[i + 1]);
      pending_.push_back(v[0]);
    }
  }
  // A bounded batch keeps the upload small.
  if (pending_.size() >= 6 * 4096) Flush();
  return GpuResult::Ok;
}

void GlDevice::Flush() {
  if (pending_.empty()) return;
  // The whole queue goes out as one GL_TRIANGLES draw, in the format it was gathered in.
  IssueDraw(GL_TRIANGLES, pendingFormat_, pending_.data(), int(pending_.size()));
  pending_.clear();
}

GpuResult GlDevice::IssueDraw(GLenum mode, GpuVertexFormat format, const void* vertices, int count) {
  // Texture, target mapping and vertex data are all set on every draw from the current fields, so
  // the cursor pass's settings are replaced here.
  program_.Use();
  Surface* texture = Find(texture_);
  program_.SetTextured(texture != nullptr);
  glBindTexture(GL_TEXTURE_2D, texture ? texture->texture : 0);
  program_.SetTargetMapping(viewport_, -1.0f, true);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Each draw replaces the buffer's whole contents with count × 32 bytes from the caller.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * 32, vertices, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(2);
  // Texture coordinates sit at byte 24 in every format.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
  if (format == GpuVertexFormat::Unlit) {
    // Unlit vertices supply only x, y, z, and GL fills w with 1. Their colour attribute is
    // switched off and held at constant white.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1, 1, 1, 1);
  } else {
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 32, reinterpret_cast<void*>(16));
  }
  // Transformed vertices are already in target pixels and skip the matrices. The others get
  // world·view·projection, and only Unlit vertices with lighting on take the material colour.
  if (format == GpuVertexFormat::Transformed) {
    program_.SetVertexPath(GlProgram::VertexPath::ScreenPixels);
  } else {
    UpdateMatrix();
    bool lit = format == GpuVertexFormat::Unlit && lighting_;
    if (lit) UpdateMaterialColour();
    program_.SetVertexPath(lit ? GlProgram::VertexPath::Material : GlProgram::VertexPath::Transform);
  }
  glDrawArrays(mode, 0, count);
  // Only GL_OUT_OF_MEMORY is reported; any other error flag read here gives Ok.
  return glGetError() == GL_OUT_OF_MEMORY ? GpuResult::OutOfVideoMemory : GpuResult::Ok;
}
