#pragma once
// The OpenGL 3.3 core side: one shader (vertex colour times the atlas's alpha), one vertex
// buffer refilled each frame, the atlas texture, an offscreen framebuffer, and read-back of the
// frame's pixels. Needs a current GL context (the window's).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/view/Matrix4x4.h"
#include "render/Batch.h"
#include "render/TextAtlas.h"

namespace render {

class Gpu {
 public:
  Gpu() = default;
  ~Gpu();
  Gpu(const Gpu&) = delete;
  Gpu& operator=(const Gpu&) = delete;

  bool Init(std::string* error);
  // Clears the bound framebuffer to a colour, with depth.
  void Clear(int width, int height, eng::Color c);
  // Draws the batch through `matrix` (clip space), with depth testing for the world.
  void Draw(const Batch& batch, const eng::Matrix4x4& matrix, bool depth, int width, int height);
  void UploadAtlas(TextAtlas& atlas);

  // An offscreen colour and depth target; Bind(0) goes back to the window.
  bool MakeOffscreen(int width, int height);
  void BindOffscreen(bool on);
  // The bound framebuffer's pixels, RGBA, top row first.
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int matrixLoc_ = -1;
  int drawCalls_ = 0;
  std::size_t capacity_ = 0;
};

// Orthographic pixels (y down) to clip space.
eng::Matrix4x4 PixelMatrix(int width, int height);

}  // namespace render
