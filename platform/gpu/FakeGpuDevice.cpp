/*
 * Stands in for a graphics device in tests. Calls may be logged into calls_, and each then takes
 * the next queued result for its operation name, falling back to Ok. Surfaces are CPU pixel arrays
 * under increasing ids, so fills, copies and read-backs give real pixels, while draws only record
 * state. CreateDisplay makes the back buffer through CreateSurface and aims the render target at
 * it. LoseDevice sets lost_, which Present, BeginScene and DrawPrimitive report until
 * RestoreAllSurfaces succeeds.
 */
#include "platform/gpu/FakeGpuDevice.h"

#include <algorithm>

void FakeGpuDevice::FailNext(const std::string& operation, GpuResult result, int times) {
  // A count of zero or less queues nothing; new results wait behind any already queued.
  for (int i = 0; i < times; ++i) scripted_[operation].push_back(result);
}

int FakeGpuDevice::CountCalls(const std::string& prefix) const {
  // This is a prefix match: "Set" counts SetVSync, SetRenderTarget and SetViewport calls alike,
  // and an empty prefix counts every call.
  return int(std::count_if(calls_.begin(), calls_.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

GpuResult FakeGpuDevice::Next(const std::string& operation) {
  auto it = scripted_.find(operation);
  // Results come first in, first out per name; an operation never scripted, or whose queue is used
  // up, succeeds.
  if (it == scripted_.end() || it->second.empty()) return GpuResult::Ok;
  GpuResult r = it->second.front();
  it->second.pop_front();
  return r;
}

FakeGpuDevice::Surface* FakeGpuDevice::Find(GpuSurface id) {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? nullptr : &it->second;
}

GpuResult FakeGpuDevice::CreateDisplay(const GpuDisplayRequest& request) {
  Record(std::string("CreateDisplay ") + (request.fullScreen ? "full" : "window") + " " +
         std::to_string(request.width) + "x" + std::to_string(request.height) + "x" +
         std::to_string(request.depth));
  // The old back buffer goes before the scripted result is taken, so a scripted failure leaves no
  // display at all.
  DestroyDisplay();
  GpuResult r = Next("CreateDisplay");
  if (Failed(r)) return r;
  lastDisplay = request;
  lost_ = false;
  GpuSurfaceDesc desc{request.width, request.height, true, false, true, false, 32};
  // This takes its own "CreateSurface" result; if that fails, the back buffer and target stay 0,
  // even though lastDisplay and lost_ are already updated.
  r = CreateSurface(desc, &backBuffer_);
  target_ = backBuffer_;
  return r;
}

void FakeGpuDevice::DestroyDisplay() {
  if (backBuffer_) surfaces_.erase(backBuffer_);
  backBuffer_ = target_ = 0;
}

GpuResult FakeGpuDevice::TestCooperativeLevel() {
  GpuResult r = Next("TestCooperativeLevel");
  if (Failed(r)) return r;
  return HasDisplay() ? GpuResult::Ok : GpuResult::SurfaceLost;
}

GpuResult FakeGpuDevice::RestoreAllSurfaces() {
  Record("RestoreAllSurfaces");
  GpuResult r = Next("RestoreAllSurfaces");
  // A failed restore leaves the device lost.
  if (Succeeded(r)) lost_ = false;
  return r;
}

GpuResult FakeGpuDevice::Present(const GpuCursorOverlay* cursor) {
  Record("Present");
  GpuResult r = Next("Present");
  // The scripted result is used up even while lost, so a queued failure is spent here and the
  // present count stays the same.
  if (lost_) return GpuResult::SurfaceLost;
  if (Succeeded(r)) {
    ++presents;
    cursorPresented = cursor != nullptr;
    presentedCursor = cursor ? cursor->image : 0;
  }
  return r;
}

GpuRect FakeGpuDevice::PresentedArea() {
  // A zero or inverted width or height counts as unset.
  if (presentedArea.Width() > 0 && presentedArea.Height() > 0) return presentedArea;
  return {0, 0, lastDisplay.width, lastDisplay.height};
}

GpuRect FakeGpuDevice::WindowArea() {
  if (windowArea.Width() > 0 && windowArea.Height() > 0) return windowArea;
  // For example, a 640x480 full-screen display with no window area set reports the 1024x768
  // desktop.
  if (lastDisplay.fullScreen) return {0, 0, desktop.width, desktop.height};
  return {0, 0, lastDisplay.width, lastDisplay.height};
}

GpuResult FakeGpuDevice::CreateSurface(const GpuSurfaceDesc& desc, GpuSurface* out) {
  if (!out) return GpuResult::InvalidArgument;
  *out = 0;
  GpuResult r = Next("CreateSurface");
  if (Failed(r)) return r;
  // Surfaces with alpha start transparent black and others opaque black; ids start at 1 and only
  // increase, so 0 means none.
  Surface s{desc, std::vector<uint32_t>(size_t(desc.width) * desc.height, desc.alpha ? 0 : 0xFF000000)};
  *out = nextSurface_++;
  surfaces_[*out] = std::move(s);
  return GpuResult::Ok;
}

void FakeGpuDevice::ReleaseSurface(GpuSurface id) { surfaces_.erase(id); }

bool FakeGpuDevice::DescribeSurface(GpuSurface id, GpuSurfaceDesc* out) {
  Surface* s = Find(id);
  if (!s || !out) return false;
  *out = s->desc;
  return true;
}

GpuResult FakeGpuDevice::WritePixels(GpuSurface id, const uint32_t* pixels, int stride) {
  Surface* s = Find(id);
  if (!s || !pixels) return GpuResult::InvalidArgument;
  // The stride is in pixels; non-alpha surfaces get their alpha byte forced opaque whatever the
  // caller wrote.
  for (int y = 0; y < s->desc.height; ++y)
    for (int x = 0; x < s->desc.width; ++x)
      s->pixels[size_t(y) * s->desc.width + x] = pixels[size_t(y) * stride + x] | (s->desc.alpha ? 0 : 0xFF000000);
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::ReadPixels(GpuSurface id, const GpuRect& r, uint32_t* out) {
  Surface* s = Find(id);
  // The rectangle must lie wholly inside the surface; rows are written packed one after another,
  // and an empty rectangle writes nothing but succeeds.
  if (!s || !out || r.left < 0 || r.top < 0 || r.right > s->desc.width || r.bottom > s->desc.height)
    return GpuResult::InvalidArgument;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) *out++ = s->pixels[size_t(y) * s->desc.width + x];
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::ColourFill(GpuSurface id, const GpuRect& rect, uint32_t argb) {
  // The fill is logged before the surface is checked, so a fill of a missing surface still appears
  // in calls_ but takes no scripted result.
  Record("ColourFill " + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom));
  Surface* s = Find(id);
  if (!s) return GpuResult::InvalidArgument;
  GpuResult r = Next("ColourFill");
  if (Failed(r)) return r;
  // Clipped to the surface: a fill from x = -5 to 10 on an 8-wide surface sets columns 0 to 7.
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, s->desc.height); ++y)
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, s->desc.width); ++x)
      s->pixels[size_t(y) * s->desc.width + x] = argb;
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::CopyRect(GpuSurface fromId, const GpuRect& rect, GpuSurface toId, int x, int y) {
  Record("CopyRect");
  Surface* from = Find(fromId);
  Surface* to = Find(toId);
  if (!from || !to) return GpuResult::InvalidArgument;
  // Each pixel is clipped on its own against both surfaces, so a copy that lies partly outside
  // moves only the overlapping part.
  for (int j = 0; j < rect.Height(); ++j)
    for (int i = 0; i < rect.Width(); ++i) {
      int sx = rect.left + i, sy = rect.top + j, dx = x + i, dy = y + j;
      if (sx < 0 || sy < 0 || sx >= from->desc.width || sy >= from->desc.height) continue;
      if (dx < 0 || dy < 0 || dx >= to->desc.width || dy >= to->desc.height) continue;
      to->pixels[size_t(dy) * to->desc.width + dx] = from->pixels[size_t(sy) * from->desc.width + sx];
    }
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::FillAlpha(GpuSurface id, const GpuRect& rect) {
  Surface* s = Find(id);
  if (!s) return GpuResult::InvalidArgument;
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, s->desc.height); ++y)
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, s->desc.width); ++x)
      s->pixels[size_t(y) * s->desc.width + x] |= 0xFF000000;
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::SetRenderTarget(GpuSurface id) {
  Record("SetRenderTarget " + std::to_string(id));
  GpuResult r = Next("SetRenderTarget");
  if (Failed(r)) return r;
  // The scripted result is checked before the id; an unknown id leaves the current target
  // unchanged.
  if (!Find(id)) return GpuResult::InvalidRenderTarget;
  target_ = id;
  return GpuResult::Ok;
}

GpuResult FakeGpuDevice::BeginScene() {
  Record("BeginScene");
  GpuResult r = Next("BeginScene");
  if (Failed(r)) return r;
  return lost_ || !HasDisplay() ? GpuResult::SurfaceLost : GpuResult::Ok;
}

GpuResult FakeGpuDevice::EndScene() {
  Record("EndScene");
  return Next("EndScene");
}

GpuResult FakeGpuDevice::SetViewport(const GpuViewport& v) {
  Record("SetViewport " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.width) +
         "," + std::to_string(v.height));
  GpuResult r = Next("SetViewport");
  if (Succeeded(r)) viewport = v;
  return r;
}

void FakeGpuDevice::SetTransform(GpuTransform which, const GpuMatrix& matrix) {
  if (which == GpuTransform::Projection) projection = matrix;
}

void FakeGpuDevice::SetBlend(bool enabled, GpuBlendFactor source, GpuBlendFactor destination) {
  blendEnabled = enabled;
  // Disabling keeps the previous factors, so they still show what was last enabled.
  if (enabled) {
    blendSource = source;
    blendDestination = destination;
  }
}

void FakeGpuDevice::SetAddress(GpuAddress u, GpuAddress v) {
  addressU = u;
  addressV = v;
}

void FakeGpuDevice::SetDepth(bool test, bool write) {
  depthTest = test;
  depthWrite = write;
}

GpuResult FakeGpuDevice::DrawPrimitive(GpuPrimitive type, GpuVertexFormat format, const void* vertices, int count) {
  Record("DrawPrimitive " + std::to_string(int(type)) + " " + std::to_string(count));
  // Vertices are kept before the scripted result is taken, so even a failing draw updates
  // lastVertices; an Unlit draw leaves the previous ones.
  if (format != GpuVertexFormat::Unlit && vertices && count > 0) {
    const auto* first = static_cast<const GpuColouredVertex*>(vertices);
    lastVertices.assign(first, first + count);
  }
  GpuResult r = Next("DrawPrimitive");
  if (Failed(r)) return r;
  // A draw on a lost device reports SurfaceLost only when the scripted result was not a failure.
  return lost_ ? GpuResult::SurfaceLost : GpuResult::Ok;
}
