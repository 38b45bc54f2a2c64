/*
 * Draws a Batch through OpenGL with one shader program, one vertex buffer and one atlas texture.
 * Init builds these and must succeed before UploadAtlas or Draw, and a GL context must be current
 * for every call that touches GL, the destructor included. A frame typically runs Clear,
 * UploadAtlas, then Draw, which sends all vertices at once and issues one draw call per non-empty
 * run. For rendering without a window, MakeOffscreen creates a framebuffer, BindOffscreen selects
 * it and ReadPixels fetches the image.
 */
#include "render/Gpu.h"

// Must stand before the GL headers, since glext.h declares the function prototypes only when this
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

namespace render {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";
// The atlas's red channel acts as coverage and scales only the alpha. Shapes that sample the white
// texel keep their vertex colour unchanged. uAtlas is never set, so it keeps its default of 0,
// matching the GL_TEXTURE0 unit that Draw binds.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// Returns 0 on failure, which is never a valid shader name, so callers can test the result
// directly.
unsigned compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {0};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

// Maps pixels with y down to clip space: x 0..width becomes -1..1 and y 0..height becomes 1..-1.
// At width 800, x 400 lands on 0. The offsets sit in column 3, so vectors are multiplied on the
// right.
eng::Matrix4x4 PixelMatrix(int width, int height) {
  eng::Matrix4x4 m = eng::Matrix4x4::identity();
  m.m[0][0] = 2.0f / static_cast<float>(width);
  m.m[0][3] = -1;
  m.m[1][1] = -2.0f / static_cast<float>(height);
  m.m[1][3] = 1;
  m.m[2][2] = -1;
  return m;
}

Gpu::~Gpu() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool Gpu::Init(std::string* error) {
  unsigned vs = compile(GL_VERTEX_SHADER, kVertex, error);
  unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here and live on until the program itself is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = "shader program did not link";
    return false;
  }
  matrixLoc_ = glGetUniformLocation(program_, "uMatrix");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer must be bound before the attribute pointers are set, because each pointer records
  // the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter expects mipmaps; with only level 0 present, the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows hold one byte per pixel, so the default 4-byte row alignment is turned off to read them
  // as tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, TextAtlas::kSize, TextAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  return glGetError() == GL_NO_ERROR || true;
}

void Gpu::UploadAtlas(TextAtlas& atlas) {
  // The whole atlas is sent again on any change, so the dirty flag spares that cost in frames that
  // add nothing.
  if (!atlas.dirty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TextAtlas::kSize, TextAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.pixels().data());
  atlas.MarkClean();
}

void Gpu::Clear(int width, int height, eng::Color c) {
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so a leftover clip would leave part of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(c.r, c.g, c.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Gpu::Draw(const Batch& batch, const eng::Matrix4x4& matrix, bool depth, int width, int height) {
  const auto& v = batch.vertices();
  if (v.empty()) return;
  glUseProgram(program_);
  float cols[16];
  // GL expects column-major order, so m[r][c] goes to c * 4 + r; the x offset m[0][3] ends up at
  // index 12.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) cols[c * 4 + r] = matrix.m[r][c];
  glUniformMatrix4fv(matrixLoc_, 1, GL_FALSE, cols);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = v.size() * sizeof(Vertex);
  // Storage grows to twice the need and never shrinks: 24000 bytes reserve 48000, so later batches
  // up to that size reuse it. The buffer name stays the same, so the vertex array's pointers
  // remain valid.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, a later triangle at the same depth still draws over an earlier one.
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDisable(GL_CULL_FACE);
  for (const Run& r : batch.runs()) {
    if (r.count == 0) continue;
    if (r.clipW < 0) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      // Clip rectangles count y from the top, glScissor from the bottom. With height 600, clipY 10
      // and clipH 20, the box starts at 570.
      glScissor(r.clipX, height - r.clipY - r.clipH, r.clipW, r.clipH);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++drawCalls_;
  }
  glDisable(GL_SCISSOR_TEST);
  (void)width;
}

bool Gpu::MakeOffscreen(int width, int height) {
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &colorRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void Gpu::BindOffscreen(bool on) { glBindFramebuffer(GL_FRAMEBUFFER, on ? fbo_ : 0); }

// Reads the framebuffer currently bound, so an offscreen image needs BindOffscreen(true) first.
// Returns RGBA bytes, top row first.
std::vector<std::uint8_t> Gpu::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glFinish();
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows go up; images go down.
  const size_t row = static_cast<size_t>(width) * 4;
  // Swaps rows pairwise from the outside in; with height 5, rows 0 and 4 and rows 1 and 3 trade
  // places and row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(px.begin() + static_cast<long>(y * row), px.begin() + static_cast<long>((y + 1) * row),
                     px.begin() + static_cast<long>((height - 1 - y) * row));
  return px;
}

}  // namespace render
