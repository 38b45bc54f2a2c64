#pragma once
// Bullet-side state of colliders and bodies. Only the physics sources include this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

namespace eng {
class Collider;
class Rigidbody;
class PhysicsWorld;
}  // namespace eng

namespace eng::physics_detail {

// What a Bullet collision object stands for (its user index).
enum OwnerTag : int { kOwnerCollider = 1, kOwnerBody = 2 };

// Broadphase groups. Scenery (no body) meets only bodies; queries meet everything.
enum FilterBits : int { kGroupStatic = 1 << 1, kGroupBody = 1 << 2, kGroupQuery = 1 << 3 };

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

struct ColliderData {
  explicit ColliderData(Collider* c) : self(c) {}
  Collider* self;
  std::weak_ptr<PhysicsWorld> world;  // set while registered
  bool registered = false;
  bool shapeDirty = true;
  bool attachPending = false;
  bool flagged = false;  // on the world's list of colliders the next sync looks at
  long long registrationSeq = 0;

  // Built shape. `parts` are the convex pieces with their placement relative to the collider's
  // pose; `root` is what a standalone object uses (the single part, a compound of the parts, or
  // the mesh).
  std::unique_ptr<btTriangleMesh> mesh;  // before the shapes that read it
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  std::vector<btCollisionShape*> parts;
  std::vector<btTransform> partLocal;
  btCollisionShape* root = nullptr;
  Vector3 builtScale{0, 0, 0};
  bool hasShape = false;

  // A solid collider of a body lives in that body's compound; everything else is standalone.
  Rigidbody* body = nullptr;
  Rigidbody* follows = nullptr;  // standalone but attached to a body (trigger, mesh)
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool posed = false;
  Vector3 lastPos;
  Quaternion lastRot;
};

struct BodyData {
  explicit BodyData(Rigidbody* b) : self(b) {}
  Rigidbody* self;
  std::weak_ptr<PhysicsWorld> world;
  bool registered = false;
  bool dirty = true;
  long long registrationSeq = 0;

  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  bool inWorld = false;
  std::vector<Collider*> childOwner;  // compound child index -> collider
  std::vector<btTransform> childLocal;
  std::uint32_t contactCategory = 1, contactMask = ~0u;  // of the solid children together
  bool childrenOffObject = false;                        // some collider sits on another object than the body

  Vector3 pendingForce, pendingImpulse, pendingTorque, pendingAngularImpulse;
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  bool posed = false;
  Vector3 lastPos;
  Quaternion lastRot;
  // Velocities while the body is not in a world.
  Vector3 velocity, angularVelocity;
};

}  // namespace eng::physics_detail
