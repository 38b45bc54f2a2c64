/*
 * Builds simple solids and flat shapes out of triangles and appends them to a batch. Shape methods
 * lay out corners in local space, world() places them, and tri() shades each face with a single
 * brightness before adding it. Billboard skips both steps, as it gets world axes and stays unlit.
 * The writer keeps a reference to the batch, which must outlive it.
 */
#include "render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace render {

using eng::Vector3;

namespace {
constexpr float kTau = 6.2831853f;
Vector3 cross(Vector3 a, Vector3 b) { return Vector3::Cross(a, b); }

// Cosine and sine of i/n of a turn (started a quarter turn on when asked), kept per n.
struct Circle {
  std::vector<float> c, s;
};
const Circle& circle(int n, bool quarter = false) {
  // The tables hold n + 1 entries, so callers can read i + 1 on the last step without wrapping
  // round. Adding to a std::map does not move its other entries, so references returned earlier
  // stay valid.
  static std::map<std::pair<int, bool>, Circle> cache;
  auto key = std::make_pair(n, quarter);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Circle t;
  for (int i = 0; i <= n; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(n) + (quarter ? kTau / 4 : 0);
    t.c.push_back(std::cos(a));
    t.s.push_back(std::sin(a));
  }
  return cache.emplace(key, std::move(t)).first->second;
}
}  // namespace

MeshWriter::MeshWriter(Batch& batch, Vector3 lightDirection) : batch_(batch), light_(lightDirection.normalized()) {}

Vector3 MeshWriter::world(const Placed3D& at, Vector3 local) const {
  // Scale comes first, then rotation, then position, so the scale acts along the shape's own axes.
  return at.position + at.rotation * Vector3::Scale(local, at.scale);
}

void MeshWriter::tri(Vector3 a, Vector3 b, Vector3 c, Rgba col) {
  Vector3 n = cross(b - a, c - a);
  float len = n.magnitude();
  float lit = 1;
  // A triangle with almost no area has no usable normal; it keeps full brightness instead of
  // dividing by nearly zero.
  if (len > 1e-9f) {
    n = n * (1 / len);
    // Both faces lit alike: the light's angle to the face, whichever side faces it.
    lit = 0.45f + 0.55f * std::fabs(Vector3::Dot(n, light_ * -1.0f));
  }
  Rgba s = col.Scaled(lit);
  // All three corners share one atlas point, so the texture has the same effect across the whole
  // face.
  float u = batch_.whiteU(), v = batch_.whiteV();
  batch_.Triangle(Vertex{a.x, a.y, a.z, u, v, s.r, s.g, s.b, s.a}, Vertex{b.x, b.y, b.z, u, v, s.r, s.g, s.b, s.a},
                  Vertex{c.x, c.y, c.z, u, v, s.r, s.g, s.b, s.a});
}

void MeshWriter::Box(const Placed3D& at, Vector3 h, Rgba c) {
  Vector3 p[8];
  // Each bit of the index picks a side: corner 5 (binary 101) is at +x, -y, +z.
  for (int i = 0; i < 8; ++i) p[i] = world(at, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Corners go round the edge of each face, which lets the two triangles below share the diagonal
  // from the first to the third. Out of that order, the quad would fold over itself.
  const int f[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
  for (auto& q : f) {
    tri(p[q[0]], p[q[1]], p[q[2]], c);
    tri(p[q[0]], p[q[2]], p[q[3]], c);
  }
}

void MeshWriter::Disc(const Placed3D& at, float r, float t, Rgba c, int n) {
  const Circle& k = circle(n);
  for (int i = 0; i < n; ++i) {
    // Each segment adds four triangles, one for each cap and two for the side, so 16 segments make
    // 64.
    Vector3 b0{k.c[i] * r, -t / 2, k.s[i] * r}, b1{k.c[i + 1] * r, -t / 2, k.s[i + 1] * r};
    Vector3 t0{b0.x, t / 2, b0.z}, t1{b1.x, t / 2, b1.z};
    tri(world(at, {0, t / 2, 0}), world(at, t1), world(at, t0), c);
    tri(world(at, {0, -t / 2, 0}), world(at, b0), world(at, b1), c);
    tri(world(at, b0), world(at, t0), world(at, t1), c);
    tri(world(at, b0), world(at, t1), world(at, b1), c);
  }
}

void MeshWriter::Top(const Placed3D& at, float r, float h, Rgba c, Rgba rim) {
  const int n = 12;
  // Heights are measured from the middle of the shape: with h = 2 the tip is at -1, the rim at 0.7
  // and the cap at 1.
  const float rimY = h * 0.35f, tipY = -h * 0.5f, capY = h * 0.5f;
  const Circle& k = circle(n);
  for (int i = 0; i < n; ++i) {
    const float c0 = k.c[i], s0 = k.s[i], c1 = k.c[i + 1], s1 = k.s[i + 1];
    Vector3 e0{c0 * r, rimY, s0 * r}, e1{c1 * r, rimY, s1 * r};
    // Alternate stripes show the turning.
    Rgba body = (i % 3 == 0) ? c.Scaled(0.7f) : c;
    tri(world(at, {0, tipY, 0}), world(at, e1), world(at, e0), body);
    Vector3 k0{c0 * r * 0.45f, capY, s0 * r * 0.45f}, k1{c1 * r * 0.45f, capY, s1 * r * 0.45f};
    tri(world(at, e0), world(at, e1), world(at, k1), rim);
    tri(world(at, e0), world(at, k1), world(at, k0), rim);
    tri(world(at, {0, capY, 0}), world(at, k0), world(at, k1), rim.Scaled(1.15f));
  }
}

void MeshWriter::Gem(const Placed3D& at, float r, Rgba c) {
  // Two six-sided pyramids share a base at y = 0, so the whole gem is 2.6 times the radius tall.
  Vector3 top = world(at, {0, r * 1.3f, 0}), bottom = world(at, {0, -r * 1.3f, 0});
  const int n = 6;
  const Circle& k = circle(n);
  for (int i = 0; i < n; ++i) {
    Vector3 e0 = world(at, {k.c[i] * r, 0, k.s[i] * r}), e1 = world(at, {k.c[i + 1] * r, 0, k.s[i + 1] * r});
    tri(top, e0, e1, c);
    tri(bottom, e1, e0, c.Scaled(0.8f));
  }
}

void MeshWriter::Ball(const Placed3D& at, float r, Rgba c) {
  const int rings = 5, segs = 8;
  auto pt = [&](int ring, int seg) {
    float th = 3.14159265f * static_cast<float>(ring) / rings, ph = kTau * static_cast<float>(seg) / segs;
    return world(at, {std::sin(th) * std::cos(ph) * r, std::cos(th) * r, std::sin(th) * std::sin(ph) * r});
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segs; ++j) {
      Vector3 a = pt(i, j), b = pt(i + 1, j), d = pt(i, j + 1), e = pt(i + 1, j + 1);
      // At the poles a whole ring shrinks to one point. In the first band a and d coincide, and in
      // the last b and e do, so the triangle that would be flat is left out.
      if (i > 0) tri(a, b, d, c);
      if (i < rings - 1) tri(d, b, e, c);
    }
}

void MeshWriter::Star(const Placed3D& at, float r, Rgba c) {
  // A five-pointed star standing up, with a little depth.
  const float d = r * 0.25f;
  Vector3 front = world(at, {0, 0, d}), back = world(at, {0, 0, -d});
  const Circle& k = circle(10, true);
  for (int i = 0; i < 10; ++i) {
    // Even corners are outer points and odd ones inner, at 0.45 of the radius. Ten steps bring the
    // last edge back to an outer point, and the quarter-turn start puts the first point straight
    // up.
    float r0 = (i % 2 == 0) ? r : r * 0.45f, r1 = (i % 2 == 0) ? r * 0.45f : r;
    Vector3 p0 = world(at, {k.c[i] * r0, k.s[i] * r0, 0}), p1 = world(at, {k.c[i + 1] * r1, k.s[i + 1] * r1, 0});
    tri(front, p0, p1, c);
    tri(back, p1, p0, c.Scaled(0.85f));
  }
}

void MeshWriter::Ring(const Placed3D& at, float inner, float outer, Rgba c) {
  const int n = 20;
  const Circle& k = circle(n);
  for (int i = 0; i < n; ++i) {
    Vector3 i0 = world(at, {k.c[i] * inner, 0, k.s[i] * inner}),
            i1 = world(at, {k.c[i + 1] * inner, 0, k.s[i + 1] * inner});
    Vector3 o0 = world(at, {k.c[i] * outer, 0, k.s[i] * outer}),
            o1 = world(at, {k.c[i + 1] * outer, 0, k.s[i + 1] * outer});
    // Two triangles fill the strip between matching inner and outer corners, all at local y = 0.
    tri(i0, o0, o1, c);
    tri(i0, o1, i1, c);
  }
}

void MeshWriter::Billboard(Vector3 centre, float size, Vector3 right, Vector3 up, Rgba c) {
  // size is the full width and height when right and up have length 1: a size of 2 reaches 1 each
  // way from the centre.
  Vector3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  Vector3 a = centre - r - u, b = centre + r - u, d = centre + r + u, e = centre - r + u;
  float tu = batch_.whiteU(), tv = batch_.whiteV();
  auto v = [&](Vector3 p) { return Vertex{p.x, p.y, p.z, tu, tv, c.r, c.g, c.b, c.a}; };
  batch_.Triangle(v(a), v(b), v(d));
  batch_.Triangle(v(a), v(d), v(e));
}

}  // namespace render
