/*
 * Records debug shapes into a colour and a shape list kept per engine, and draws nothing itself.
 * The Draw calls append a shape in the current colour. DrawAll empties the list, runs the drawers
 * and leaves the result to be read through Drawn.
 */
#include "engine/debug/Gizmos.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/resources/EngineLocal.h"

namespace eng {
namespace {
struct GizmoRecord {
  explicit GizmoRecord(Engine&) {}
  Color color = Color::white();
  std::vector<Gizmos::Shape> shapes;
};
GizmoRecord& record() { return EngineLocal<GizmoRecord>::get(); }
}  // namespace

namespace Gizmos {

Color color() { return record().color; }
void setColor(Color c) { record().color = c; }

void DrawRay(Vector3 from, Vector3 direction) {
  GizmoRecord& r = record();
  r.shapes.push_back({ShapeKind::Ray, from, direction, 0, r.color});
}
void DrawWireCube(Vector3 center, Vector3 size) {
  GizmoRecord& r = record();
  r.shapes.push_back({ShapeKind::WireCube, center, size, 0, r.color});
}
void DrawWireSphere(Vector3 center, float radius) {
  GizmoRecord& r = record();
  r.shapes.push_back({ShapeKind::WireSphere, center, {}, radius, r.color});
}

// A view of the live list, not a snapshot: later Draw calls and Clear change it.
const std::vector<Shape>& Drawn() { return record().shapes; }
void Clear() { record().shapes.clear(); }

void DrawAll() {
  Clear();
  // Gathered first, so that no OnDrawGizmos runs inside the engine's object walk.
  std::vector<GizmoDrawer*> drawers;
  Engine::current().ForEachObject([&](GameObject& g) {
    for (const auto& c : g.components())
      if (c->enabled())
        if (auto* d = dynamic_cast<GizmoDrawer*>(c.get())) drawers.push_back(d);
  });
  for (auto* d : drawers) {
    // Reset for each drawer, so one drawer's colour does not carry over to the next.
    setColor(Color::white());
    d->OnDrawGizmos();
  }
  setColor(Color::white());
}

}  // namespace Gizmos
}  // namespace eng
