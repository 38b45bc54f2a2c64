#pragma once
// A trigger volume of a map that pushes the characters inside it back by DirForce and sweeps
// away the ground items that come into it (star points, jewels, heal kits, chests).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class CharacterContext;

class GuardCollider : public eng::Component {
 public:
  eng::Vector3 DirForce{0, 0, 0};
  // The game this volume belongs to; the default context when unset.
  CharacterContext* context = nullptr;
  CharacterContext& Context() const;

  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerStay(eng::Collider* other) override;
};
