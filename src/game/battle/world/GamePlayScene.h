#pragma once
// The battle root's part of the main scene: the object "GamePlay" with its managers, the character
// containers, the ground item containers, the map loader, the battle display (messages, the two
// in-battle interfaces with their leaderboards) and the registration of the map templates.
//
// Between matches the battle's 2D layer ("GamePlay_2D") is hidden and the menu backdrop is shown;
// entering the battle view shows the 2D layer and the battle light and hides the menu tree.
#include <array>
#include <functional>
#include <map>
#include <string>

namespace eng {
class GameObject;
}
class GamePlay;
class Map_X;
class Map_TeamBattle10vs10;

inline constexpr const char* kGamePlay2DName = "GamePlay_2D";
inline constexpr int kLeaderboardRows = 5;
inline constexpr int kTeamIcons = 3;

// Builds the battle root onto `gamePlayObject` (renamed "GamePlay"), or onto a new root object
// "GamePlay" of the active scene when null, and registers the map templates. Returns the root.
GamePlay* BuildBattleRoot(eng::GameObject* gamePlayObject = nullptr);

// The battle's 2D layer (the stick, the dash button, the messages and the battle displays).
eng::GameObject* FindGamePlay2D();

// Shows the battle: the 2D layer and the battle light on, the menu tree ("Main_UI" of the menu
// root) and the menu backdrop off. LeaveBattleView does the reverse.
void EnterBattleView();
void LeaveBattleView();

// Point counts of a loaded map, for the trace.
struct MapPointCounts {
  std::string map;
  int startPoints = 0;
  int lavaAreas = 0;
  int lavaAreaDangers = 0;
  // Area key -> Chests, DestroyObjects, Healkits, Stars, Combos.
  std::map<int, std::array<int, 5>> areas;
  std::array<int, 3> goldPatterns{};
  // 10 vs 10 maps.
  int redPlayers = 0;
  int bluePlayers = 0;
  int healKitPoints = 0;
  int starPoints = 0;
  // One line per fact: "Map_A: PlayerStartPoints 12", "Map_A: Area_0 Chests 2 DestroyObjects 4 ...".
  std::string Describe() const;
};
MapPointCounts CountMapPoints(const Map_X& map, const std::string& name);
MapPointCounts CountMapPoints(const Map_TeamBattle10vs10& map, const std::string& name);

// A debug run of the battle view, for the game binary: once the menu has started, loads the
// free-for-all map, initialises it, enters the battle view with the free-for-all display, writes
// the map's point counts to the start-up trace, and after `holdFrames` frames leaves the view and
// returns the map to the pool; then does the same for the two 10 vs 10 maps. `done` (optional)
// receives the whole description when the run is over.
void DebugEnterBattleDisplay(int holdFrames = 30, std::function<void(const std::string&)> done = {});
// The same run started at once on a built battle root (no wait for the menu).
void RunBattleDisplayCheck(GamePlay& root, int holdFrames, std::function<void(const std::string&)> done = {});
