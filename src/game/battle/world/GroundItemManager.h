#pragma once
// The ground item spawner's containers: every item standing on the ground is a child of its
// kind's container, so the containers also record which item points are taken. A star point or
// jewel returned to its pool stays, inactive, under its container until the pool hands it out
// again. The spawning routines build on this.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "game/battle/world/Map_X.h"

class GroundItemManager : public eng::Component {
 public:
  static constexpr int kJewelKinds = 6;

  std::vector<eng::Ref<eng::GameObject>> JewelPos;  // one container per jewel kind 0..5
  eng::Ref<eng::GameObject> StarPointPos;
  eng::Ref<eng::GameObject> HealKitPos;
  eng::Ref<eng::GameObject> ChestBoxPos;
  eng::Ref<eng::GameObject> DestroyObjectPos;
  eng::Ref<eng::GameObject> ComboPos;

  // The container of an item-point type (null for an unknown type or an unset container).
  eng::GameObject* ContainerOf(Map_X::ItemType type) const;

  // Spawns "Jewel_<index>" from the pool "GamePlayPoolManager" under JewelPos[index] at the world
  // position, with no local rotation and unit scale. Null for an index outside 0..5 or when the
  // pool has no such template.
  eng::GameObject* Make_Jewel(int index, eng::Vector3 pos);
};
