#pragma once
// The physics world of one engine (over Bullet). Made on first use by the first collider, body
// or query of an engine and released with that engine.
//
// One fixed step:
//  1. bodies and colliders are brought in line with their transforms (objects game code moved
//     are placed where their transforms say; kinematic bodies get the velocity of their move);
//  2. pending forces, gravity and drag change the velocities;
//  3. Bullet steps once by the fixed step;
//  4. dynamic bodies write their pose back to their transforms;
//  5. contacts touching in this step are compared with the previous step's and enter, stay and
//     exit callbacks are dispatched: stay on every step of a contact, enter and stay together on
//     its first step. A collider that is disabled or destroyed leaves its contacts without exit.
//
// Everything is ordered by creation (collider and body instance ids), never by address, so the
// same scene with the same inputs gives the same states step for step.
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

namespace eng {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current engine (made on first use) or null when it has none yet.
  static PhysicsWorld& current();
  static PhysicsWorld* find();

  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 g) { gravity_ = g; }
  // Short ray casts find their objects through a grid of their own (on by default) rather than
  // Bullet's broadphase walk; the hits are the same.
  void setGridRays(bool on) { gridRays_ = on; }
  // Trigger pairs of a sphere and a box are decided by a test of the world's own unless too near
  // the edge of touching (on by default) rather than by Bullet's; the touches are the same.
  void setQuickTriggers(bool on) { quickTriggers_ = on; }
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  // Colliders closer than this count as touching.
  float contactOffset() const { return contactOffset_; }

  // One step of dt seconds (the engine calls it every fixed step).
  void Step(float dt);
  long long stepCount() const { return steps_; }
  size_t colliderCount() const;
  size_t bodyCount() const;
  // Contacts (solid and trigger) that touched in the last step.
  size_t contactPairCount() const;

  // `only`, when given, picks the colliders looked at (Physics::RaycastAll).
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers, const ColliderFilter* only = nullptr);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                    QueryTriggerInteraction triggers);
  // The nearest collider a box or a sphere meets when swept from `origin` along `direction`.
  bool BoxCast(Vector3 origin, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation,
               float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers);

  // Internal: registration by colliders and bodies.
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void markMembershipDirty() { membershipDirty_ = true; }
  void markColliderDirty(Collider* c);
  void markBodyDirty(Rigidbody* b);
  void markBodyMoving() { movesPending_ = true; }
  void colliderBounds(const Collider* c, Vector3& min, Vector3& max) const;

 private:
  struct Impl;
  std::vector<Collider*> overlap(void* probeShape, Vector3 center, Quaternion orientation, int layerMask,
                                 QueryTriggerInteraction triggers);
  bool sweep(void* convexShape, Vector3 origin, Quaternion orientation, Vector3 direction, RaycastHit& hit,
             float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  void syncAll();
  void gatherAndDispatch();
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
  bool gridRays_ = true;
  bool quickTriggers_ = true;
  float contactOffset_ = 0.01f;
  bool membershipDirty_ = false;  // every collider looks for its body again
  bool attachPending_ = false;    // new colliders look for theirs
  bool movesPending_ = false;     // some body has a MovePosition or MoveRotation to take
  long long steps_ = 0;
};

}  // namespace eng
