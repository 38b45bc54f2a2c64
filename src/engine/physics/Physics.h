#pragma once
// Physics queries and settings as game code uses them, on the physics world of the current
// engine. The world is made on first use and runs one step after the components' FixedUpdate in
// every fixed step; contacts found in a step are dispatched right after that step.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider toward this one
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A solid contact as one of its two colliders sees it.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Collider* thisCollider = nullptr;
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 normal;                      // mean contact normal, from the other collider toward this one
  Vector3 relativeVelocity;            // other body's velocity minus this body's

  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
  const std::string& tag() const;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Which colliders a query looks at: one the filter turns down is neither tested nor reported.
using ColliderFilter = std::function<bool(const Collider&)>;

namespace Physics {

inline constexpr int AllLayers = -1;

Vector3 gravity();
void setGravity(Vector3 g);
// Whether queries report trigger colliders when asked with UseGlobal (default true).
bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);

// Every collider the ray crosses within maxDistance, one hit per collider (its nearest), nearest
// first; equal distances in collider creation order.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The same, of the colliders `only` accepts: the hits RaycastAll gives without it, less the others.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction triggers, const ColliderFilter& only);
// The nearest hit.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider touching or inside the sphere, in collider creation order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Every collider touching or inside the box of these half extents, turned by orientation, in
// collider creation order.
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                                  int layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// The nearest collider that a box (turned by orientation) or a sphere meets when moved from its
// start along direction within maxDistance; hit.distance is how far it moved, hit.point where it
// touched. Equal distances go to the collider made first.
bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
             Quaternion orientation = Quaternion::identity(),
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Fixed steps run so far by the current engine's world.
long long stepCount();

}  // namespace Physics

}  // namespace eng
