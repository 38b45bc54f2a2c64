#pragma once
// The 3 vs 3 parts of the battle root: the team manager (`GamePlay.teamBattleManager`), the crown
// display (`GamePlay.crownUI`) with its labels, bars and end effects, and the clock
// (`GamePlay.text_EndTime`) with its label; and the 3 vs 3 map loaded under the battle root's map
// position.
class GamePlay;
class Map_TeamBattle3vs3;
class TeamBattleContext;

// Adds the parts to a built battle root once (again: nothing changes) and gives them `context`
// (the default context when null).
void AddTeamBattle3vs3(GamePlay& root, TeamBattleContext* context = nullptr);

// Builds the 3 vs 3 map under the battle root's map position and hands it to the team manager;
// the map that is already there is kept.
Map_TeamBattle3vs3* LoadTeamBattle3vs3Map(GamePlay& root, TeamBattleContext* context = nullptr);
// Removes the 3 vs 3 map again.
void UnloadTeamBattle3vs3Map(GamePlay& root);
