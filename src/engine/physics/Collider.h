#pragma once
// Colliders: the shapes of scene objects. A solid collider on an object with a rigid body (or
// below one) moves with that body; a collider with no body is static scenery that follows its
// transform. A trigger collider reports overlaps instead of pushing.
//
// Contacts are reported to every enabled component on the collider's object (and on the body's
// object when the body sits higher up), after the fixed step in which they were found.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderData;
}

enum class ColliderKind { Sphere, Box, Capsule, Mesh, BoxSet };

class Collider : public Component {
 public:
  explicit Collider(ColliderKind kind);
  ~Collider() override;

  ColliderKind kind() const { return kind_; }

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);

  // Offset of the shape in the object's local space.
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c);

  // The body this collider moves with (its own object's or the nearest one above), or null.
  Rigidbody* attachedRigidbody() const;

  // World-space axis-aligned bounds of the shape as last placed in the physics world.
  void bounds(Vector3& min, Vector3& max) const;

  // Contact filter: two colliders touch (push, and report contacts) only when the category bits
  // of each meet the mask of the other, so that pairs whose contacts no one reads are never looked
  // at. Queries are not filtered. By default a collider is in category 1 and meets every category.
  // The solid colliders of one body meet what any of them meets.
  std::uint32_t contactCategory() const { return contactCategory_; }
  std::uint32_t contactMask() const { return contactMask_; }
  void setContactFilter(std::uint32_t category, std::uint32_t mask);

  void OnEnable() override;
  void OnDisable() override;

  // Internal.
  physics_detail::ColliderData& data() { return *data_; }
  const physics_detail::ColliderData& data() const { return *data_; }
  void markShapeDirty();

 private:
  ColliderKind kind_;
  bool isTrigger_ = false;
  Vector3 center_{};
  std::uint32_t contactCategory_ = 1;
  std::uint32_t contactMask_ = ~0u;
  std::unique_ptr<physics_detail::ColliderData> data_;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ColliderKind::Sphere) {}
  explicit SphereCollider(float radius) : Collider(ColliderKind::Sphere), radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    markShapeDirty();
  }

 private:
  float radius_ = 0.5f;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ColliderKind::Box) {}
  explicit BoxCollider(Vector3 size) : Collider(ColliderKind::Box), size_(size) {}
  Vector3 size() const { return size_; }
  void setSize(Vector3 s) {
    size_ = s;
    markShapeDirty();
  }

 private:
  Vector3 size_{1, 1, 1};
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderKind::Capsule) {}
  CapsuleCollider(float radius, float height, int direction = 1)
      : Collider(ColliderKind::Capsule), radius_(radius), height_(height), direction_(direction) {}
  float radius() const { return radius_; }
  void setRadius(float r) {
    radius_ = r;
    markShapeDirty();
  }
  // Whole height, caps included.
  float height() const { return height_; }
  void setHeight(float h) {
    height_ = h;
    markShapeDirty();
  }
  // Axis of the capsule: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void setDirection(int d) {
    direction_ = d;
    markShapeDirty();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A triangle mesh for static scenery (grounds, ramps, walls). It never takes part in a body's
// dynamics: under a rigid body it follows its transform like a kinematic shape.
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderKind::Mesh) {}
  // Triangles as index triples into `vertices` (object-local positions).
  void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

// A set of boxes acting as one collider (arena walls, a ground made of slabs).
class BoxSetCollider : public Collider {
 public:
  struct Box {
    Vector3 center;
    Vector3 size{1, 1, 1};
    Quaternion rotation;
  };
  BoxSetCollider() : Collider(ColliderKind::BoxSet) {}
  void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
  void ClearBoxes();
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  std::vector<Box> boxes_;
};

}  // namespace eng
