/*
 * Runs the crown count and the death cycle of a character as free functions over GameCharacter,
 * while the context and timers live on a component that Of finds or adds. A change starts in a
 * function that checks who may make it, runs the PunRPC handler locally and mirrors it through
 * sendOthers. The death handler starts the first timer on the owning copy; that one moves the
 * character and calls TeamBattle_PlayerRespawn, whose own timer runs the respawn handler. In both
 * of these handlers the part above the IsMine check runs on whichever copy gets the call, the part
 * below on the owner alone.
 */
#include "game/battle/character/GameCharacterTeamBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/timing/Timer.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/match/TeamBattleManager.h"

namespace {

using PT = GameCharacter::PlayerType;

void setShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void setStatusShown(GameCharacter& gc, bool shown) {
  if (gc.StatusInfo) gc.StatusInfo->gameObject()->SetActive(shown);
}

void setCollider(GameCharacter& gc, bool on) {
  if (gc.mSphereCollider) gc.mSphereCollider->setEnabled(on);
}

// Gives false when there is no photonView; the callers here ignore the result, so the local change
// stands even if nothing was sent.
bool sendOthers(GameCharacter& gc, const char* method) {
  return gc.photonView && gc.photonView->SendOthers(method, {});
}

}  // namespace

// ---- the part on the character ---------------------------------------------------------------------------------

TeamBattleContext& GameCharacterTeamBattle::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

// A null ctx leaves the stored context alone, so later calls without one do not undo an earlier
// choice.
GameCharacterTeamBattle& GameCharacterTeamBattle::Of(GameCharacter& gc, TeamBattleContext* ctx) {
  auto* part = gc.gameObject()->GetComponent<GameCharacterTeamBattle>();
  if (!part) part = gc.gameObject()->AddComponent<GameCharacterTeamBattle>();
  if (ctx) part->context = ctx;
  return *part;
}

// The accepted senders match the guards on the sending side: AddCrownPoint checks IsMasterClient,
// the death and respawn functions check IsMine. Changing one side needs the same change on the
// other.
void GameCharacterTeamBattle::AddCalls(CallTable<GameCharacter>& t) {
  t.Add(kAddCrownPoint, CallSender::Master, {},
        [](GameCharacter& gc, const rt::RpcCall&) { TeamBattleCharacter::PunRPC_AddCrownPoint(gc); });
  t.Add(kPlayerDead, CallSender::Owner, {},
        [](GameCharacter& gc, const rt::RpcCall&) { TeamBattleCharacter::PunRPC_TeamBattle_PlayerDead(gc); });
  t.Add(kPlayerRespawn, CallSender::Owner, {},
        [](GameCharacter& gc, const rt::RpcCall&) { TeamBattleCharacter::PunRPC_TeamBattle_PlayerRespawn(gc); });
}

// Both timers go with the part, so no step of the death cycle fires after it is destroyed.
void GameCharacterTeamBattle::OnDestroy() {
  BackToSlotTimer.Dispose();
  RespawnTimer.Dispose();
}

// ---- crowns ---------------------------------------------------------------------------------------------------------

void TeamBattleCharacter::SetCrownPoint(GameCharacter& gc, int count) {
  gc.crownPoint = count;
  if (gc.StatusInfo) GameCharacterStatusInfo::SetText(gc.StatusInfo->CrownCount, std::to_string(count));
}

void TeamBattleCharacter::AddCrownPoint(GameCharacter& gc) {
  TeamBattleContext& ctx = GameCharacterTeamBattle::Of(gc).Context();
  if (!ctx.IsMasterClient()) return;
  PunRPC_AddCrownPoint(gc);
  sendOthers(gc, GameCharacterTeamBattle::kAddCrownPoint);
}

void TeamBattleCharacter::PunRPC_AddCrownPoint(GameCharacter& gc) {
  TeamBattleContext& ctx = GameCharacterTeamBattle::Of(gc).Context();
  // Only the own player hears the sound; an AI character owned by this copy stays silent.
  if (gc.currentPlayerType == PT::Player && gc.IsMine()) ctx.PlaySound(TeamBattleContext::Sound::Star);
  // The call carries no count: a copy adds 1 to what it has, so a character with 2 crowns goes to
  // 3 only where the call arrives. Respawn sets the count back to 0 on the copies that handle it.
  SetCrownPoint(gc, gc.crownPoint + 1);
}

// ---- death
// ------------------------------------------------------------------------------------------------------------

void TeamBattleCharacter::TeamBattle_PlayerDead(GameCharacter& gc) {
  if (!gc.IsMine()) return;
  PunRPC_TeamBattle_PlayerDead(gc);
  sendOthers(gc, GameCharacterTeamBattle::kPlayerDead);
}

void TeamBattleCharacter::PunRPC_TeamBattle_PlayerDead(GameCharacter& gc) {
  setShown(gc.Spinner_Root, false);
  setShown(gc.AuraPartsRoot, false);
  setStatusShown(gc, false);
  setCollider(gc, false);
  if (!gc.IsMine()) return;
  // Must run before the timer below moves the character, because the crowns are dropped at its
  // present position.
  TeamBattle_DropCrown(gc);
  gc.Move_End();
  GameCharacterTeamBattle& part = GameCharacterTeamBattle::Of(gc);
  // The timer holds a Ref and not the plain reference, so the callback can tell that the character
  // has gone in the meantime.
  eng::Ref<GameCharacter> self(&gc);
  part.BackToSlotTimer = eng::Timer::Once(
      GameCharacterTeamBattle::kBackToSlotSeconds,
      [self] {
        if (!self) return;
        TeamBattleContext& ctx = GameCharacterTeamBattle::Of(*self).Context();
        // Without a manager the move is skipped, but the respawn still follows, so the character
        // does not stay dead.
        if (TeamBattleManager* m = ctx.Manager()) m->SetMyPostion();
        TeamBattle_PlayerRespawn(*self);
      },
      eng::TimeKind::Scaled, &part);
}

void TeamBattleCharacter::TeamBattle_DropCrown(GameCharacter& gc) {
  TeamBattleContext& ctx = GameCharacterTeamBattle::Of(gc).Context();
  const int n = gc.crownPoint;
  if (n > 0) {
    // The else belongs to this inner if: the warning comes only when there are crowns and no
    // manager to take them.
    if (TeamBattleManager* m = ctx.Manager()) m->SpawnCrown(gc.transform().position(), n);
    else ctx.Warn("no team manager to drop the crowns of " + gc.NickName);
  }
  // The master client lowers the team's count when it makes the dropped crowns.
  SetCrownPoint(gc, 0);
}

// ---- respawn
// -----------------------------------------------------------------------------------------------------------

void TeamBattleCharacter::TeamBattle_PlayerRespawn(GameCharacter& gc) {
  GameCharacterTeamBattle& part = GameCharacterTeamBattle::Of(gc);
  TeamBattleContext& ctx = part.Context();
  // Shown at the start of the wait, not at its end.
  if (GameMessageText* msg = ctx.Messages()) msg->Show_Resurrection();
  eng::Ref<GameCharacter> self(&gc);
  part.RespawnTimer = eng::Timer::Once(
      static_cast<double>(ctx.Balance().Team_ResurrectionCoo),
      [self] {
        // Ownership is tested again because it may have changed during the wait.
        if (!self || !self->IsMine()) return;
        PunRPC_TeamBattle_PlayerRespawn(*self);
        sendOthers(*self, GameCharacterTeamBattle::kPlayerRespawn);
      },
      eng::TimeKind::Scaled, &part);
}

void TeamBattleCharacter::PunRPC_TeamBattle_PlayerRespawn(GameCharacter& gc) {
  setShown(gc.Spinner_Root, true);
  setStatusShown(gc, true);
  setCollider(gc, true);
  gc.isDead = false;
  // A new life: its death may drop again.
  gc.starDropTaken = false;
  gc.jewelDropTaken = false;
  SetCrownPoint(gc, 0);
  // Stands above the IsMine check so that each copy handling the respawn sets isShield and times
  // its end by itself.
  gc.Play_Shield();
  if (!gc.IsMine()) return;
  // SetEnergy sends its own call to the others, which is why it belongs to the owner's part.
  gc.SetEnergy(gc.maxEnergy);
  // Cleared before Move_Start so that the direction held at death does not carry over into the new
  // life.
  gc.moveDir = {0, 0, 0};
  gc.Move_Start();
  GameCharacterTeamBattle::Of(gc).Context().PlaySound(TeamBattleContext::Sound::Heal);
}
