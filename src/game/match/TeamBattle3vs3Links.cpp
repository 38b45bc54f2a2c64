/*
 * Installs callbacks that let the match start drive the 3 vs 3 battle, and gives the battle a
 * reference back to it. The callbacks keep a raw pointer to the context, so the context must
 * outlive them.
 */
#include "game/match/TeamBattle3vs3Links.h"

#include "engine/core/Object.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleScene.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchNetwork.h"
#include "game/match/TeamBattleManager.h"
#include "game/match/TeamMatching3vs3.h"

static_assert(TeamBattleViews::kTeamBattleManager == MatchNetwork::kTeamBattleView,
              "the team manager answers on the match network's team battle view");
static_assert(TeamBattleViews::kCrownUI > MatchNetwork::kTeamBattleView, "the crown display has a view of its own");

void LinkTeamBattle3vs3(TeamBattleContext& context, GameStartManager& start) {
  TeamBattleContext* ctx = &context;
  eng::Ref<GameStartManager> gsm(&start);
  start.team3vs3AfterJoin = [ctx] { TeamBattle3vs3AfterJoin(*ctx); };
  start.team3vs3Begin = [ctx] {
    // The manager and the popup are looked up when the callback runs, not when it is installed, so
    // either may appear later or be absent.
    if (TeamBattleManager* m = ctx->Manager()) m->StartMatch();
    if (Main_SearchingForPlayers* popup = ctx->SearchingPopup()) popup->Hide();
  };
  start.team3vs3Stop = [ctx] { TeamBattle3vs3Stop(*ctx); };
  context.matchStart = gsm;
}

void LinkTeamBattle3vs3(TeamBattleContext& context, CharacterContext& characters) { characters.teamBattle = &context; }
