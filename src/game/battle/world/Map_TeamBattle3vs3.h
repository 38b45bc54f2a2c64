#pragma once
// The 3 vs 3 map ("Map_TeamBattle3vs3_0"): the six slot start positions, the heal, crown and
// jewel points, and the spawners that keep them filled during a match.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TeamBattle_CrownPoint;
class TeamBattle_HealPoint;
class TeamBattle_JewelPoint;
class TeamBattle_StarPoint;
class TeamBattleContext;

class Map_TeamBattle3vs3 : public eng::Component {
 public:
  static constexpr const char* kObjectName = "Map_TeamBattle3vs3_0";
  static constexpr int kSlots = 6;
  static constexpr int kMaxDeleteRounds = 501;

  std::vector<eng::Ref<eng::GameObject>> Heals;
  std::vector<eng::Ref<eng::GameObject>> Crowns;
  // The start position of each slot, indexed by slot.
  std::vector<eng::Ref<eng::GameObject>> Players;
  std::vector<eng::Ref<eng::GameObject>> Jewels;
  std::vector<eng::Ref<TeamBattle_HealPoint>> teamBattle_HealPoints;
  std::vector<eng::Ref<TeamBattle_StarPoint>> teamBattle_StarPoints;
  eng::Ref<TeamBattle_CrownPoint> teamBattle_CrownPoint;
  eng::Ref<TeamBattle_JewelPoint> teamBattle_JewelPoint;

  TeamBattleContext* context = nullptr;

  // Reset then SpawnStart of every heal point, every star point, the crown point and the jewel
  // point.
  void GameStart();
  // Reset of every spawner (all their timers stop).
  void GameStop();
  // Clears the pooled leftovers of the star and jewel points.
  void PoolingDelete();
  // Gives every spawner of the map this map's context.
  void SetContext(TeamBattleContext* ctx);

  // The crown point of that object name, or null.
  eng::GameObject* CrownPointNamed(const std::string& name) const;
};

// Builds the 3 vs 3 map as a new object "Map_TeamBattle3vs3_0" under `parent`: six slot
// positions (Red slots 0 to 2 on one side, Blue 3 to 5 on the other), four heal points, six star
// points, three crown points in the middle, eight jewel points and two dash pads, with unique
// object names.
Map_TeamBattle3vs3* BuildTeamBattle3vs3Map(eng::GameObject* parent, TeamBattleContext* context = nullptr);
