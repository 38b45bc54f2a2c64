#pragma once
// Trigger volumes of the battle scene that act on whatever reaches them.
//
// The dead zone catches what falls off the arena: a star point or jewel goes back to its pool on
// this client, a heal kit is removed from the room when it is the master client's copy that
// arrives, and a character dies. Chests, combo orbs and breakable objects are left alone.
//
// A lava area hurts every character standing in it, at every physics step it stays there, through
// the character's lava clock (at most one hit per "LavaZoneTime"). A lava surface does nothing
// while it is inactive.
#include "engine/core/Component.h"

class GroundItemContext;

class DeadZone : public eng::Component {
 public:
  // The game this zone belongs to; the default context when unset.
  GroundItemContext* context = nullptr;
  void OnTriggerEnter(eng::Collider* other) override;
};

class LavaArea : public eng::Component {
 public:
  GroundItemContext* context = nullptr;
  void OnTriggerStay(eng::Collider* other) override;
};

// A marker component of the scene with no behaviour.
class DestroyArea : public eng::Component {};
