/*
 * Tests the OpenGL GpuDevice by drawing into a hidden 64×48 SDL window and reading results back
 * with ReadPixels. The fixture fixes all drawing state before each test: a pixel-exact
 * orthographic projection, point filtering, clamped addressing, an alpha test with reference 1, an
 * empty stage, a white texture factor and blending off. Texture creates and fills a surface, and
 * Quad draws a four-vertex fan whose texture coordinates span the whole texture. The tests check
 * upload order, alpha handling, stage operations, blending, viewports, render targets, cursor
 * presentation, batching order, shading, lines, culling and mipmaps. Colours are 32-bit with alpha
 * in the top byte, so 0xFFFF0000 is opaque red.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/GpuDevice.h"
#include "tests/platform/gpu/GlTestSupport.h"

namespace {

// Size of the window, the display and the default projection.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Orthographic projection as the display layer builds it: pixel edges at integer
// coordinates once the device has moved pixel centres onto them.
GpuMatrix Ortho(int w, int h) {
  // With p = -0.5, l = t = 0.5, r = w + 0.5 and b = h + 0.5. For w = 64 the x scale is 2/64 and
  // the x offset is -65/64. The y scale is negative (-2/h), so y grows downward on screen.
  const float p = -0.5f;
  float l = -p, r = w - p, t = -p, b = h - p;
  GpuMatrix m;
  m.m[0][0] = 2 / (r - l);
  m.m[1][1] = 2 / (t - b);
  m.m[3][0] = -(l + r) / (r - l);
  m.m[3][1] = -(t + b) / (t - b);
  return m;
}

// Every vertex gets 0.1 and 0.5 in the two fields after x and y, plus a second colour of
// 0xFF000000. Only position, diffuse colour and texture coordinates vary.
GpuColouredVertex V(float x, float y, uint32_t colour, float u, float v) {
  return {x, y, 0.1f, 0.5f, colour, 0xFF000000, u, v};
}

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = CreateOpenGlDevice();
    window = SDL_CreateWindow("gpu test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    GpuDisplayRequest request;
    request.window = window;
    request.width = kWidth;
    request.height = kHeight;
    // State is set only after the display exists. The alpha test with reference 1 drops texels of
    // alpha 0, which the alpha-zero and cursor tests rely on.
    ASSERT_EQ(device->CreateDisplay(request), GpuResult::Ok);
    device->SetTransform(GpuTransform::Projection, Ortho(kWidth, kHeight));
    device->SetFilter(GpuFilter::Point);
    device->SetAddress(GpuAddress::Clamp, GpuAddress::Clamp);
    device->SetAlphaTest(true, 1);
    // ModulateTintsByVertexColour draws with this empty stage.
    device->SetStage({});
    device->SetTextureFactor(0xFFFFFFFF);
    device->SetBlend(false, GpuBlendFactor::One, GpuBlendFactor::Zero);
  }
  void TearDown() override {
    // The device is released before the window it draws into is destroyed.
    device.reset();
    if (window) SDL_DestroyWindow(window);
  }

  uint32_t Pixel(GpuSurface s, int x, int y) {
    uint32_t p = 0;
    // The rect runs left, top, right, bottom with the right and bottom edges excluded, so this
    // reads exactly one pixel.
    EXPECT_EQ(device->ReadPixels(s, {x, y, x + 1, y + 1}, &p), GpuResult::Ok);
    return p;
  }

  GpuSurface Texture(int w, int h, const std::vector<uint32_t>& pixels, bool alpha = true) {
    GpuSurface s = 0;
    GpuSurfaceDesc desc;
    desc.width = w;
    desc.height = h;
    desc.alpha = alpha;
    EXPECT_EQ(device->CreateSurface(desc, &s), GpuResult::Ok);
    EXPECT_EQ(device->WritePixels(s, pixels.data(), w), GpuResult::Ok);
    return s;
  }

  void Quad(float x, float y, float w, float h, uint32_t colour) {
    // Corners run from top-left, clockwise on a y-down screen, with u and v spanning the whole
    // texture. CullingFollowsScreenWinding depends on this winding.
    GpuColouredVertex q[4] = {V(x, y, colour, 0, 0), V(x + w, y, colour, 1, 0), V(x + w, y + h, colour, 1, 1),
                              V(x, y + h, colour, 0, 1)};
    ASSERT_EQ(device->DrawPrimitive(GpuPrimitive::TriangleFan, GpuVertexFormat::Lit, q, 4), GpuResult::Ok);
  }

  std::unique_ptr<GpuDevice> device;
  SDL_Window* window = nullptr;
};

TEST_F(GlDeviceTest, WrittenPixelsReadBackTopRowFirst) {
  // Every pixel differs, so any flip or transposition shows.
  std::vector<uint32_t> image(5 * 3);
  // i × 0x0A0B0C stays below 2^24 and is distinct for all 15 pixels, and alpha is forced opaque.
  for (size_t i = 0; i < image.size(); ++i) image[i] = 0xFF000000u | uint32_t(i * 0x0A0B0C);
  GpuSurface s = Texture(5, 3, image);
  std::vector<uint32_t> back(image.size());
  ASSERT_EQ(device->ReadPixels(s, {0, 0, 5, 3}, back.data()), GpuResult::Ok);
  EXPECT_EQ(back, image);
}

TEST_F(GlDeviceTest, SurfaceWithoutAlphaReadsOpaque) {
  // With alpha off, the source alpha bytes 0x00 and 0x80 are ignored and read back as 0xFF.
  GpuSurface s = Texture(2, 1, {0x00123456, 0x80ABCDEF}, false);
  EXPECT_EQ(Pixel(s, 0, 0), 0xFF123456u);
  EXPECT_EQ(Pixel(s, 1, 0), 0xFFABCDEFu);
}

TEST_F(GlDeviceTest, PointSampledTextureDrawnOneToOneIsExact) {
  std::vector<uint32_t> image = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF,
                                 0xFF000000, 0xFF808080, 0xFF102030, 0xFF405060};
  GpuSurface tex = Texture(4, 2, image);
  device->SetTexture(tex);
  // Both arguments are the texture itself, so with white vertices the quad copies texels
  // unchanged.
  device->SetStage({GpuStageArg::Texture, GpuStageOp::Modulate, GpuStageArg::Texture, GpuStageOp::Modulate});
  ASSERT_EQ(device->BeginScene(), GpuResult::Ok);
  // The 4×2 quad at (10,7) covers pixels 10..13 × 7..8, one pixel per texel. The neighbours at
  // (9,7) and (14,8) must stay black.
  Quad(10, 7, 4, 2, 0xFFFFFFFF);
  ASSERT_EQ(device->EndScene(), GpuResult::Ok);
  std::vector<uint32_t> back(8);
  ASSERT_EQ(device->ReadPixels(device->BackBuffer(), {10, 7, 14, 9}, back.data()), GpuResult::Ok);
  EXPECT_EQ(back, image);
  EXPECT_EQ(Pixel(device->BackBuffer(), 9, 7), 0xFF000000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 14, 8), 0xFF000000u);
}

TEST_F(GlDeviceTest, AlphaZeroTexelIsNeverWritten) {
  // The first texel has alpha 0 and the alpha test at reference 1 drops it. The second has alpha 1
  // and passes.
  GpuSurface tex = Texture(2, 1, {0x00FF0000, 0x01FF0000});
  device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF00FF00);
  device->SetTexture(tex);
  // Blending off: without the alpha test both texels would land.
  Quad(0, 0, 2, 1, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFF00FF00u);
  // Only the colour channels of the second pixel are compared.
  EXPECT_EQ(Pixel(device->BackBuffer(), 1, 0) & 0x00FFFFFF, 0x00FF0000u);
}

TEST_F(GlDeviceTest, AlphaReplicateWritesAlphaAsGrey) {
  // Alpha 0x40 copied into each colour channel gives grey 0x404040. The white texture factor
  // supplies the alpha, so the pixel is opaque.
  GpuSurface tex = Texture(1, 1, {0x40FF0000});
  device->SetTexture(tex);
  device->SetStage({GpuStageArg::TextureAlphaReplicate, GpuStageOp::SelectArg1, GpuStageArg::TextureFactor,
                    GpuStageOp::SelectArg1});
  Quad(3, 3, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(device->BackBuffer(), 3, 3), 0xFF404040u);
  // Without a texture the diffuse alpha is replicated.
  device->SetTexture(0);
  device->SetStage({GpuStageArg::DiffuseAlphaReplicate, GpuStageOp::SelectArg1, GpuStageArg::TextureFactor,
                    GpuStageOp::SelectArg1});
  // Diffuse alpha 0x80 becomes 0x808080 whatever the vertex's colour bits are.
  Quad(4, 3, 1, 1, 0x80123456);
  EXPECT_EQ(Pixel(device->BackBuffer(), 4, 3), 0xFF808080u);
}

TEST_F(GlDeviceTest, ModulateTintsByVertexColour) {
  GpuSurface tex = Texture(1, 1, {0xFFFFFFFF});
  device->SetTexture(tex);
  Quad(0, 0, 1, 1, 0xFF00FF00);
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, BlendFactorsCombineWithDestination) {
  // The destination starts with blue 0x80. The result is source × source alpha + destination × 1,
  // so red 0xFF × 0x80/0xFF gives about 128 and blue stays 0x80.
  device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF000000 | 0x000080);
  device->SetBlend(true, GpuBlendFactor::SrcAlpha, GpuBlendFactor::One);
  Quad(0, 0, 1, 1, 0x80FF0000);
  uint32_t p = Pixel(device->BackBuffer(), 0, 0);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 1);
  EXPECT_EQ(p & 0xFF, 0x80u);
}

TEST_F(GlDeviceTest, ViewportShiftsAndClipsDrawing) {
  // Viewport fields are x, y, width, height, then a depth range of 0..1. The oversized quad must
  // land only on pixels 20..27 × 10..17. A viewport at x 60 with width 8 overruns the 64-pixel
  // target and is refused.
  ASSERT_EQ(device->SetViewport({20, 10, 8, 8, 0, 1}), GpuResult::Ok);
  device->SetTransform(GpuTransform::Projection, Ortho(8, 8));
  Quad(-4, -4, 100, 100, 0xFFFF0000);
  EXPECT_EQ(Pixel(device->BackBuffer(), 20, 10), 0xFFFF0000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 27, 17), 0xFFFF0000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 19, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 28, 17), 0xFF000000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 20, 18), 0xFF000000u);
  EXPECT_NE(device->SetViewport({60, 0, 8, 8, 0, 1}), GpuResult::Ok);
}

TEST_F(GlDeviceTest, RenderTargetRoundTripKeepsOrientation) {
  GpuSurfaceDesc desc;
  desc.width = 8;
  desc.height = 4;
  desc.alpha = true;
  desc.renderTarget = true;
  GpuSurface target = 0;
  // Draws corner pixels into an 8×4 render target, then copies it to (30,20) on the back buffer.
  // Both corners must appear unflipped in the copy and in the target itself. Untouched target
  // pixels read 0, transparent black.
  ASSERT_EQ(device->CreateSurface(desc, &target), GpuResult::Ok);
  ASSERT_EQ(device->SetRenderTarget(target), GpuResult::Ok);
  ASSERT_EQ(device->SetViewport({0, 0, 8, 4, 0, 1}), GpuResult::Ok);
  device->SetTransform(GpuTransform::Projection, Ortho(8, 4));
  Quad(0, 0, 1, 1, 0xFFFF0000);  // top-left red
  Quad(7, 3, 1, 1, 0xFF0000FF);  // bottom-right blue
  ASSERT_EQ(device->SetRenderTarget(device->BackBuffer()), GpuResult::Ok);
  ASSERT_EQ(device->CopyRect(target, {0, 0, 8, 4}, device->BackBuffer(), 30, 20), GpuResult::Ok);
  EXPECT_EQ(Pixel(device->BackBuffer(), 30, 20), 0xFFFF0000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 37, 23), 0xFF0000FFu);
  EXPECT_EQ(Pixel(target, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(target, 7, 3), 0xFF0000FFu);
  EXPECT_EQ(Pixel(target, 7, 0), 0u);
}

TEST_F(GlDeviceTest, FillAlphaSetsOnlyAlpha) {
  // The fill uses alpha 0. FillAlpha then sets alpha to 0xFF at (0,0) only, leaving colour alone,
  // and (1,1) keeps alpha 0.
  device->ColourFill(device->BackBuffer(), {0, 0, 2, 2}, 0x00336699);
  device->FillAlpha(device->BackBuffer(), {0, 0, 1, 1});
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFF336699u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 1, 1), 0x00336699u);
}

TEST_F(GlDeviceTest, PresentingWithCursorLeavesBackBufferUntouched) {
  // Presenting with a cursor overlay at (5,5) must not draw the cursor into the back buffer, and
  // must report the whole target as presented.
  GpuSurface cursor = Texture(4, 4, std::vector<uint32_t>(16, 0xFFFF00FF));
  device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF204060);
  GpuCursorOverlay overlay{cursor, 5, 5, 0x00FFFFFF};
  ASSERT_EQ(device->Present(&overlay), GpuResult::Ok);
  EXPECT_EQ(Pixel(device->BackBuffer(), 6, 6), 0xFF204060u);
  EXPECT_EQ(device->PresentedArea(), (GpuRect{0, 0, kWidth, kHeight}));
  // The scene's states survive the cursor's own: the alpha test still keeps alpha 0 out.
  device->SetTexture(Texture(1, 1, {0x00FF0000}));
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFF204060u);
}

TEST_F(GlDeviceTest, BatchedQuadsKeepTheirOrderAndStateChangesSplitThem) {
  // Quads drawn later overdraw earlier ones. (2,2) lies in both red quads, and (4,4) is inside the
  // blue one. (7,7) is outside all but the last quad, whose Zero/One blend leaves the destination
  // unchanged.
  GpuSurface red = Texture(1, 1, {0xFFFF0000});
  GpuSurface blue = Texture(1, 1, {0xFF0000FF});
  device->SetTexture(red);
  Quad(0, 0, 4, 4, 0xFFFFFFFF);
  Quad(2, 2, 4, 4, 0xFFFFFFFF);
  device->SetTexture(blue);
  Quad(3, 3, 4, 4, 0xFFFFFFFF);
  device->SetBlend(true, GpuBlendFactor::Zero, GpuBlendFactor::One);  // draws nothing visible
  Quad(0, 0, 8, 8, 0xFFFFFFFF);
  EXPECT_EQ(Pixel(device->BackBuffer(), 1, 1), 0xFFFF0000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 2, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(device->BackBuffer(), 4, 4), 0xFF0000FFu);
  EXPECT_EQ(Pixel(device->BackBuffer(), 7, 7), 0xFF000000u);
}

// Triangles of both coloured formats wait to be drawn together; a change of format draws what
// waits first, so the order holds.
TEST_F(GlDeviceTest, ScreenAndPreTransformedTrianglesKeepTheirOrder) {
  const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
  const auto list = [&](GpuVertexFormat format, float x, float y, uint32_t colour) {
    const GpuColouredVertex q[6] = {V(x, y, colour, 0, 0),         V(x + 4, y, colour, 0, 0),
                                    V(x + 4, y + 4, colour, 0, 0), V(x, y, colour, 0, 0),
                                    V(x + 4, y + 4, colour, 0, 0), V(x, y + 4, colour, 0, 0)};
    ASSERT_EQ(device->DrawPrimitive(GpuPrimitive::TriangleList, format, q, 6), GpuResult::Ok);
  };
  // The first red square covers (1,1). Green covers (2,2), and blue covers (3,3) and (6,3). The
  // final red square covers (5,5) on top of blue, and (8,8) lies outside every square.
  list(GpuVertexFormat::Lit, 0, 0, red);
  list(GpuVertexFormat::Transformed, 2, 2, green);
  list(GpuVertexFormat::Transformed, 3, 3, blue);
  list(GpuVertexFormat::Lit, 4, 4, red);
  EXPECT_EQ(Pixel(device->BackBuffer(), 1, 1), red);
  EXPECT_EQ(Pixel(device->BackBuffer(), 2, 2), green);
  EXPECT_EQ(Pixel(device->BackBuffer(), 3, 3), blue);
  EXPECT_EQ(Pixel(device->BackBuffer(), 5, 5), red);
  EXPECT_EQ(Pixel(device->BackBuffer(), 6, 3), blue);
  EXPECT_EQ(Pixel(device->BackBuffer(), 8, 8), 0xFF000000u);
}

TEST_F(GlDeviceTest, FlatShadingPaintsEachFanTriangleInItsFirstVertexColour) {
  const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
  // Screen vertices and pre-transformed vertices, both batched as triangle lists, must agree.
  for (GpuVertexFormat format : {GpuVertexFormat::Lit, GpuVertexFormat::Transformed}) {
    for (bool gouraud : {false, true}) {
      SCOPED_TRACE(std::string(format == GpuVertexFormat::Lit ? "screen" : "pre-transformed") + (gouraud ? " gouraud" : " flat"));
      // Cleared before each pass, because every pass draws over the same 16×16 area.
      device->ColourFill(device->BackBuffer(), {0, 0, kWidth, kHeight}, 0xFF000000);
      device->SetShadeMode(gouraud);
      GpuColouredVertex q[4] = {V(0, 0, red, 0, 0), V(16, 0, green, 1, 0), V(16, 16, blue, 1, 1),
                                V(0, 16, white, 0, 1)};
      ASSERT_EQ(device->DrawPrimitive(GpuPrimitive::TriangleFan, format, q, 4), GpuResult::Ok);
      // (14,1) lies in the fan's first triangle (vertices 0,1,2) and (1,14) in its second (0,2,3).
      // Flat shading must give each triangle the colour of its vertex after the shared hub, green
      // and blue; Gouraud shading blends instead.
      const uint32_t upperRight = Pixel(device->BackBuffer(), 14, 1);
      const uint32_t lowerLeft = Pixel(device->BackBuffer(), 1, 14);
      if (gouraud) {
        EXPECT_NE(upperRight, green);
        EXPECT_NE(lowerLeft, blue);
      } else {
        EXPECT_EQ(upperRight, green);
        EXPECT_EQ(lowerLeft, blue);
      }
    }
  }
}

TEST_F(GlDeviceTest, LineListDrawsLines) {
  // A horizontal line at y 30.5 from x 2 to x 12. At least 9 white pixels must turn up in rows
  // 29..31 over x 2..11.
  GpuColouredVertex line[2] = {V(2, 30.5f, 0xFFFFFFFF, 0, 0), V(12, 30.5f, 0xFFFFFFFF, 0, 0)};
  ASSERT_EQ(device->DrawPrimitive(GpuPrimitive::LineList, GpuVertexFormat::Lit, line, 2), GpuResult::Ok);
  int lit = 0;
  for (int y = 29; y <= 31; ++y)
    for (int x = 2; x < 12; ++x) lit += Pixel(device->BackBuffer(), x, y) == 0xFFFFFFFFu;
  EXPECT_GE(lit, 9);
}

TEST_F(GlDeviceTest, CullingFollowsScreenWinding) {
  // Screen-clockwise quad (y down): culled by clockwise culling, drawn with counter-clockwise.
  device->SetCull(GpuCull::Clockwise);
  Quad(0, 0, 2, 2, 0xFFFF0000);
  // The culled draw leaves the pixel black. The same quad then draws once culling is
  // counter-clockwise.
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFF000000u);
  device->SetCull(GpuCull::CounterClockwise);
  Quad(0, 0, 2, 2, 0xFFFF0000);
  EXPECT_EQ(Pixel(device->BackBuffer(), 0, 0), 0xFFFF0000u);
}

TEST_F(GlDeviceTest, MipmappedTextureMinifiesToAverage) {
  GpuSurfaceDesc desc;
  desc.width = desc.height = 4;
  desc.alpha = true;
  desc.mipmaps = true;
  GpuSurface tex = 0;
  ASSERT_EQ(device->CreateSurface(desc, &tex), GpuResult::Ok);
  std::vector<uint32_t> checker(16);
  // A 4×4 black-and-white checkerboard with mipmaps, drawn into one pixel. Linear filtering
  // samples the smaller levels, which average the two colours, so blue should read near 128.
  for (int i = 0; i < 16; ++i) checker[i] = ((i + i / 4) % 2) ? 0xFFFFFFFF : 0xFF000000;
  ASSERT_EQ(device->WritePixels(tex, checker.data(), 4), GpuResult::Ok);
  device->SetTexture(tex);
  device->SetFilter(GpuFilter::Linear);
  Quad(0, 0, 1, 1, 0xFFFFFFFF);
  uint32_t p = Pixel(device->BackBuffer(), 0, 0);
  EXPECT_NEAR(int(p & 0xFF), 128, 8);
}

}  // namespace
