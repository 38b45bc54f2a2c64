/*
 * Builds the battle maps in code as trees of named nodes and colliders, and registers the builders
 * as pool templates. BuildMapA makes the free-for-all map; the two team maps share teamMap, which
 * swaps the ground axes between them. A builder puts the map component on the root first, then
 * fills its lists while creating the nodes, so a point's place in a list follows the order of
 * creation. The ground's top is at height 0, and the layouts are centred on the origin.
 */
#include "game/battle/world/BattleMaps.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/view/View.h"
#include "game/battle/world/BattleAreas.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/WorldPool.h"

namespace BattleMaps {

namespace {

using eng::GameObject;
using eng::Vector3;

GameObject* node(GameObject& parent, const std::string& name, Vector3 at = {}) {
  GameObject* g = GameObject::Create(name, &parent);
  g->transform().setLocalPosition(at);
  return g;
}

// The size goes to the collider and not to the node's scale, so children and offsets under the
// node stay in map units.
GameObject* box(GameObject& parent, const std::string& name, Vector3 at, Vector3 size, bool trigger,
                const char* tag = nullptr) {
  GameObject* g = node(parent, name, at);
  if (tag) g->setTag(tag);
  auto* c = g->AddComponent<eng::BoxCollider>(size);
  c->setIsTrigger(trigger);
  return g;
}

// A rectangle of the ground in map units.
struct Rect {
  float x0, x1, z0, z1;
  // Turns a fraction of a side into a coordinate: for x0 = -30 and x1 = -10, x(0.25) is -30 + 20 *
  // 0.25 = -25.
  float x(float f) const { return x0 + (x1 - x0) * f; }
  float z(float f) const { return z0 + (z1 - z0) * f; }
  Vector3 centre() const { return {x(0.5f), 0, z(0.5f)}; }
};

// Points on a grid of a rectangle at the given fractions of its sides.
void grid(GameObject& parent, const std::string& prefix, const Rect& r, const std::vector<float>& fx,
          const std::vector<float>& fz, MapPoints* out = nullptr) {
  // Numbering runs along x first, then to the next z: with two fractions each way, points 0 and 1
  // share the first z and 2 and 3 the second.
  int n = 0;
  for (float a : fz)
    for (float b : fx) {
      GameObject* p = node(parent, prefix + "_" + std::to_string(n++), {r.x(b), kItemHeight, r.z(a)});
      if (out) out->emplace_back(p);
    }
}

// Floor, drop-in layer and four walls around a square of half-width `half`.
void arena(GameObject& root, float half, float wallHeight, eng::Ref<GameObject>* groundOut) {
  // Two units more on each side than the playing square, so the floor reaches the outer faces of
  // the walls.
  const float span = 2 * half + 4;
  GameObject* ground = box(root, "Battle_Ground", {}, {span, 1, span}, false);
  // The box is 1 high and centred at -0.5, which puts its upper face at height 0.
  ground->GetComponent<eng::BoxCollider>()->setCenter({0, -0.5f, 0});
  if (groundOut) *groundOut = ground;
  GameObject* sliding = box(root, "Sliding_Ground", {}, {span, 2.9f, span}, true);
  // Spans heights 0.1 to 3.0, clear of the floor. A landed spinner's sphere, centred at 3.5 with
  // radius 1, reaches down to 2.5 and so overlaps this trigger.
  sliding->GetComponent<eng::BoxCollider>()->setCenter({0, 1.55f, 0});
  GameObject* walls = node(root, "Walls");
  const float c = half + 1;  // wall centres: 2 units thick, inner faces at `half`
  const float y = wallHeight / 2;
  box(*walls, "Wall_North", {0, y, c}, {span, wallHeight, 2}, false, "Wall");
  box(*walls, "Wall_South", {0, y, -c}, {span, wallHeight, 2}, false, "Wall");
  box(*walls, "Wall_East", {c, y, 0}, {2, wallHeight, span}, false, "Wall");
  box(*walls, "Wall_West", {-c, y, 0}, {2, wallHeight, span}, false, "Wall");
}

// Decoration variants of which one is shown each time the map is shown.
void decorations(GameObject& root, int variants) {
  GameObject* holder = node(root, "Decorations");
  // The holder is inactive while it is filled, so that MapPattern already has its variants when
  // the holder is switched on at the end.
  holder->SetActive(false);
  std::vector<eng::Ref<GameObject>> objs;
  for (int i = 0; i < variants; ++i) objs.emplace_back(node(*holder, "Decoration_" + std::to_string(i)));
  holder->AddComponent<MapPattern>()->objs = std::move(objs);
  holder->SetActive(true);
}

// The six lava areas around the open centre, indexed as their item-point areas.
const Rect kFFAAreas[] = {
    {-30, -10, -30, 0},   // 0 south-west
    {-30, -10, 0, 30},    // 1 north-west
    {-10, 10, 10, 30},    // 2 north
    {10, 30, 0, 30},      // 3 north-east
    {10, 30, -30, 0},     // 4 south-east
    {-10, 10, -30, -10},  // 5 south
    {-10, 10, -10, 10},   // 6 centre, never flooded
};

// Lays out 2 chests, 4 breakable objects, 2 heal kits, 16 stars and 3 combos by fractions, so
// areas of different shape get the same pattern stretched. In area 0 the chests stand at x = -20
// and z = -21 and -9. The points go into no list; the map reaches them through PositionGroup,
// which makes the node names matter.
void itemArea(GameObject& group, int key, const Rect& r) {
  GameObject* area = node(group, Map_X::kAreaPrefix + std::to_string(key));
  grid(*node(*area, "Chests"), "Chest", r, {0.5f}, {0.3f, 0.7f});
  grid(*node(*area, "DestroyObjects"), "DestroyObject", r, {0.25f, 0.75f}, {0.25f, 0.75f});
  grid(*node(*area, "Healkits"), "Healkit", r, {0.25f, 0.75f}, {0.5f});
  grid(*node(*area, "Stars"), "Star", r, {0.125f, 0.375f, 0.625f, 0.875f}, {0.125f, 0.375f, 0.625f, 0.875f});
  grid(*node(*area, "Combos"), "Combo", r, {1.0f / 6, 0.5f, 5.0f / 6}, {0.92f});
}

void ring(GameObject& parent, const std::string& prefix, int count, float radius, float y, MapPoints& out) {
  for (int i = 0; i < count; ++i) {
    // Starts on the positive x axis and turns towards positive z. With 12 points the step is 30
    // degrees, so point 3 lies at x = 0, z = radius.
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(count);
    out.emplace_back(node(parent, prefix + "_" + std::to_string(i), {radius * std::cos(a), y, radius * std::sin(a)}));
  }
}

void teamMap(GameObject& root, RoomTypes::MapType type) {
  auto* map = root.AddComponent<Map_TeamBattle10vs10>();
  map->CurrentMapType = type;
  arena(root, kTeamHalfSize, 6.0f, nullptr);
  // Any type other than Team10v10Map1 gets the east-west layout.
  const bool northSouth = type == RoomTypes::MapType::Team10v10Map1;
  GameObject* red = node(root, "Red_Players");
  GameObject* blue = node(root, "Blue_Players");
  for (int i = 0; i < 10; ++i) {
    // Ten places 5 apart, from -22.5 to 22.5, centred on the middle of the side. Red and blue with
    // the same index face each other across the field, at 28 and -28.
    const float along = -22.5f + 5.0f * static_cast<float>(i);
    const Vector3 r = northSouth ? Vector3{along, kItemHeight, 28} : Vector3{28, kItemHeight, along};
    const Vector3 b = northSouth ? Vector3{along, kItemHeight, -28} : Vector3{-28, kItemHeight, along};
    map->Red_Players.emplace_back(node(*red, "Red_Player_" + std::to_string(i), r));
    map->Blue_Players.emplace_back(node(*blue, "Blue_Player_" + std::to_string(i), b));
  }
  // The item field ends 20 units from the middle on the axis between the teams, 8 short of either
  // row of players.
  const Rect field{-30, 30, -20, 20};
  const Rect turned{-20, 20, -30, 30};
  const Rect& r = northSouth ? field : turned;
  grid(*node(root, "HealKitPoints"), "HealKitPoint", r, {0.1f, 0.5f, 0.9f}, {0.2f, 0.5f, 0.8f}, &map->HealKitPoints);
  // Seven columns by four rows, 28 points. The fractions stay the same on the turned field, so the
  // columns there are closer together and the rows further apart.
  grid(*node(root, "StarPoints"), "StarPoint", r, {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f},
       {0.1f, 0.3f, 0.7f, 0.9f}, &map->StarPoints);
  decorations(root, 2);
}

}  // namespace

void BuildMapA(GameObject& root) {
  auto* map = root.AddComponent<Map_X>();
  arena(root, kFFAHalfSize, kWallHeight, &map->Battle_Ground);

  GameObject* bounds = node(root, "Bounds");
  // The four bounds stand 2 units inside the inner faces of the walls.
  const float edge = kFFAHalfSize - 2;
  map->BoundPositon_T = node(*bounds, "BoundPositon_T", {0, kItemHeight, edge});
  map->BoundPositon_B = node(*bounds, "BoundPositon_B", {0, kItemHeight, -edge});
  map->BoundPositon_R = node(*bounds, "BoundPositon_R", {edge, kItemHeight, 0});
  map->BoundPositon_L = node(*bounds, "BoundPositon_L", {-edge, kItemHeight, 0});

  // Twelve places at 30 degree steps, a little over 10 units between neighbours.
  ring(*node(root, "PlayerStartPoints"), "StartPoint", 12, 20.0f, kStartHeight, map->PlayerStartPoints);

  GameObject* lava = node(root, "LavaAreas");
  GameObject* dangers = node(root, "LavaAreaDangers");
  // LavaAreas and LavaAreaDangers are filled in the same pass, so one index means the same
  // rectangle in both and in kFFAAreas. Keep the three in step when changing an area.
  for (int i = 0; i < kLavaAreas; ++i) {
    const Rect& r = kFFAAreas[i];
    GameObject* area = box(*lava, "LavaArea_" + std::to_string(i), r.centre(), {r.x1 - r.x0, 8, r.z1 - r.z0}, true);
    // The box is 8 high around a centre of 2, so it covers heights -2 to 6 and takes in a landed
    // spinner at 3.5.
    area->GetComponent<eng::BoxCollider>()->setCenter({0, 2, 0});
    area->AddComponent<LavaArea>();
    // Areas and their warnings start switched off, so a newly built map has no active lava.
    area->SetActive(false);
    map->LavaAreas.emplace_back(area);
    GameObject* danger = node(*dangers, "LavaAreaDanger_" + std::to_string(i), r.centre());
    danger->AddComponent<eng::Animator>();
    danger->SetActive(false);
    map->LavaAreaDangers.emplace_back(danger);
  }

  GameObject* group = node(root, "PositionGroup");
  map->PositionGroup = group;
  // Goes up to and including kOpenArea, so the centre gets item points although it has no lava
  // area.
  for (int k = 0; k <= Map_X::kOpenArea; ++k) itemArea(*group, k, kFFAAreas[k]);

  GameObject* gold = node(root, "Gold_Patterns");
  ring(*node(*gold, "Gold_Pattern_0"), "Gold", 12, 6.0f, kItemHeight, map->Gold_Pattern_0);
  GameObject* cross = node(*gold, "Gold_Pattern_1");
  for (int i = -3; i <= 3; ++i) {
    map->Gold_Pattern_1.emplace_back(node(*cross, "GoldX_" + std::to_string(i + 3), {2.0f * i, kItemHeight, 0}));
    // The z arm leaves out its middle, which the x arm has already placed; the cross has 13
    // different points, not 14 with two on the same spot.
    if (i != 0)
      map->Gold_Pattern_1.emplace_back(node(*cross, "GoldZ_" + std::to_string(i + 3), {0, kItemHeight, 2.0f * i}));
  }
  // Sixteen points 3 units apart, from -4.5 to 4.5 each way, inside the centre area that is never
  // flooded.
  const Rect centre{-4.5f, 4.5f, -4.5f, 4.5f};
  grid(*node(*gold, "Gold_Pattern_2"), "Gold", centre, {0, 1.0f / 3, 2.0f / 3, 1}, {0, 1.0f / 3, 2.0f / 3, 1},
       &map->Gold_Pattern_2);

  decorations(root, 3);
}

void BuildMapB(GameObject& root) { teamMap(root, RoomTypes::MapType::Team10v10Map1); }
void BuildMapB2(GameObject& root) { teamMap(root, RoomTypes::MapType::Team10v10Map2); }

// The pool finds the maps by these names, so code that spawns a map has to use the same spelling,
// including the hyphen in "Map_B-2".
void Register() {
  WorldPool::RegisterTemplate("Map_A", BuildMapA);
  WorldPool::RegisterTemplate("Map_B", BuildMapB);
  WorldPool::RegisterTemplate("Map_B-2", BuildMapB2);
}

}  // namespace BattleMaps
