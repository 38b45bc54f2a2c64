/*
 * Builds the 3 vs 3 map in code and drives its item spawners. BuildTeamBattle3vs3Map creates the
 * objects, records them in the map's lists and ends with SetContext, which hands the battle
 * context to the spawners. During a match GameStart resets and starts the spawners and GameStop
 * resets them, while PoolingDelete clears what is left under the star and jewel points. Empty
 * references in the lists are skipped throughout.
 */
#include "game/battle/world/Map_TeamBattle3vs3.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/TeamBattlePoints.h"

void Map_TeamBattle3vs3::GameStart() {
  for (auto& p : teamBattle_HealPoints)
    if (p) {
      // Reset goes first, so that a repeated GameStart does not add to timers still running from
      // the one before.
      p->Reset();
      p->SpawnStart();
    }
  for (auto& p : teamBattle_StarPoints)
    if (p) {
      p->Reset();
      p->SpawnStart();
    }
  if (teamBattle_CrownPoint) {
    teamBattle_CrownPoint->Reset();
    teamBattle_CrownPoint->SpawnStart();
  }
  if (teamBattle_JewelPoint) {
    teamBattle_JewelPoint->Reset();
    teamBattle_JewelPoint->SpawnStart();
  }
}

void Map_TeamBattle3vs3::GameStop() {
  for (auto& p : teamBattle_HealPoints)
    if (p) p->Reset();
  for (auto& p : teamBattle_StarPoints)
    if (p) p->Reset();
  if (teamBattle_CrownPoint) teamBattle_CrownPoint->Reset();
  if (teamBattle_JewelPoint) teamBattle_JewelPoint->Reset();
}

void Map_TeamBattle3vs3::PoolingDelete() {
  for (auto& p : teamBattle_StarPoints)
    if (p) p->ChildDelete();
  // The map's own context wins; the shared one serves a map that was given none.
  TeamBattleContext& ctx = context ? *context : Seam<TeamBattleContext>();
  for (auto& j : Jewels)
    if (j) ClearPooledChildren(*j, ctx.BattleRoot(), kMaxDeleteRounds);
}

// The map, its spawners and its pads keep plain pointers, so the context must outlive them or be
// replaced by another call.
void Map_TeamBattle3vs3::SetContext(TeamBattleContext* ctx) {
  context = ctx;
  for (auto& p : teamBattle_HealPoints)
    if (p) p->context = ctx;
  for (auto& p : teamBattle_StarPoints)
    if (p) p->context = ctx;
  if (teamBattle_CrownPoint) teamBattle_CrownPoint->context = ctx;
  if (teamBattle_JewelPoint) teamBattle_JewelPoint->context = ctx;
  // The pads are in no list of the map, so they are looked up among its children.
  for (auto* pad : gameObject()->GetComponentsInChildren<TeamBattle_DashPoint>(true)) pad->context = ctx;
}

eng::GameObject* Map_TeamBattle3vs3::CrownPointNamed(const std::string& name) const {
  // The first match wins; null entries are passed over.
  for (const auto& c : Crowns)
    if (c && c->name() == name) return c.get();
  return nullptr;
}

Map_TeamBattle3vs3* BuildTeamBattle3vs3Map(eng::GameObject* parent, TeamBattleContext* context) {
  using eng::GameObject;
  GameObject* root = GameObject::Create(Map_TeamBattle3vs3::kObjectName, parent);
  auto* map = root->AddComponent<Map_TeamBattle3vs3>();
  auto at = [](GameObject* under, const std::string& name, eng::Vector3 p) {
    GameObject* g = GameObject::Create(name, under);
    g->transform().setLocalPosition(p);
    return g;
  };
  GameObject* players = at(root, "Players", {0, 0, 0});
  for (int slot = 0; slot < Map_TeamBattle3vs3::kSlots; ++slot) {
    const bool red = slot < 3;
    // Slots 0, 1 and 2 get x = -6, 0 and 6 at z = -18, and slots 3 to 5 repeat those x values at z
    // = 18. Slot 5, for example: 5 % 3 - 1 = 1, so it stands at (6, 0, 18).
    const float x = static_cast<float>(slot % 3 - 1) * 6.0f;
    map->Players.emplace_back(at(players, "Player_" + std::to_string(slot), {x, 0, red ? -18.0f : 18.0f}));
  }
  GameObject* heals = at(root, "Heals", {0, 0, 0});
  const eng::Vector3 healAt[] = {{-14, 0, -8}, {14, 0, -8}, {-14, 0, 8}, {14, 0, 8}};
  for (int i = 0; i < 4; ++i) {
    GameObject* h = at(heals, "TeamBattle_HealPoint_" + std::to_string(i), healAt[i]);
    map->Heals.emplace_back(h);
    map->teamBattle_HealPoints.emplace_back(h->AddComponent<TeamBattle_HealPoint>());
  }
  GameObject* stars = at(root, "Stars", {0, 0, 0});
  for (int i = 0; i < 6; ++i) {
    // Two rows of three: point 3 gives 3 % 3 - 1 = -1, so x = -10, and z = 6 because it belongs to
    // the second row.
    const float x = static_cast<float>(i % 3 - 1) * 10.0f;
    GameObject* s = at(stars, "TeamBattle_StarPoint_" + std::to_string(i), {x, 0, i < 3 ? -6.0f : 6.0f});
    map->teamBattle_StarPoints.emplace_back(s->AddComponent<TeamBattle_StarPoint>());
  }
  GameObject* crowns = at(root, "Crowns", {0, 0, 0});
  // Crowns and jewels have one spawner each, on the group object, whereas heals and stars have one
  // on every point.
  map->teamBattle_CrownPoint = crowns->AddComponent<TeamBattle_CrownPoint>();
  for (int i = 0; i < 3; ++i)
    map->Crowns.emplace_back(
        at(crowns, "TeamBattle_CrownPoint_" + std::to_string(i), {static_cast<float>(i - 1) * 5.0f, 0, 0}));
  GameObject* jewels = at(root, "Jewels", {0, 0, 0});
  map->teamBattle_JewelPoint = jewels->AddComponent<TeamBattle_JewelPoint>();
  for (int i = 0; i < 8; ++i) {
    // Four columns centred on zero: -9, -3, 3 and 9. Point 6 gives 2 * 6 - 9 = 3 and lies in the
    // second row at z = 12.
    const float x = static_cast<float>(i % 4) * 6.0f - 9.0f;
    map->Jewels.emplace_back(at(jewels, "TeamBattle_JewelPoint_" + std::to_string(i), {x, 0, i < 4 ? -12.0f : 12.0f}));
  }
  GameObject* pads = at(root, "DashPoints", {0, 0, 0});
  for (int i = 0; i < 2; ++i) {
    GameObject* pad = at(pads, "TeamBattle_DashPoint_" + std::to_string(i), {i == 0 ? -20.0f : 20.0f, 0, 0});
    auto* box = pad->AddComponent<eng::BoxCollider>();
    // A pad reacts to being entered, so its box must not be solid.
    box->setIsTrigger(true);
    pad->AddComponent<TeamBattle_DashPoint>();
  }
  // Has to come last: SetContext reaches only spawners and pads that already exist, so one added
  // after it would miss the context.
  map->SetContext(context);
  return map;
}
