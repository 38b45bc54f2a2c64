#pragma once
// A character in a 3 vs 3 room: the crowns it carries, the own player's death with its crown drop,
// and its respawn at its team's slot.
//
// The crown count is kept by the master client, which runs the crown pickups: it adds the crown on
// its copy and mirrors it to the other copies ("PunRPC_AddCrownPoint", accepted from the master
// only). The own player's death ("PunRPC_TeamBattle_PlayerDead") and respawn
// ("PunRPC_TeamBattle_PlayerRespawn") come from the character's owner.
//
// Death of the own player: hidden, no collider, not moving; its crowns are dropped (the master
// makes them around the spot and takes them off its team's count); 1 s later it is back on its
// slot's start position, still hidden; `Team_ResurrectionCoo` s after that it is alive again with
// full energy, a fresh shield, no crowns and its aura parts hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "game/net/RemoteCalls.h"

class GameCharacter;
class TeamBattleContext;

// The per-character part of the team battle: its context and the timers of its death cycle. Added
// to a character's object when it is first needed.
class GameCharacterTeamBattle : public eng::Component {
 public:
  static constexpr const char* kAddCrownPoint = "PunRPC_AddCrownPoint";
  static constexpr const char* kPlayerDead = "PunRPC_TeamBattle_PlayerDead";
  static constexpr const char* kPlayerRespawn = "PunRPC_TeamBattle_PlayerRespawn";
  static constexpr double kBackToSlotSeconds = 1.0;

  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;
  eng::Subscription BackToSlotTimer;
  eng::Subscription RespawnTimer;

  // The part on the character's object (made when missing, with `ctx` when given).
  static GameCharacterTeamBattle& Of(GameCharacter& gc, TeamBattleContext* ctx = nullptr);
  // The team battle's calls, part of the characters' call table.
  static void AddCalls(CallTable<GameCharacter>& calls);

  void OnDestroy() override;
};

namespace TeamBattleCharacter {
// A crown pickup: on the master client, one crown more on every copy; elsewhere nothing.
void AddCrownPoint(GameCharacter& gc);
void PunRPC_AddCrownPoint(GameCharacter& gc);
// Shows a crown count on the character's status.
void SetCrownPoint(GameCharacter& gc, int count);

// The own player's death in a 3 vs 3 room (owning copy only).
void TeamBattle_PlayerDead(GameCharacter& gc);
void PunRPC_TeamBattle_PlayerDead(GameCharacter& gc);
// Asks the master client to drop every crown the character carries; the count shows 0.
void TeamBattle_DropCrown(GameCharacter& gc);
// The resurrection message, then the respawn after `Team_ResurrectionCoo` s (owning copy only).
void TeamBattle_PlayerRespawn(GameCharacter& gc);
void PunRPC_TeamBattle_PlayerRespawn(GameCharacter& gc);
}  // namespace TeamBattleCharacter
