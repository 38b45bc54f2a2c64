/*
 * Turns colours and simple 2D shapes into one growing list of triangle vertices, cut into runs
 * that each carry one clip rectangle. Quads, rings and frames all end in Triangle, which appends
 * to the vertex list and lengthens the latest run. A clip change must therefore come before the
 * shapes it is meant for. Clear empties both lists but keeps the white texel coordinates, so
 * SetWhite need not be repeated each frame.
 */
#include "render/Batch.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Rgba Rgba::From(eng::Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

Rgba Rgba::Scaled(float k) const {
  // Clamping comes before the narrowing cast: 200 scaled by 1.5 gives 300 and becomes 255, where a
  // bare cast would wrap it to 44.
  auto s = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * k), 0L, 255L)); };
  return {s(r), s(g), s(b), a};
}

// Multiplies the alpha already there instead of replacing it: 128 with 0.5 gives 64.
Rgba Rgba::WithAlpha(float alpha) const {
  return {r, g, b, static_cast<std::uint8_t>(std::lround(a * std::clamp(alpha, 0.0f, 1.0f)))};
}

void Batch::Clear() {
  vertices_.clear();
  runs_.clear();
}

Run& Batch::current() {
  if (runs_.empty()) runs_.push_back(Run{0, 0});
  return runs_.back();
}

void Batch::SetClip(int x, int y, int w, int h) {
  Run& r = current();
  if (r.clipX == x && r.clipY == y && r.clipW == w && r.clipH == h) return;
  // A run without triangles is retargeted, so repeated clip changes with nothing drawn between
  // them leave no empty runs behind.
  if (r.count == 0) {
    r.clipX = x, r.clipY = y, r.clipW = w, r.clipH = h;
    return;
  }
  runs_.push_back(Run{vertices_.size(), 0, x, y, w, h});
}

void Batch::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  Run& r = current();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  r.count += 3;
}

void Batch::QuadUV(float x, float y, float w, float h, float u0, float v0, float u1, float v1, Rgba c) {
  Vertex a{x, y, 0, u0, v0, c.r, c.g, c.b, c.a};
  Vertex b{x + w, y, 0, u1, v0, c.r, c.g, c.b, c.a};
  Vertex d{x, y + h, 0, u0, v1, c.r, c.g, c.b, c.a};
  Vertex e{x + w, y + h, 0, u1, v1, c.r, c.g, c.b, c.a};
  Triangle(a, b, e);
  Triangle(a, e, d);
}

void Batch::Quad(float x, float y, float w, float h, Rgba c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  QuadUV(x, y, w, h, whiteU_, whiteV_, whiteU_, whiteV_, c);
}

void Batch::Ring(float cx, float cy, float inner, float outer, Rgba c, int segments) {
  if (c.a == 0 || outer <= 0) return;
  const float step = 6.2831853f / static_cast<float>(segments);
  auto at = [&](float rad, int i) {
    float a = step * static_cast<float>(i);
    return Vertex{cx + std::cos(a) * rad, cy + std::sin(a) * rad, 0, whiteU_, whiteV_, c.r, c.g, c.b, c.a};
  };
  for (int i = 0; i < segments; ++i) {
    if (inner <= 0) {
      Triangle(Vertex{cx, cy, 0, whiteU_, whiteV_, c.r, c.g, c.b, c.a}, at(outer, i), at(outer, i + 1));
    } else {
      Triangle(at(inner, i), at(outer, i), at(outer, i + 1));
      Triangle(at(inner, i), at(outer, i + 1), at(inner, i + 1));
    }
  }
}

void Batch::Frame(float x, float y, float w, float h, float t, Rgba c) {
  Quad(x, y, w, t, c);
  Quad(x, y + h - t, w, t, c);
  // The sides are shortened by t at both ends so the corners are not blended twice in a
  // translucent colour. With h 50 and t 2 they are 46 high.
  Quad(x, y + t, t, h - 2 * t, c);
  Quad(x + w - t, y + t, t, h - 2 * t, c);
}

}  // namespace render
