#pragma once
// The 3 vs 3 parts of the battle root: the team manager (`GamePlay.teamBattleManager`), the crown
// display (`GamePlay.crownUI`) with its labels, bars and end effects, and the clock
// (`GamePlay.text_EndTime`) with its label; and the 3 vs 3 map loaded under the battle root's map
// position.
class GamePlay;
class Map_TeamBattle3vs3;
class TeamBattleContext;

// Adds the parts to a built battle root once (again: nothing changes) and gives them `context`
// (the default context when null). The crown display opens the victory panel found under the root.
void AddTeamBattle3vs3(GamePlay& root, TeamBattleContext* context = nullptr);

// Builds the 3 vs 3 map under the battle root's map position and hands it to the team manager;
// the map that is already there is kept.
Map_TeamBattle3vs3* LoadTeamBattle3vs3Map(GamePlay& root, TeamBattleContext* context = nullptr);
// Removes the 3 vs 3 map again.
void UnloadTeamBattle3vs3Map(GamePlay& root);

// The steps of the match flow that belong to the team battle (for the match start and return):
// after joining a 3 vs 3 room, the scan and then the own strength; at the return to the menu, the
// map's spawners stopped and its pooled leftovers cleared, the team manager, the crown display and
// the clock back to idle.
void TeamBattle3vs3AfterJoin(TeamBattleContext& context);
void TeamBattle3vs3Stop(TeamBattleContext& context);
