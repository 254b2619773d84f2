/*
 * Stands in for a fixed-function pipeline with one GLSL 3.30 program that handles vertex
 * placement, stage-0 texture combining, the alpha test and the colour key. Build compiles and
 * links the two sources below, looks up every uniform location and binds the sampler to texture
 * unit 0. Each setter then uploads one uniform group as plain numbers or integer codes. glUniform
 * writes to whichever program is current, so setters only reach this program while Use has made it
 * current.
 */
#include "platform/gpu/GlProgram.h"

#include <SDL2/SDL_log.h>

namespace {

// Path 1 maps target pixels straight to normalised device coordinates: with viewport x 0 and width
// 640, x 0 gives -1 and x 640 gives 1, and y is turned so the top row is +1. The final step
// applies the y sign and the shifts scaled by w, so they survive the perspective divide. It also
// stretches depth from 0..w to -w..w, which carries Direct3D's 0..1 depth range onto GL's -1..1.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uMatrix;
uniform int uPath;
uniform vec4 uViewport;   // x, y, width, height in target pixels
uniform vec3 uFlipShift;  // y sign, x shift, y shift (clip units)
uniform vec4 uMaterial;
out vec4 vColour;
flat out vec4 vFlatColour;
out vec2 vUv;
void main() {
  vec4 clip;
  if (uPath == 1) {
    vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                    1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
    clip = vec4(ndc, aPosition.z, 1.0);
  } else {
    clip = uMatrix * vec4(aPosition.xyz, 1.0);
  }
  vColour = (uPath == 2) ? uMaterial : aColour;
  vFlatColour = vColour;
  vUv = aUv;
  gl_Position = vec4(clip.x + uFlipShift.y * clip.w,
                     uFlipShift.x * clip.y + uFlipShift.z * clip.w,
                     clip.z * 2.0 - clip.w, clip.w);
}
)";

// Argument codes match StageArgCode, and any code above 3 reads the factor. Op 0 multiplies by the
// diffuse colour; any other op keeps the argument alone. The key and the alpha reference are
// compared on a rounded 0..255 scale, so an alpha of 0.5 counts as 128.
const char* kFragmentSource = R"(#version 330 core
in vec4 vColour;
flat in vec4 vFlatColour;
in vec2 vUv;
uniform bool uFlat;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform int uColourArg;  // 0 texture, 1 texture alpha replicated, 2 diffuse alpha replicated, 3 current, 4 factor
uniform int uColourOp;   // 0 modulate, 1 select argument 1
uniform int uAlphaArg;
uniform int uAlphaOp;
uniform vec4 uFactor;
uniform int uAlphaRef;   // < 0: no alpha test
uniform bool uColourKeyOn;
uniform vec3 uColourKey;
out vec4 fragColour;

vec4 Diffuse() { return uFlat ? vFlatColour : vColour; }

vec4 Argument(int which, vec4 tex) {
  if (which == 0) return tex;
  if (which == 1) return vec4(tex.a);
  if (which == 2) return vec4(Diffuse().a);
  if (which == 3) return Diffuse();
  return uFactor;
}

void main() {
  // An unbound texture stage reads as white, so untextured fills show the vertex colour.
  vec4 tex = uTextured ? texture(uTexture, vUv) : vec4(1.0);
  if (uColourKeyOn && all(equal(floor(tex.rgb * 255.0 + 0.5), uColourKey))) discard;
  vec3 colour = Argument(uColourArg, tex).rgb;
  if (uColourOp == 0) colour *= Diffuse().rgb;
  float alpha = Argument(uAlphaArg, tex).a;
  if (uAlphaOp == 0) alpha *= Diffuse().a;
  if (uAlphaRef >= 0 && floor(alpha * 255.0 + 0.5) < float(uAlphaRef)) discard;
  fragColour = vec4(colour, alpha);
}
)";

// Returns the shader name. When compilation fails, it logs the info log (at most 1023 characters),
// deletes the shader and returns 0.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    SDL_Log("GPU shader compile failed: %s", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

int StageArgCode(GpuStageArg arg) {
  switch (arg) {
    case GpuStageArg::Texture: return 0;
    case GpuStageArg::TextureAlphaReplicate: return 1;
    case GpuStageArg::DiffuseAlphaReplicate: return 2;
    case GpuStageArg::Current: return 3;
    case GpuStageArg::TextureFactor: return 4;
  }
  return 0;
}

// Spreads packed ARGB into RGBA floats in 0..1, so 0x80FF0000 gives (1, 0, 0, 0.502).
void UnpackArgb(uint32_t argb, float (&out)[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

bool GlProgram::Build() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
  // One failed stage discards both. GL ignores deleting name 0, so each name is passed as it
  // stands.
  if (!vs || !fs) {
    glDeleteShader(vs);
    glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders live on until the program is deleted, so flagging them now frees them
  // together with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    SDL_Log("GPU shader link failed: %s", log);
    Destroy();
    return false;
  }
  // A uniform the linker drops gets location -1, and GL ignores uploads to -1, so that uniform's
  // setter does nothing.
  matrix_ = glGetUniformLocation(program_, "uMatrix");
  path_ = glGetUniformLocation(program_, "uPath");
  viewport_ = glGetUniformLocation(program_, "uViewport");
  flipShift_ = glGetUniformLocation(program_, "uFlipShift");
  material_ = glGetUniformLocation(program_, "uMaterial");
  colourArg_ = glGetUniformLocation(program_, "uColourArg");
  colourOp_ = glGetUniformLocation(program_, "uColourOp");
  alphaArg_ = glGetUniformLocation(program_, "uAlphaArg");
  alphaOp_ = glGetUniformLocation(program_, "uAlphaOp");
  factor_ = glGetUniformLocation(program_, "uFactor");
  textured_ = glGetUniformLocation(program_, "uTextured");
  alphaTest_ = glGetUniformLocation(program_, "uAlphaRef");
  colourKey_ = glGetUniformLocation(program_, "uColourKey");
  colourKeyOn_ = glGetUniformLocation(program_, "uColourKeyOn");
  sampler_ = glGetUniformLocation(program_, "uTexture");
  flat_ = glGetUniformLocation(program_, "uFlat");
  // The sampler upload needs this program to be current before it points uTexture at texture unit
  // 0.
  Use();
  glUniform1i(sampler_, 0);
  return true;
}

void GlProgram::Destroy() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

void GlProgram::Use() const { glUseProgram(program_); }

void GlProgram::SetMatrix(const float (&m)[4][4]) const {
  // Row vectors times a row-major matrix equal the transposed matrix times column vectors,
  // which is what uploading the rows as GL columns gives.
  glUniformMatrix4fv(matrix_, 1, GL_FALSE, &m[0][0]);
}

void GlProgram::SetVertexPath(VertexPath path) const { glUniform1i(path_, static_cast<int>(path)); }

void GlProgram::SetTargetMapping(const GpuViewport& viewport, float ySign, bool halfPixel) const {
  glUniform4f(viewport_, float(viewport.x), float(viewport.y), float(viewport.width),
              float(viewport.height));
  // Half a pixel is one over the size because the clip range of 2 covers the whole viewport. A
  // width of 640 gives 1/640, half of one 2/640-wide pixel. A zero size gives no shift instead of
  // a division by zero.
  float shiftX = halfPixel && viewport.width > 0 ? 1.0f / viewport.width : 0.0f;
  float shiftY = halfPixel && viewport.height > 0 ? 1.0f / viewport.height : 0.0f;
  glUniform3f(flipShift_, ySign, shiftX, shiftY);
}

void GlProgram::SetMaterialColour(const float (&rgba)[4]) const { glUniform4fv(material_, 1, rgba); }

void GlProgram::SetStage(const GpuStageSetup& stage) const {
  glUniform1i(colourArg_, StageArgCode(stage.colourArg));
  // The shader treats only code 0 as modulate, so every other op becomes select argument 1.
  glUniform1i(colourOp_, stage.colourOp == GpuStageOp::Modulate ? 0 : 1);
  glUniform1i(alphaArg_, StageArgCode(stage.alphaArg));
  glUniform1i(alphaOp_, stage.alphaOp == GpuStageOp::Modulate ? 0 : 1);
}

void GlProgram::SetTextureFactor(uint32_t argb) const {
  float c[4];
  UnpackArgb(argb, c);
  glUniform4fv(factor_, 1, c);
}

void GlProgram::SetTextured(bool textured) const { glUniform1i(textured_, textured ? 1 : 0); }

// The shader reads a negative reference as no test, so disabling sends -1. The reference is
// compared with alpha rounded to 0..255.
void GlProgram::SetAlphaTest(bool enabled, int reference) const {
  glUniform1i(alphaTest_, enabled ? reference : -1);
}

void GlProgram::SetFlatShading(bool flat) const { glUniform1i(flat_, flat ? 1 : 0); }

// Only the low 24 bits are sent, as 0..255 channel values: 0xFF00FF becomes (255, 0, 255) and the
// top byte is dropped.
void GlProgram::SetColourKey(bool enabled, uint32_t rgb) const {
  glUniform1i(colourKeyOn_, enabled ? 1 : 0);
  glUniform3f(colourKey_, float((rgb >> 16) & 0xFF), float((rgb >> 8) & 0xFF), float(rgb & 0xFF));
}
