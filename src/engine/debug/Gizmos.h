#pragma once
// Debug drawing of wire shapes and rays. Drawing is only recorded: a viewer (or a test) asks for
// a pass with DrawAll, which clears the record and lets every active, enabled GizmoDrawer add its
// shapes, each in the colour current when it was drawn.
#include <vector>

#include "engine/math/Vector.h"

namespace eng {

// A component that also is a GizmoDrawer draws in every gizmo pass while it is active and enabled.
class GizmoDrawer {
 public:
  virtual ~GizmoDrawer() = default;
  virtual void OnDrawGizmos() = 0;
};

namespace Gizmos {

enum class ShapeKind { Ray, WireCube, WireSphere };

struct Shape {
  ShapeKind kind = ShapeKind::Ray;
  Vector3 at;      // ray start, or the shape's centre
  Vector3 extent;  // ray direction with its length, or the cube's size
  float radius = 0;
  Color color;
};

Color color();
void setColor(Color c);  // for the shapes drawn after; white at the start of every pass

void DrawRay(Vector3 from, Vector3 direction);
void DrawWireCube(Vector3 center, Vector3 size);
void DrawWireSphere(Vector3 center, float radius);

// The shapes recorded since the last pass began (or Clear).
const std::vector<Shape>& Drawn();
void Clear();
// One pass over every object active in the hierarchy of the current engine.
void DrawAll();

}  // namespace Gizmos
}  // namespace eng
