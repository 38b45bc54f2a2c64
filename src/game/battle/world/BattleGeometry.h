#pragma once
// The heights and collider sizes that decide what touches what on the battle ground, in one place.
//
// A landed spinner stands with its root at `kLandedHeight` and a sphere of `kCharacterRadius`
// around it; the maps put their item points at `kItemHeight`, a dropped star lands at
// `kStarDropHeight` and a dropped jewel at `kJewelDropHeight`. A pickup's trigger is an upright
// capsule from the item's own centre up to the top of a landed spinner, so a spinner that rolls
// over an item overlaps it at whichever of these heights it rests (and at the scales the team maps
// give their items).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace BattleGeometry {

inline constexpr float kLandedHeight = 3.5f;
inline constexpr float kCharacterRadius = 1.0f;
inline constexpr float kItemHeight = 1.0f;
inline constexpr float kStarDropHeight = 1.75f;
inline constexpr float kJewelDropHeight = 1.0f;

// Contact categories (eng::Collider::setContactFilter). A breakable object's contacts concern
// characters only (its own trigger reads the character it meets, and every other reader of its
// contacts looks for a character or a ground item in it): its trigger meets the characters'
// spheres and nothing else, so its pairs with the ground, the walls and the items are never made.
inline constexpr std::uint32_t kContactDefault = 1;
inline constexpr std::uint32_t kContactCharacter = 1u << 1;

// Horizontal reach of the pickups' triggers.
inline constexpr float kPickupRadius = 1.5f;
inline constexpr float kSmallPickupRadius = 1.0f;
// How far above an item's centre its trigger reaches: the top of a landed spinner over an item
// point.
inline constexpr float kPickupReach = kLandedHeight - kItemHeight + kCharacterRadius;

// The trigger of a ground item on its root: the capsule's axis runs from the item's centre up by
// `kPickupReach`.
inline eng::CapsuleCollider* AddPickupTrigger(eng::GameObject& root, float radius) {
  auto* c = root.AddComponent<eng::CapsuleCollider>(radius, kPickupReach + 2 * radius);
  c->setCenter({0, kPickupReach / 2, 0});
  c->setIsTrigger(true);
  return c;
}

}  // namespace BattleGeometry
