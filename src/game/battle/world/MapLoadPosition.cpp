/*
 * Fills the loader with pooled maps and points the battle root at the one in play. MapLoad runs
 * the work as a routine behind the loading view, while LoadNow does the spawning at once: it
 * empties the loader through Reset, then spawns either the free-for-all map or both 10 vs 10 maps
 * with the second one hidden. SetMapType_Team10vs10 later swaps which of those two is active, so
 * it needs a 10 vs 10 load before it.
 */
#include "game/battle/world/MapLoadPosition.h"

#include <stdexcept>
#include <vector>

#include "game/app/GameStart.h"
#include "game/app/TXSceneManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/WorldPool.h"
#include "game/types/RoomTypes.h"

namespace {
void setLoadingView(bool on) {
  GameStart* root = GameStart::Instance();
  if (root && root->txSceneManager) root->txSceneManager->SetLoadingView(on);
}
bool requestInFlight() {
  GameStart* root = GameStart::Instance();
  return root && root->networkManager && root->networkManager->IsNetwork;
}
}  // namespace

void MapLoadPosition::MapLoad(MapType mapType) {
  setLoadingView(true);
  // A second call replaces a load that is still waiting. Otherwise the older routine would go on
  // and could hide the loading view of the newer one.
  eng::StopRoutine(this, kRoutineName);
  eng::StartRoutine(this, MapLoad_Coroutine(mapType), kRoutineName);
}

eng::Routine MapLoadPosition::MapLoad_Coroutine(MapType mapType) {
  LoadNow(mapType);
  co_await eng::WaitEndOfFrame{};
  if (!requestInFlight()) setLoadingView(false);
}

// Name, position, turn and scale are set on each spawn, so that nothing a pooled object kept from
// earlier use decides how the map is placed. Returns null when the pool gives no object.
eng::GameObject* MapLoadPosition::SpawnMap(const char* name, float turnY, float scale) {
  eng::GameObject* map = WorldPool::Spawn(WorldPool::kGamePlayPool, name, &transform());
  if (!map) return nullptr;
  map->setName(name);
  map->transform().setLocalPosition(eng::Vector3::zero());
  map->transform().setLocalEulerAngles({0, turnY, 0});
  map->transform().setLocalScale({scale, scale, scale});
  return map;
}

void MapLoadPosition::LoadNow(MapType mapType) {
  // Checked before Reset, so that a type this loader does not know leaves the loaded maps in
  // place.
  if (mapType != MapType::FFA && mapType != MapType::Team10vs10) return;
  Reset();
  GamePlay* root = GamePlay::Instance();
  if (mapType == MapType::Team10vs10) {
    eng::GameObject* a = SpawnMap(kMap10vs10_A, 45.0f, 1.5f);
    Team10vs10_MapObject_Type_A = a;
    Map_TeamBattle10vs10_Type_A = a ? a->GetComponent<Map_TeamBattle10vs10>() : nullptr;
    // Map A is the one in play until SetMapType_Team10vs10 chooses otherwise.
    if (root) {
      root->MapPos = a;
      root->map_TeamBattle10vs10 = Map_TeamBattle10vs10_Type_A;
    }
    eng::GameObject* b = SpawnMap(kMap10vs10_B, 45.0f, 1.5f);
    Team10vs10_MapObject_Type_B = b;
    Map_TeamBattle10vs10_Type_B = b ? b->GetComponent<Map_TeamBattle10vs10>() : nullptr;
    // Both maps sit at the loader's origin with the same turn and scale, so only one of them may
    // be active.
    if (b) b->SetActive(false);
    return;
  }
  eng::GameObject* a = SpawnMap(kMapFFA, 0.0f, 1.0f);
  if (root) root->MapPos = a;
  if (a) map_A = a->GetComponent<Map_X>();
}

void MapLoadPosition::SetMapType_Team10vs10(int mapType) {
  // A trail of step numbers that goes out with an error report and shows how far the switch came.
  // Map 1 uses 2 to 5, map 2 uses 6 to 9, and 10 marks the end. A trail of 1, 6 means that map 2
  // was asked for and the root or that map was null, with nothing changed yet.
  std::vector<std::string> hints;
  try {
    hints.push_back("1");
    GamePlay* root = GamePlay::Instance();
    auto show = [&](int firstHint, eng::Ref<eng::GameObject>& on, eng::Ref<Map_TeamBattle10vs10>& component,
                    eng::Ref<eng::GameObject>& off) {
      hints.push_back(std::to_string(firstHint));
      if (!root) throw std::runtime_error("GamePlay.Instance is null");
      if (!on) throw std::runtime_error("the 10 vs 10 map is not loaded");
      root->MapPos = on;
      hints.push_back(std::to_string(firstHint + 1));
      root->map_TeamBattle10vs10 = component;
      hints.push_back(std::to_string(firstHint + 2));
      on->SetActive(true);
      hints.push_back(std::to_string(firstHint + 3));
      // By now the root points at the new map and that map is visible; a failure here does not
      // undo either.
      if (!off) throw std::runtime_error("the other 10 vs 10 map is not loaded");
      off->SetActive(false);
    };
    if (mapType == static_cast<int>(RoomTypes::MapType::Team10v10Map1)) {
      show(2, Team10vs10_MapObject_Type_A, Map_TeamBattle10vs10_Type_A, Team10vs10_MapObject_Type_B);
    } else if (mapType == static_cast<int>(RoomTypes::MapType::Team10v10Map2)) {
      show(6, Team10vs10_MapObject_Type_B, Map_TeamBattle10vs10_Type_B, Team10vs10_MapObject_Type_A);
    }
    hints.push_back("10");
  } catch (const std::exception& e) {
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::MapLoadPosition, e.what(), &hints);
  }
}

void MapLoadPosition::Reset() {
  // The children are gathered first, because a despawn can change the child list while it is being
  // walked. Children that the pool did not spawn stay.
  std::vector<eng::GameObject*> spawned;
  for (const auto& child : gameObject()->children())
    if (WorldPool::IsSpawned(WorldPool::kGamePlayPool, child.get())) spawned.push_back(child.get());
  for (eng::GameObject* g : spawned) WorldPool::Despawn(WorldPool::kGamePlayPool, g);
}
