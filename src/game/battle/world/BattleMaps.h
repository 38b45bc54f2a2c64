#pragma once
// The battle maps as object templates of the pool "GamePlayPoolManager":
//
//   "Map_A"    free-for-all: a 60 x 60 arena walled on all sides, six lava areas around an open
//              centre (area 6), item points per area, twelve start points, three jewel patterns.
//   "Map_B"    10 vs 10, map 1: a 70 x 70 arena (loaded turned by 45 degrees and scaled 1.5), the
//              two teams facing each other north and south.
//   "Map_B-2"  10 vs 10, map 2: the same arena with the teams east and west and its own item points.
//
// Every map has the solid floor "Battle_Ground" (top at height 0), the trigger layer
// "Sliding_Ground" above it that a character dropping in passes through, and walls tagged "Wall"
// with static colliders tall enough for the battle height of the characters (3.5). The 10 vs 10
// walls stand at 35 map units from the centre: the item square of 10 vs 10 matches (half-width
// 33.33 map units at the loaded scale 1.5, and less when the map is shown smaller) lies inside them.
#include <array>
#include <string>

#include "game/battle/world/BattleGeometry.h"

namespace eng {
class GameObject;
}

namespace BattleMaps {

inline constexpr float kFFAHalfSize = 30.0f;   // inner faces of the free-for-all walls
inline constexpr float kTeamHalfSize = 35.0f;  // inner faces of the 10 vs 10 walls (map units)
inline constexpr float kWallHeight = 8.0f;
inline constexpr float kItemHeight = BattleGeometry::kItemHeight;
inline constexpr float kStartHeight = 8.0f;
inline constexpr int kLavaAreas = 6;

// Registers the three map templates (idempotent).
void Register();

// Builders, for the templates and the tests.
void BuildMapA(eng::GameObject& root);
void BuildMapB(eng::GameObject& root);
void BuildMapB2(eng::GameObject& root);

}  // namespace BattleMaps
