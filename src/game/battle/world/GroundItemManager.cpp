#include "game/battle/world/GroundItemManager.h"

#include <string>

#include "game/battle/world/WorldPool.h"

eng::GameObject* GroundItemManager::ContainerOf(Map_X::ItemType type) const {
  switch (type) {
    case Map_X::ItemType::Chest: return ChestBoxPos.get();
    case Map_X::ItemType::DestroyObject: return DestroyObjectPos.get();
    case Map_X::ItemType::HealKit: return HealKitPos.get();
    case Map_X::ItemType::Star: return StarPointPos.get();
    case Map_X::ItemType::Combo: return ComboPos.get();
  }
  return nullptr;
}

eng::GameObject* GroundItemManager::Make_Jewel(int index, eng::Vector3 pos) {
  if (index < 0 || index >= kJewelKinds || static_cast<size_t>(index) >= JewelPos.size()) return nullptr;
  eng::GameObject* parent = JewelPos[static_cast<size_t>(index)].get();
  eng::GameObject* jewel = WorldPool::Spawn(WorldPool::kGamePlayPool, "Jewel_" + std::to_string(index),
                                            parent ? &parent->transform() : nullptr);
  if (!jewel) return nullptr;
  jewel->transform().setPosition(pos);
  jewel->transform().setLocalRotation(eng::Quaternion::identity());
  jewel->transform().setLocalScale(eng::Vector3::one());
  return jewel;
}
