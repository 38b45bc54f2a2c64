#pragma once
// A small 2D physics layer on the x-y plane, apart from the 3D world: box and circle colliders,
// bodies that fall under gravity and can join or leave the simulation, and two events, both
// dispatched in the fixed step:
//   OnTriggerEnter2D(other)    the first step a collider overlaps a trigger (either way round);
//   OnCollisionStay2D(c)       every step two solid colliders touch.
// One step: dynamic simulated bodies take gravity and move; each is pushed out of the solid
// colliders it overlaps (boxes are axis-aligned, rotation is ignored) and loses the velocity into
// them; then the trigger and contact pairs are found and dispatched to the components of both
// objects. A pair needs a simulated body on at least one side. Everything runs in creation order,
// so a scene steps the same way every time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace eng {

class Engine;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vector2 offset;

  // The body this collider moves with: on its object or the nearest parent's; null when none.
  Rigidbody2D* attachedRigidbody() const;
  // The centre on the plane, from the object's world position.
  Vector2 center() const;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
};

class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };
  BodyType bodyType = BodyType::Dynamic;
  Vector2 velocity;
  float gravityScale = 1;
  // False: the body and its colliders take no part in the simulation (no motion, no events).
  bool simulated = true;
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the receiver's own collider
  Collider2D* otherCollider = nullptr;  // the one it touches
  Vector2 normal;                       // from the receiver towards the other
};

class Physics2DWorld {
 public:
  explicit Physics2DWorld(Engine& engine);
  static Physics2DWorld& current();
  static Physics2DWorld* find();

  Vector2 gravity{0, -9.81f};
  // Solid colliders closer than this count as touching.
  float contactOffset = 0.01f;

  void Step(float dt);
  long long stepCount() const { return steps_; }

  void add(Collider2D* c);
  void remove(Collider2D* c);

 private:
  struct Pair {
    Ref<Collider2D> a, b;
  };
  std::vector<Ref<Collider2D>> colliders_;
  std::vector<Pair> triggerPairs_;
  long long steps_ = 0;
};

}  // namespace eng
