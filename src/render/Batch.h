#pragma once
// Vertices for one frame, collected by material: every shape and glyph shares one shader and one
// texture (glyphs and a white corner), so the frame draws as few calls as clip rectangles need.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace render {

struct Vertex {
  float x, y, z;
  float u, v;
  std::uint8_t r, g, b, a;
};

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  static Rgba From(eng::Color c);
  Rgba Scaled(float k) const;  // brighter or darker, alpha kept
  Rgba WithAlpha(float a) const;
};

// A run of triangles drawn with one clip rectangle (pixels, y down; w < 0: no clip).
struct Run {
  std::size_t first = 0, count = 0;
  int clipX = 0, clipY = 0, clipW = -1, clipH = 0;
};

class Batch {
 public:
  void Clear();
  // Starts a new run when the clip changes.
  void SetClip(int x, int y, int w, int h);
  void NoClip() { SetClip(0, 0, -1, 0); }
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
  // An axis-aligned quad in the batch's 2D space (z 0), untextured (the white texel).
  void Quad(float x, float y, float w, float h, Rgba c);
  void QuadUV(float x, float y, float w, float h, float u0, float v0, float u1, float v1, Rgba c);
  // A ring or disc (inner 0) around a centre.
  void Ring(float cx, float cy, float inner, float outer, Rgba c, int segments = 32);
  void Frame(float x, float y, float w, float h, float t, Rgba c);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }
  // The white texel's coordinates.
  void SetWhite(float u, float v) {
    whiteU_ = u;
    whiteV_ = v;
  }
  float whiteU() const { return whiteU_; }
  float whiteV() const { return whiteV_; }

 private:
  Run& current();
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace render
