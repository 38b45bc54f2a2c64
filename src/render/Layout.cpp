/*
 * Turns canvas layouts and world points into window positions. Widget rectangles are worked out in
 * canvas units with y up, then CanvasFit scales, centres and flips them into pixels with y down,
 * and ToCanvas undoes that for a point. World points take a separate path, from ViewMatrix through
 * ViewProjection to WorldToPixel. Nothing is cached here, so a moved object shows in the next
 * call.
 */
#include "render/Layout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

namespace render {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

Rect Rect::Intersect(const Rect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that do not meet give zero width or height, not a negative one: spans 0..10 and
  // 20..30 make x1 - x0 = -10, clamped to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

eng::Canvas* CanvasOf(const GameObject& g) {
  for (const GameObject* p = &g; p; p = p->parent())
    if (auto* c = p->GetComponent<eng::Canvas>()) return c;
  return nullptr;
}

Placed PlaceCanvas(const eng::Canvas& canvas) {
  Vector2 ref = canvas.referenceResolution();
  // The pivot point is the centre, so a child at local position (0, 0) lands mid-canvas: (640,
  // 360) for 1280x720.
  return {{0, 0, ref.x, ref.y}, {ref.x * 0.5f, ref.y * 0.5f}, {1, 1}};
}

Placed PlaceIn(const Placed& parent, const GameObject& g) {
  auto* rt = g.GetComponent<eng::RectTransform>();
  if (!rt) return parent;
  Vector3 lp = g.transform().localPosition();
  Vector3 ls = g.transform().localScale();
  Vector2 scale{parent.scale.x * ls.x, parent.scale.y * ls.y};
  // The offset uses the parent's scale only; the object's own scale affects its size and its
  // children. With the parent's pivot at (640, 360), unit scales, local position (100, 0), size
  // 200x50 and a centred pivot, the rectangle starts at (640, 335).
  Vector2 pivotPoint{parent.pivotPoint.x + lp.x * parent.scale.x, parent.pivotPoint.y + lp.y * parent.scale.y};
  Vector2 size = rt->size();
  Vector2 pv = rt->pivot();
  float w = size.x * scale.x, h = size.y * scale.y;
  return {{pivotPoint.x - w * pv.x, pivotPoint.y - h * pv.y, w, h}, pivotPoint, scale};
}

namespace {
Placed place(const GameObject& g) {
  if (auto* canvas = g.GetComponent<eng::Canvas>()) return PlaceCanvas(*canvas);
  // A tree without a canvas ends here with an empty rectangle at the origin and scale 1.
  if (!g.parent()) return {};
  return PlaceIn(place(*g.parent()), g);
}
}  // namespace

Rect WidgetRect(const GameObject& g) { return place(g).rect; }

CanvasFit CanvasFit::For(Vector2 reference, int windowWidth, int windowHeight) {
  CanvasFit f;
  if (reference.x <= 0 || reference.y <= 0 || windowWidth <= 0 || windowHeight <= 0) return f;
  // The smaller ratio lets both sides fit: 1280x720 in a 1600x720 window gives min(1.25, 1) = 1
  // and 160 pixels left over on each side.
  f.scale = std::min(windowWidth / reference.x, windowHeight / reference.y);
  f.offsetX = (windowWidth - reference.x * f.scale) * 0.5f;
  f.offsetY = (windowHeight - reference.y * f.scale) * 0.5f;
  f.referenceHeight = reference.y;
  return f;
}

PixelRect CanvasFit::ToPixels(const Rect& r) const {
  // The flip measures from the rectangle's upper edge, y + h, because pixel rectangles start at
  // the top.
  return {offsetX + r.x * scale, offsetY + (referenceHeight - r.y - r.h) * scale, r.w * scale, r.h * scale};
}

Vector2 CanvasFit::ToPixel(Vector2 p) const {
  return {offsetX + p.x * scale, offsetY + (referenceHeight - p.y) * scale};
}

Vector2 CanvasFit::ToCanvas(float px, float py) const {
  if (scale == 0) return {};
  return {(px - offsetX) / scale, referenceHeight - (py - offsetY) / scale};
}

eng::Matrix4x4 ViewMatrix(const GameObject& cameraObject) {
  const eng::Transform& t = cameraObject.transform();
  Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
  // Rows: right, up, -forward (camera space looks down -z), with the translation.
  eng::Matrix4x4 v = eng::Matrix4x4::identity();
  const Vector3 rows[3] = {r, u, f * -1.0f};
  for (int i = 0; i < 3; ++i) {
    v.m[i][0] = rows[i].x;
    v.m[i][1] = rows[i].y;
    v.m[i][2] = rows[i].z;
    v.m[i][3] = -Vector3::Dot(rows[i], p);
  }
  return v;
}

eng::Matrix4x4 ViewProjection(const eng::Camera& camera, int windowWidth, int windowHeight) {
  eng::Matrix4x4 proj = camera.projectionMatrix();
  if (windowHeight > 0) {
    // The camera's matrix (its own or one set on it) was made for its aspect; the window's shape
    // decides here.
    float a = static_cast<float>(windowWidth) / static_cast<float>(windowHeight);
    // Swaps the camera's aspect for the window's in the horizontal scale: a camera aspect of 1.6
    // in a 1600x800 window multiplies it by 0.8.
    if (camera.aspect() > 0) proj.m[0][0] *= camera.aspect() / a;
  }
  return proj * ViewMatrix(*camera.gameObject());
}

std::optional<Vector2> WorldToPixel(const eng::Camera& camera, Vector3 world, int windowWidth, int windowHeight) {
  eng::Matrix4x4 vp = ViewProjection(camera, windowWidth, windowHeight);
  float v[4] = {world.x, world.y, world.z, 1};
  float c[4];
  for (int i = 0; i < 4; ++i) c[i] = vp.m[i][0] * v[0] + vp.m[i][1] * v[1] + vp.m[i][2] * v[2] + vp.m[i][3] * v[3];
  // Rejected before the divide, since w near zero or negative would blow up or mirror the point.
  // Points beyond the window's edges still return pixels outside it.
  if (c[3] <= 1e-6f) return std::nullopt;
  float nx = c[0] / c[3], ny = c[1] / c[3];
  return Vector2{(nx * 0.5f + 0.5f) * windowWidth, (1 - (ny * 0.5f + 0.5f)) * windowHeight};
}

}  // namespace render
