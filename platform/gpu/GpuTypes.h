#pragma once

#include <cstdint>
#include <string>

// Result codes keep the numbers of the Direct3D 7 results the display layer branches on,
// so log lines and the loss/restore logic read the same as the design they come from.
enum class GpuResult : uint32_t {
  Ok = 0,
  Failed = 0x80004005,
  NullPointer = 0x80004003,
  InvalidArgument = 0x80070057,
  NoExclusiveMode = 0x887600E1,
  OutOfVideoMemory = 0x8876017C,
  SurfaceLost = 0x887601C2,
  StillDrawing = 0x8876021C,
  ExclusiveModeAlreadySet = 0x88760245,
  WrongMode = 0x8876024B,
  InvalidRenderTarget = 0x88760028,
  SceneEndFailed = 0x887602FB,
};

inline bool Succeeded(GpuResult r) { return r == GpuResult::Ok; }
inline bool Failed(GpuResult r) { return r != GpuResult::Ok; }

// Direct3D primitive numbering.
enum class GpuPrimitive : int {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// The three 32-byte vertex layouts the renderer hands over.
enum class GpuVertexFormat {
  Lit,          // x, y, z, reserved, diffuse, specular, u, v: transformed, colour from the vertex
  Transformed,  // sx, sy, sz, rhw, diffuse, specular, u, v: already in render-target pixels
  Unlit,        // x, y, z, nx, ny, nz, u, v: transformed and lit by the material
};

struct GpuColouredVertex {
  float x, y, z, w;
  uint32_t diffuse;   // packed ARGB
  uint32_t specular;  // packed ARGB
  float u, v;
};
static_assert(sizeof(GpuColouredVertex) == 32);

struct GpuNormalVertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
static_assert(sizeof(GpuNormalVertex) == 32);

// Right and bottom exclusive, in pixels.
struct GpuRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const GpuRect&) const = default;
};

struct GpuViewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

// Row-vector 4x4 matrix (translation in the last row), as the renderer builds them.
struct GpuMatrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

enum class GpuTransform { World, View, Projection };

enum class GpuBlendFactor { Zero, One, SrcColour, InvSrcColour, SrcAlpha, InvSrcAlpha };

// Colour and alpha arguments and operations of texture stage 0.
enum class GpuStageArg { Texture, TextureAlphaReplicate, DiffuseAlphaReplicate, Current, TextureFactor };
enum class GpuStageOp { Modulate, SelectArg1 };

struct GpuStageSetup {
  GpuStageArg colourArg = GpuStageArg::Texture;
  GpuStageOp colourOp = GpuStageOp::Modulate;
  GpuStageArg alphaArg = GpuStageArg::Texture;
  GpuStageOp alphaOp = GpuStageOp::Modulate;
  bool operator==(const GpuStageSetup&) const = default;
};

enum class GpuCull { None, Clockwise, CounterClockwise };
enum class GpuFilter { Point, Linear };
enum class GpuAddress { Wrap, Mirror, Clamp };

struct GpuMaterial {
  float diffuse[4] = {1, 1, 1, 1};
  float ambient[4] = {1, 1, 1, 1};
  float specular[4] = {1, 1, 1, 1};
  float emissive[4] = {0, 0, 0, 1};
  float power = 1.0f;
};

// Opaque handle of a surface; 0 is none.
using GpuSurface = uint32_t;

struct GpuSurfaceDesc {
  int width = 0;
  int height = 0;
  bool alpha = false;         // has an alpha channel
  bool mipmaps = false;       // all mipmap levels, rebuilt from level 0 on every write
  bool renderTarget = false;  // can be drawn into (gets a depth buffer)
  bool systemMemory = false;  // plain surface the processor reads; never bound for drawing
  int bitsPerPixel = 32;
};

// The screen the game's window is on (the first screen before there is a window).
struct GpuDesktop {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
  GpuRect workArea;
  // Where the screen's top-left corner lies among all screens, as window positions are given.
  int left = 0;
  int top = 0;
};

struct GpuDisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 32;
};

struct GpuCaps {
  int maxTextureWidth = 0;
  int maxTextureHeight = 0;
  bool hardware = true;
  bool separateTextureMemories = false;
  bool specularGouraud = true;
  bool squareTexturesOnly = false;
  uint32_t freeVideoMemory = 0;  // bytes, 0 when unknown
  // What the driver says of itself, for the log.
  std::string driver;
  std::string description;
  std::string version;
};

// What the display is made of: the window to present into and the game-size back buffer.
struct GpuDisplayRequest {
  void* window = nullptr;  // SDL_Window*
  bool fullScreen = false;
  int width = 0;
  int height = 0;
  int depth = 32;
  bool hostedWindow = false;  // leave the window's size and position alone
  bool vsync = false;
};

// The software cursor as the presenter draws it over the scaled picture. Pixels of the key
// colour are transparent; the back buffer itself never receives the cursor.
struct GpuCursorOverlay {
  GpuSurface image = 0;
  int x = 0;  // top-left in back-buffer pixels
  int y = 0;
  uint32_t colourKey = 0x00FFFFFF;
};
