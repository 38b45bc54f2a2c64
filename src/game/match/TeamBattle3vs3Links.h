#pragma once
// Wires the 3 vs 3 team battle into the match start and return: the match start's 3 vs 3 steps
// (after joining, the game start, the return) run the team battle's, and the team battle's wait for
// the published slots and its give-up go through the match start. Nothing calls it while the mode
// cannot be selected; the routine that would load the 3 vs 3 map and set the room type is not part
// of the game.
class CharacterContext;
class GameStartManager;
class TeamBattleContext;

void LinkTeamBattle3vs3(TeamBattleContext& context, GameStartManager& start);

// The characters' 3 vs 3 links: their contact damage reads the mode of this team battle's clock
// (the own player's death runs the team battle's death, crown drop and respawn, on every context).
void LinkTeamBattle3vs3(TeamBattleContext& context, CharacterContext& characters);
