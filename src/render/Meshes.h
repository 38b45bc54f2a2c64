#pragma once
// Simple shapes for the world, lit by one light from above, as triangles into a batch.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "render/Batch.h"

namespace render {

struct Placed3D {
  eng::Vector3 position;
  eng::Quaternion rotation = eng::Quaternion::identity();
  eng::Vector3 scale{1, 1, 1};
};

class MeshWriter {
 public:
  MeshWriter(Batch& batch, eng::Vector3 lightDirection);
  void Box(const Placed3D& at, eng::Vector3 half, Rgba c);
  // A spinning top: a cone down to its tip under a flat rim, `radius` across the rim.
  void Top(const Placed3D& at, float radius, float height, Rgba c, Rgba rim);
  void Gem(const Placed3D& at, float radius, Rgba c);
  void Ball(const Placed3D& at, float radius, Rgba c);
  void Star(const Placed3D& at, float radius, Rgba c);
  void Disc(const Placed3D& at, float radius, float thickness, Rgba c, int segments = 16);
  // A flat ring on the ground (auras, marks).
  void Ring(const Placed3D& at, float inner, float outer, Rgba c);
  // A quad facing the camera (effects), given the camera's right and up axes.
  void Billboard(eng::Vector3 centre, float size, eng::Vector3 right, eng::Vector3 up, Rgba c);

 private:
  void tri(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, Rgba col);
  eng::Vector3 world(const Placed3D& at, eng::Vector3 local) const;
  Batch& batch_;
  eng::Vector3 light_;
};

}  // namespace render
