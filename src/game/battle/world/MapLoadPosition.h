#pragma once
// The map loader: takes the map of a game mode from the pool "GamePlayPoolManager" and places it
// under itself, chooses which 10 vs 10 map is shown, and returns the maps to the pool.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/timing/Routine.h"

class Map_X;
class Map_TeamBattle10vs10;

class MapLoadPosition : public eng::Component {
 public:
  enum class MapType { FFA = 0, Team10vs10 = 1 };
  static constexpr const char* kRoutineName = "MapLoad_Coroutine";
  static constexpr const char* kMapFFA = "Map_A";
  static constexpr const char* kMap10vs10_A = "Map_B";
  static constexpr const char* kMap10vs10_B = "Map_B-2";

  // The last loaded "Map_A"; kept after that map has gone back to the pool.
  eng::Ref<Map_X> map_A;
  eng::Ref<eng::GameObject> Team10vs10_MapObject_Type_A;
  eng::Ref<eng::GameObject> Team10vs10_MapObject_Type_B;
  eng::Ref<Map_TeamBattle10vs10> Map_TeamBattle10vs10_Type_A;
  eng::Ref<Map_TeamBattle10vs10> Map_TeamBattle10vs10_Type_B;

  // Shows the busy overlay and (re)starts the loading routine with the map type.
  void MapLoad(MapType mapType);
  // The loading routine: returns the loaded maps to the pool, spawns the type's map set, waits for
  // the end of the frame and hides the busy overlay unless a backend request is in flight. Start
  // controls run it on their own and wait for its end. Other values of mapType load nothing.
  eng::Routine MapLoad_Coroutine(MapType mapType);
  // Shows 10 vs 10 map 1 (Team10v10Map1) or 2 (Team10v10Map2) and points the battle root at it;
  // other values change nothing. Failures are reported under MapLoadPosition.
  void SetMapType_Team10vs10(int mapType);
  // Returns every child of the loader that the pool spawned.
  void Reset();

  // The spawning part of the routine, done at once.
  void LoadNow(MapType mapType);

 private:
  eng::GameObject* SpawnMap(const char* name, float turnY, float scale);
};
