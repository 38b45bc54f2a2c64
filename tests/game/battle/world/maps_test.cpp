/*
 * Checks the battle maps from loading to the placing of items on them. A load starts a routine on
 * the loader, which takes maps from the pool, and the root then points at the current one. Init
 * must run on a free-for-all map before its item points are drawn, because it puts the lava areas
 * and the point groups in their starting state. The drawn positions depend on which lava areas are
 * active and on what already stands in the item containers. The other tests measure the team maps'
 * walls and run the display check over both kinds of map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "BattleWorldFixture.h"
#include "engine/physics/Physics.h"
#include "game/battle/world/BattleMaps.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/WorldPool.h"

using ItemType = Map_X::ItemType;

namespace {

// Helpers for loading a map and for tracing a drawn position back to the list it came from.
class Maps : public BattleWorld {
 protected:
  MapLoadPosition& loader() { return *root->mapLoadPosition; }
  // Runs the loading routine to its end.
  void Load(MapLoadPosition::MapType type) {
    // MapLoad only starts the routine, so a frame has to run before the map can be used. The
    // ASSERT below leaves just this helper when it fails; the calling test goes on.
    loader().MapLoad(type);
    engine.RunFrames(1);
    ASSERT_EQ(eng::RunningRoutineCount(&loader()), 0);
  }
  // Children of the loader that are out of the pool.
  std::vector<std::string> LoadedMaps() {
    // Both conditions matter: a map can be out of the pool yet switched off, as the second team
    // map is after a load.
    std::vector<std::string> out;
    for (auto& c : loader().gameObject()->children())
      if (WorldPool::IsSpawned(WorldPool::kGamePlayPool, c.get()) && c->activeSelf()) out.push_back(c->name());
    return out;
  }
  // The area and list that hold a point with this position, as "<key>/<list>".
  std::string Owner(const Map_X& map, eng::Vector3 p) {
    // Searches by position alone, so it names the first area and list with a point there. A
    // position that matches no point, such as the zero vector of a failed draw, gives "none".
    for (const auto& [key, group] : *map.AreaMapPoints)
      for (ItemType t : {ItemType::Chest, ItemType::DestroyObject, ItemType::HealKit, ItemType::Star, ItemType::Combo})
        for (const auto& point : *Map_X::PointsOf(group, t))
          if (point->transform().position() == p) return std::to_string(key) + "/" + Map_X::ListName(t);
    return "none";
  }
};

}  // namespace

TEST_F(Maps, FreeForAllMapLoadsUnderTheLoaderAndFindsItsItemPoints) {
  Load(MapLoadPosition::MapType::FFA);
  EXPECT_EQ(LoadedMaps(), (std::vector<std::string>{"Map_A"}));
  ASSERT_TRUE(loader().map_A);
  Map_X& map = *loader().map_A;
  EXPECT_EQ(root->MapPos.get(), map.gameObject());

  // Switched on beforehand so that the check after Init proves a reset and not merely a default.
  map.LavaAreas[2]->SetActive(true);
  map.Init();
  EXPECT_FALSE(map.LavaAreas[2]->activeSelf());
  ASSERT_TRUE(map.AreaMapPoints);
  const MapPointCounts counts = CountMapPoints(map, "Map_A");
  // Area keys must run from 0 to 6 without gaps: six areas that lava can close, and area 6, which
  // stays open.
  ASSERT_EQ(counts.areas.size(), 7u);
  int expectKey = 0;
  for (const auto& [key, n] : counts.areas) {
    EXPECT_EQ(key, expectKey++);
    for (int list = 0; list < 5; ++list) EXPECT_GT(n[list], 0) << "area " << key << " list " << list;
  }
  EXPECT_EQ(counts.lavaAreas, BattleMaps::kLavaAreas);
  EXPECT_EQ(counts.lavaAreaDangers, BattleMaps::kLavaAreas);
  EXPECT_EQ(counts.startPoints, 12);
  EXPECT_NE(counts.Describe().find("Map_A: Area_6 Chests 2 DestroyObjects 4 Healkits 2 Stars 16 Combos 3"),
            std::string::npos);

  // Draws come from the open areas and from the list of the type asked for.
  std::set<std::string> areasSeen;
  // With no lava active each of the seven areas has to turn up within 200 draws. The fixture seeds
  // the random numbers with a fixed value, so the draws don't vary from run to run.
  for (int i = 0; i < 200; ++i) {
    eng::Vector3 p = map.GetRandomPosition_ItemType(ItemType::Star);
    std::string owner = Owner(map, p);
    EXPECT_EQ(owner.substr(owner.find('/') + 1), "Stars");
    areasSeen.insert(owner.substr(0, owner.find('/')));
  }
  EXPECT_EQ(areasSeen.size(), 7u);
  // With the six lava areas active only area 6 is left, so a draw from elsewhere would show up as
  // another key.
  for (auto& lava : map.LavaAreas) lava->SetActive(true);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Owner(map, map.GetRandomPosition_ItemType(ItemType::Chest)), "6/Chests");
}

TEST_F(Maps, AnOccupiedPointGivesTheZeroVector) {
  Load(MapLoadPosition::MapType::FFA);
  Map_X& map = *loader().map_A;
  map.Init();
  for (auto& lava : map.LavaAreas) lava->SetActive(true);  // only area 6 is drawn
  GroundItemManager& items = *root->groundItemManager;
  const auto& chests = map.AreaMapPoints->at(Map_X::kOpenArea).Chests;
  // One chest stands on the first point, higher up; an inactive one on the second.
  for (size_t i = 0; i < chests.size(); ++i) {
    eng::GameObject* chest = eng::GameObject::Create("ChestBox", items.ChestBoxPos.get());
    chest->transform().setPosition(chests[i]->transform().position() + eng::Vector3{0, 2.5f, 0});
    if (i == 1) chest->SetActive(false);
  }
  for (int i = 0; i < 30; ++i) EXPECT_EQ(map.GetRandomPosition_ItemType(ItemType::Chest), eng::Vector3::zero());
  // Another type's container does not block these points, and an unknown type gives nothing.
  EXPECT_NE(map.GetRandomPosition_ItemType(ItemType::Star), eng::Vector3::zero());
  EXPECT_EQ(map.GetRandomPosition_ItemType(static_cast<ItemType>(9)), eng::Vector3::zero());

  // The arena rectangle: inside the bounds, at the height of the right bound.
  for (int i = 0; i < 50; ++i) {
    // This draw uses the map's bounds and not its item points, so the chests placed above have no
    // bearing on it. The checks hold it 2 units inside the half size on both sides of each axis.
    eng::Vector3 p = map.GetRandomPosition(ItemType::Chest);
    EXPECT_LE(std::fabs(p.x), BattleMaps::kFFAHalfSize - 2);
    EXPECT_LE(std::fabs(p.z), BattleMaps::kFFAHalfSize - 2);
    EXPECT_EQ(p.y, BattleMaps::kItemHeight);
  }
}

// Walks the loader through a change of mode, a switch between the two team maps, overlapping loads
// and a reset. The pool must reuse its maps throughout, so the order of the steps matters to the
// final instance count.
TEST_F(Maps, TeamMapsLoadAsASetAndSwitch) {
  Load(MapLoadPosition::MapType::FFA);
  Map_X* ffa = loader().map_A.get();
  Load(MapLoadPosition::MapType::Team10vs10);
  EXPECT_EQ(LoadedMaps(), (std::vector<std::string>{"Map_B"}));
  EXPECT_EQ(loader().map_A.get(), ffa);  // kept after going back to the pool
  EXPECT_FALSE(ffa->gameObject()->activeSelf());
  eng::GameObject* a = loader().Team10vs10_MapObject_Type_A.get();
  eng::GameObject* b = loader().Team10vs10_MapObject_Type_B.get();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->name(), "Map_B-2");
  EXPECT_EQ(root->MapPos.get(), a);
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f);
  // The angle is read back from a rotation, so it is compared with a tolerance.
  EXPECT_NEAR(a->transform().localEulerAngles().y, 45.0f, 1e-3);

  // The number picks the map: 1 for type A, 2 for type B. The switch must move the root's two
  // references and the active state together, or the battle would use the points of a hidden map.
  loader().SetMapType_Team10vs10(2);
  EXPECT_EQ(root->MapPos.get(), b);
  EXPECT_EQ(root->map_TeamBattle10vs10.get(), loader().Map_TeamBattle10vs10_Type_B.get());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  loader().SetMapType_Team10vs10(0);  // changes nothing
  EXPECT_EQ(root->MapPos.get(), b);
  EXPECT_EQ(loader().Map_TeamBattle10vs10_Type_B->StarPoints.size(), 28u);
  EXPECT_EQ(loader().Map_TeamBattle10vs10_Type_B->Red_Players.size(), 10u);

  // Two loads in a row leave one map set; Reset returns it.
  loader().MapLoad(MapLoadPosition::MapType::FFA);
  Load(MapLoadPosition::MapType::FFA);
  EXPECT_EQ(LoadedMaps(), (std::vector<std::string>{"Map_A"}));
  // Three instances, Map_A, Map_B and Map_B-2, serve all the loads so far; a fourth would mean
  // that the pool built a map it already had.
  EXPECT_EQ(WorldPool::InstanceCount(WorldPool::kGamePlayPool), 3);
  loader().Reset();
  EXPECT_TRUE(LoadedMaps().empty());
}

// Casts a ray from the centre of each team map towards the middle of each side of the item square,
// and needs the wall to lie farther out than the side. Otherwise items could be placed behind a
// wall.
TEST_F(Maps, TheTenVersusTenSquareLiesInsideTheWalls) {
  Load(MapLoadPosition::MapType::Team10vs10);
  engine.RunFrames(2);  // colliders placed by a physics step
  for (eng::GameObject* map :
       {loader().Team10vs10_MapObject_Type_A.get(), loader().Team10vs10_MapObject_Type_B.get()}) {
    // The root is pointed at the map first, then the loader activates it; the two frames after
    // that let the colliders follow.
    root->MapPos = map;
    loader().SetMapType_Team10vs10(map == loader().Team10vs10_MapObject_Type_A.get() ? 1 : 2);
    engine.RunFrames(2);
    // The square of the item spawner: half-width c along the axes turned by 45 degrees.
    const float c = map->transform().localScale().x * 0.5f * 10.0f * 6.6666665f;
    const eng::Vector3 centre = map->transform().position() + eng::Vector3{0, 3.5f, 0};
    for (float deg : {45.0f, 135.0f, 225.0f, 315.0f}) {
      const eng::Vector3 dir = eng::Quaternion::Euler(0, deg, 0) * eng::Vector3::forward();
      bool wall = false;
      for (const eng::RaycastHit& hit : eng::Physics::RaycastAll(centre, dir, 200.0f)) {
        // Other colliders may lie in the ray's path; the first hit tagged Wall decides, and a ray
        // without one fails below.
        if (hit.tag() != "Wall") continue;
        EXPECT_GT(hit.distance, c) << map->name() << " at " << deg;
        wall = true;
        break;
      }
      EXPECT_TRUE(wall) << map->name() << " has no wall at " << deg;
    }
  }
}

TEST_F(Maps, DebugRunEntersAndLeavesTheBattleViewWithThePointCounts) {
  std::string report;
  // The check runs over several frames and hands its text to the callback, so the display is
  // looked at twice: after 2 frames it is on and the menu map is off, after 15 more it is the
  // reverse. The maps must also be back in the pool by then.
  RunBattleDisplayCheck(*root, 3, [&](const std::string& r) { report = r; });
  engine.RunFrames(2);
  EXPECT_TRUE(FindGamePlay2D()->activeSelf());
  EXPECT_TRUE(root->inGameUI_FreeForAll->gameObject()->activeSelf());
  EXPECT_FALSE(root->mainMenuMap->activeSelf());
  engine.RunFrames(15);
  EXPECT_FALSE(FindGamePlay2D()->activeSelf());
  EXPECT_TRUE(root->mainMenuMap->activeSelf());
  EXPECT_TRUE(LoadedMaps().empty());
  EXPECT_NE(report.find("Map_A: PlayerStartPoints 12 LavaAreas 6"), std::string::npos) << report;
  EXPECT_NE(report.find("Map_A: Area_0 Chests 2"), std::string::npos);
  EXPECT_NE(report.find("Map_B-2: Red_Players 10 Blue_Players 10 HealKitPoints 9 StarPoints 28"), std::string::npos);
  EXPECT_NE(report.find("battle display left: 10 vs 10"), std::string::npos);
}

TEST_F(Maps, StartingJewelsFillOneWholePattern) {
  // Empty templates are enough, because the test looks only at the jewels' names, parents and
  // positions.
  for (int k = 0; k < GroundItemManager::kJewelKinds; ++k)
    WorldPool::RegisterTemplate("Jewel_" + std::to_string(k), [](eng::GameObject&) {});
  Load(MapLoadPosition::MapType::FFA);
  Map_X& map = *loader().map_A;
  map.Init();
  root->gamePlayManager->SetSkySlopGold();
  GroundItemManager& items = *root->groundItemManager;
  std::vector<eng::Vector3> placed;
  for (int k = 0; k < GroundItemManager::kJewelKinds; ++k)
    for (const auto& jewel : items.JewelPos[static_cast<size_t>(k)]->children()) {
      EXPECT_EQ(jewel->name(), "Jewel_" + std::to_string(k));
      placed.push_back(jewel->transform().position());
    }
  // The chosen pattern isn't reported, so it is recognised by its number of points. That works
  // only while the three patterns differ in size.
  const MapPoints* pattern = nullptr;
  for (const MapPoints* p : {&map.Gold_Pattern_0, &map.Gold_Pattern_1, &map.Gold_Pattern_2})
    if (p->size() == placed.size()) pattern = p;
  ASSERT_NE(pattern, nullptr) << placed.size() << " jewels";
  // With equal counts, finding a jewel on each point shows that the pattern is filled.
  for (const auto& point : *pattern)
    EXPECT_NE(std::find(placed.begin(), placed.end(), point->transform().position()), placed.end());
}
