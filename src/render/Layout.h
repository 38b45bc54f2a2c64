#pragma once
// Where things land on the window: widget rectangles on their canvas (from anchors, pivots and
// sizes of the rectangle models), the canvas's reference resolution fitted into the window, and
// world points through a camera. No drawing here, so tests can check the arithmetic alone.
#include <optional>

#include "engine/math/Vector.h"
#include "engine/view/Matrix4x4.h"

namespace eng {
class Camera;
class Canvas;
class GameObject;
}  // namespace eng

namespace render {

// A rectangle in canvas units, y up from the canvas's lower edge.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(eng::Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Rect Intersect(const Rect& o) const;
  bool operator==(const Rect&) const = default;
};

// A rectangle in window pixels, y down from the window's top edge.
struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The canvas an object is drawn on (the nearest one up from it), or null.
eng::Canvas* CanvasOf(const eng::GameObject& g);

// The object's rectangle on its canvas. An object without a rectangle model fills its parent's
// rectangle; the canvas itself covers its reference resolution.
Rect WidgetRect(const eng::GameObject& g);

// A rectangle with the point its children's positions are measured from (its pivot), for
// walking a canvas's tree top down without measuring each object from the canvas again.
struct Placed {
  Rect rect;
  eng::Vector2 pivotPoint;
  eng::Vector2 scale{1, 1};
};
Placed PlaceCanvas(const eng::Canvas& canvas);
Placed PlaceIn(const Placed& parent, const eng::GameObject& g);

// The reference resolution scaled to fit the window and centred: the layout keeps its
// proportions at any window size (bars at the sides or above and below).
struct CanvasFit {
  float scale = 1, offsetX = 0, offsetY = 0;
  float referenceHeight = 0;

  static CanvasFit For(eng::Vector2 reference, int windowWidth, int windowHeight);
  PixelRect ToPixels(const Rect& r) const;
  eng::Vector2 ToPixel(eng::Vector2 canvasPoint) const;
  eng::Vector2 ToCanvas(float px, float py) const;
};

// The camera's view matrix: world to camera space, the camera looking along its forward axis
// (camera space looks down -z, as the projection expects).
eng::Matrix4x4 ViewMatrix(const eng::GameObject& cameraObject);
// Projection times view for a camera drawn on a window of this shape (the camera's aspect is
// taken from the window).
eng::Matrix4x4 ViewProjection(const eng::Camera& camera, int windowWidth, int windowHeight);
// A world point in window pixels through the camera; none behind the camera.
std::optional<eng::Vector2> WorldToPixel(const eng::Camera& camera, eng::Vector3 world, int windowWidth,
                                         int windowHeight);

}  // namespace render
