/*
 * Collects the map's item points by area and draws random positions from them. Init hides the lava
 * and builds the table through FindMapPoints; GetRandomPosition_ItemType then combines that table
 * with the current active state of the lava surfaces, so flooding an area takes its points out of
 * the draw without a rebuild. The zero vector stands for "no point", and callers have to check for
 * it. MapPattern works apart from this and shows one random object of its list.
 */
#include "game/battle/world/Map_X.h"

#include "engine/core/Log.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemManager.h"

namespace {
// FindMapPoints collects only the types listed here, so a new item type needs an entry here as
// well as in ListName and PointsOf.
constexpr Map_X::ItemType kTypes[] = {Map_X::ItemType::Chest, Map_X::ItemType::DestroyObject, Map_X::ItemType::HealKit,
                                      Map_X::ItemType::Star, Map_X::ItemType::Combo};
}

const char* Map_X::ListName(ItemType type) {
  switch (type) {
    case ItemType::Chest: return "Chests";
    case ItemType::DestroyObject: return "DestroyObjects";
    case ItemType::HealKit: return "Healkits";
    case ItemType::Star: return "Stars";
    case ItemType::Combo: return "Combos";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "";
}

const MapPoints* Map_X::PointsOf(const MapPointGroupData& group, ItemType type) {
  switch (type) {
    case ItemType::Chest: return &group.Chests;
    case ItemType::DestroyObject: return &group.DestroyObjects;
    case ItemType::HealKit: return &group.Healkits;
    case ItemType::Star: return &group.Stars;
    case ItemType::Combo: return &group.Combos;
  }
  return nullptr;
}

void Map_X::Init() {
  for (auto& lava : LavaAreas)
    if (lava) lava->SetActive(false);
  for (auto& danger : LavaAreaDangers)
    if (danger) danger->SetActive(false);
  FindMapPoints();
}

void Map_X::FindMapPoints() {
  // The table exists from here on, even if it stays empty because PositionGroup is missing.
  if (!AreaMapPoints) AreaMapPoints.emplace();
  AreaMapPoints->clear();
  if (!PositionGroup) return;
  const std::string prefix = kAreaPrefix;
  for (const auto& area : PositionGroup->children()) {
    const std::string& name = area->name();
    std::string keyText = name;
    // Removes the prefix wherever it occurs, so "Area_3" becomes "3"; a child named just "3" is
    // accepted as area 3 too.
    for (size_t at; (at = keyText.find(prefix)) != std::string::npos;) keyText.erase(at, prefix.size());
    std::optional<std::int32_t> key = eng::text::ParseInt32(keyText);
    if (!key) {
      eng::LogInfo("battle", "Map_X / FindMapPoints / not an area: " + name);
      continue;
    }
    // The first area with a number keeps it; the points of a later one are not merged in.
    if (AreaMapPoints->count(*key)) {
      eng::LogInfo("battle", "Map_X / FindMapPoints / area repeated: " + name);
      continue;
    }
    MapPointGroupData group;
    for (const auto& list : area->children()) {
      for (ItemType type : kTypes) {
        // Children with other names are ignored, and two lists of the same name in one area are
        // joined.
        if (list->name() != ListName(type)) continue;
        MapPoints* dst = PointsOf(group, type);
        for (const auto& point : list->children()) dst->emplace_back(point.get());
      }
    }
    AreaMapPoints->emplace(*key, std::move(group));
  }
}

eng::Vector3 Map_X::GetRandomPosition_ItemType(ItemType iType) {
  std::vector<int> candidates;
  for (size_t i = 0; i < LavaAreas.size(); ++i)
    if (LavaAreas[i] && !LavaAreas[i]->activeSelf()) candidates.push_back(static_cast<int>(i));
  // Added without a condition, so the draw below always has at least one candidate. With six lava
  // surfaces of which 0 and 2 are active, the candidates are 1, 3, 4, 5 and 6. The area is drawn
  // before its points are looked at, so the result can be zero although another area has a free
  // point.
  candidates.push_back(kOpenArea);
  const int area = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];

  if (!AreaMapPoints) return eng::Vector3::zero();
  auto group = AreaMapPoints->find(area);
  if (group == AreaMapPoints->end()) return eng::Vector3::zero();
  const MapPoints* list = PointsOf(group->second, iType);
  if (!list || list->empty()) return eng::Vector3::zero();
  const eng::Ref<eng::GameObject>& point =
      (*list)[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list->size())))];
  if (!point) return eng::Vector3::zero();
  const eng::Vector3 pos = point->transform().position();

  GamePlay* root = GamePlay::Instance();
  if (root && root->groundItemManager) {
    if (eng::GameObject* container = root->groundItemManager->ContainerOf(iType)) {
      for (const auto& item : container->children()) {
        const eng::Vector3 at = item->transform().position();
        // The comparison is exact and ignores height, so it finds items that stand precisely on
        // the point. A taken point ends the call without another draw. When the root, the spawner
        // or the container is missing, the point counts as free.
        if (at.x == pos.x && at.z == pos.z) return eng::Vector3::zero();
      }
    }
  }
  return pos;
}

// The item type plays no part, and all four bounds must be set. With the left bound at x = -10 and
// the right one at 30, the offset lies between 0 and 40, which gives x from -10 to 30.
eng::Vector3 Map_X::GetRandomPosition(ItemType) {
  if (!BoundPositon_L || !BoundPositon_R || !BoundPositon_T || !BoundPositon_B) return eng::Vector3::zero();
  const eng::Vector3 l = BoundPositon_L->transform().position();
  const eng::Vector3 r = BoundPositon_R->transform().position();
  const eng::Vector3 t = BoundPositon_T->transform().position();
  const eng::Vector3 b = BoundPositon_B->transform().position();
  const float x = l.x + eng::Random::Range(0.0f, r.x - l.x);
  const float z = b.z + eng::Random::Range(0.0f, t.z - b.z);
  return {x, r.y, z};
}

void MapPattern::OnEnable() {
  // Hides everything first, so that the pick of the last time does not stay visible beside the new
  // one. An empty entry may be drawn, and then nothing is shown.
  for (auto& o : objs)
    if (o) o->SetActive(false);
  if (objs.empty()) return;
  auto& pick = objs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(objs.size())))];
  if (pick) pick->SetActive(true);
}
