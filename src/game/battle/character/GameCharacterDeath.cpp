// Death per room type: the kill report, the star and jewel drops, the dead count of free-for-all
// rooms, the ladder score of a kill, the dead zone and the idle removal of bots.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/LadderScoreRules.h"
#include "game/battle/world/BattleGeometry.h"
#include "realtime/RoomClient.h"

namespace {
constexpr float kStarDropHeight = BattleGeometry::kStarDropHeight;
constexpr float kJewelDropHeight = BattleGeometry::kJewelDropHeight;
// Drops land up to this far from the character along x and z separately, which makes a square
// area, not a circle.
constexpr float kDropSpread = 2.0f;
constexpr int kJewelKinds = 6;
constexpr const char* kGolemRootName = "GolemRoot";

// Callers widen to 64 bits before they add; a sum made in int would overflow before it got here.
int saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The search goes on behind the inserted text, so a replacement that contains the token is not
// replaced again and the loop ends. The token must not be empty, because an empty one is found at
// every position.
std::string replaceAll(std::string text, const std::string& token, const std::string& with) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
    text.replace(at, token.size(), with);
  return text;
}

void hide(const eng::Ref<eng::GameObject>& obj) {
  if (obj) obj->SetActive(false);
}
}  // namespace

// ---- the ladder rules ------------------------------------------------------------------------------------

namespace LadderScoreRules {

// Both limits are exclusive. With a score of 1000, NearbyScore_Min 100 and NearbyScore_Max 200,
// enemies from 901 to 1199 are near, while 900 and 1200 are not. The sums are made in 64 bits so
// scores at the edge of the int range do not wrap.
bool IsNear(int me, int enemy, const GameBalanceData_LadderScore& t) {
  return int64_t{me} - t.NearbyScore_Min < enemy && enemy < int64_t{me} + t.NearbyScore_Max;
}

// Outside the near band, beating a higher score gives Kill_Up and beating a lower one Kill_Down.
int WinGain(int me, int enemy, const GameBalanceData_LadderScore& t) {
  if (IsNear(me, enemy, t)) return t.Kill_Middle;
  return me < enemy ? t.Kill_Up : t.Kill_Down;
}

int LoseGain(int me, int enemy, const GameBalanceData_LadderScore& t) {
  if (IsNear(me, enemy, t)) return t.Death_Middle;
  return me < enemy ? t.Death_Up : t.Death_Down;
}

// The score that changes and the score that picks the tier are separate arguments; me and enemy
// are only compared.
int AfterWin(int score, int me, int enemy, const GameBalanceData_LadderScore& t) {
  return saturate(int64_t{score} + WinGain(me, enemy, t));
}

// The table's death value is added, so it has to be negative to cost points. The result stops at
// 0: a score of 10 with a value of -30 gives 0.
int AfterLose(int score, int me, int enemy, const GameBalanceData_LadderScore& t) {
  return std::max(0, saturate(int64_t{score} + LoseGain(me, enemy, t)));
}

}  // namespace LadderScoreRules

void GameCharacter::AddLadderScore_Win(int meLadderScore, int enemyLadderScore) {
  GameBalanceManager* balance = Context().Balance();
  const GameBalanceData_LadderScore table = balance ? balance->LadderScore : GameBalanceData_LadderScore{};
  LadderScore = LadderScoreRules::AfterWin(LadderScore, meLadderScore, enemyLadderScore, table);
  Context().SetMatchLadderScore(LadderScore);
  Context().Log("AddLadderScore_Win / " + std::to_string(meLadderScore) + " / " + std::to_string(enemyLadderScore) +
                " / " + std::to_string(LadderScore));
}

void GameCharacter::AddLadderScore_Lose(int meLadderScore, int enemyLadderScore) {
  GameBalanceManager* balance = Context().Balance();
  const GameBalanceData_LadderScore table = balance ? balance->LadderScore : GameBalanceData_LadderScore{};
  LadderScore = LadderScoreRules::AfterLose(LadderScore, meLadderScore, enemyLadderScore, table);
  Context().SetMatchLadderScore(LadderScore);
  Context().Log("AddLadderScore_Lose / " + std::to_string(meLadderScore) + " / " + std::to_string(enemyLadderScore) +
                " / " + std::to_string(LadderScore));
}

// Sends this victim's score to the killer's controller, where PunRPC_SendLadderScore books the win
// against it.
void GameCharacter::SendLadderScore(GameCharacter& killer, int myLadderScore) {
  if (!IsMine()) return;
  SendToController(killer, kSendLadderScore, {rt::Value(static_cast<int32_t>(myLadderScore))});
}

void GameCharacter::PunRPC_SendLadderScore(int enemyLadderScore) { AddLadderScore_Win(LadderScore, enemyLadderScore); }

void GameCharacter::PunRPC_SendKillCount() {
  Context().Log("PunRPC_SendKillCount()");
  Context().AddKillCount();
}

// ---- the kill report -------------------------------------------------------------------------------------

void GameCharacter::KillReport(const std::string& enemyName) {
  // Has to run before Dead: once isDead is set, no message, ladder change or kill count comes from
  // this death.
  if (enemyName.empty() || isDead) return;
  GameCharacter* killer = Context().FindCharacter(enemyName);
  if (!killer) return;
  if (auto text = Context().Localize("UserKill"))
    SetGameMsg(replaceAll(replaceAll(*text, "{0}", killer->NickName), "{1}", NickName));
  else Context().Warn("the text \"UserKill\" is missing; no kill message");
  // The ladder moves only when the local player is killed by another player; deaths by bots and
  // deaths of bots leave it alone.
  if (currentPlayerType == PlayerType::Player && IsMine() && killer->currentPlayerType == PlayerType::OtherPlayer) {
    // Sent before the loss is booked, because AddLadderScore_Lose changes LadderScore and the
    // killer's gain must be judged by the score held at the time of the kill.
    SendLadderScore(*killer, LadderScore);
    AddLadderScore_Lose(LadderScore, killer->LadderScore);
  }
  // A bot as victim also reports the kill, but a bot as killer gets none. IsMine keeps it to one
  // report per death, though several copies may run this.
  if (Context().JoinRoomType() == RoomTypes::RoomType::FFA && killer->currentPlayerType != PlayerType::AI && IsMine())
    SendToController(*killer, kSendKillCount, {});
}

// ---- death -------------------------------------------------------------------------------------------------

void GameCharacter::Dead() {
  // A room type without a case here does nothing and leaves isDead unset.
  switch (Context().JoinRoomType()) {
    case RoomTypes::RoomType::FFA: DeadFreeForAll(); break;
    case RoomTypes::RoomType::Team10v10: DeadTeam10vs10(); break;
    case RoomTypes::RoomType::Team3v3: DeadTeam3vs3(); break;
  }
}

void GameCharacter::DeadFreeForAll() {
  if (isDead) return;
  // Set before the drops, so a repeated Dead, for instance from CheckDeadZone while the character
  // is still below the limit, cannot drop or count twice.
  isDead = true;
  CharacterContext& ctx = Context();
  if (IsMine()) {
    DropJewel();
    DropStarPoint();
    if (currentPlayerType == PlayerType::Player) {
      AddDeadCount();
      ctx.DeleteRankText(NickName);
      ctx.GameOver();
    } else if (currentPlayerType == PlayerType::AI) {
      if (gameCharacter_AI) gameCharacter_AI->Stop_AI();
      AddDeadCount();
      ctx.DeleteRankText(NickName);
      if (ctx.IsMasterClient()) {
        // The callback takes the view id and the room by value, so it does not reach into the
        // character when it runs.
        const int view = ViewID();
        rt::RoomClient* room = ctx.room;
        RemoveTimer = eng::Timer::Once(
            kBotRemovalSeconds,
            [room, view] {
              // The bot may have been removed during the delay, so its view is looked up again
              // before it is destroyed.
              if (room && room->object(view)) room->destroy(view);
            },
            eng::TimeKind::Unscaled, this);
      }
    }
  }
  // Runs on every copy that handles the death, not just the owner's.
  ctx.RefreshPlayerCount();
}

void GameCharacter::DeadTeam10vs10() {
  if (isDead) return;
  isDead = true;
  // Other copies only mark the character dead; the drops, the rank text and the removal are the
  // owner's work.
  if (!IsMine()) return;
  CharacterContext& ctx = Context();
  // A failure in any step skips the steps after it and is reported. As isDead is already set, a
  // later Dead does not try them again.
  try {
    DropJewel();
    DropStarPoint();
    SetTeamStarPoint(0);
    if (currentPlayerType == PlayerType::Player) {
      ctx.DeleteRankText(NickName);
      ctx.GameOver();
    } else if (currentPlayerType == PlayerType::AI) {
      ctx.DeleteRankText(NickName);
      // The bot is destroyed at once here, without the delay of the free-for-all rooms.
      if (ctx.IsMasterClient() && ctx.room) ctx.room->destroy(ViewID());
    }
  } catch (const std::exception& e) {
    ctx.Report(e.what());
  }
}

void GameCharacter::DeadTeam3vs3() {
  if (isDead) return;
  isDead = true;
  // Nothing is dropped in this mode, and the death of a bot goes no further than isDead.
  if (IsMine() && currentPlayerType == PlayerType::Player) Context().TeamBattlePlayerDead(*this);
}

void GameCharacter::CheckDeadZone() {
  const eng::Transform& root = mTransform ? *mTransform : transform();
  if (root.position().y < kDeadZoneY) Dead();
}

// ---- drops -------------------------------------------------------------------------------------------------

void GameCharacter::DropStarPoint() {
  if (!IsMine()) return;
  // The owner drops here, then sends a call without arguments, so each copy that receives it makes
  // its own random draws.
  PunRPC_DropStarPoint();
  SendOthers(kDropStarPoint, {});
}

void GameCharacter::PunRPC_DropStarPoint() {
  starDropTaken = true;
  GameBalanceManager* balance = Context().Balance();
  const float chance = balance ? balance->deathStarPer : 0.0f;
  const eng::Vector3 at = transform().position();
  // A negative count drops nothing, and kMaxDroppedStars limits the loop however many points were
  // held.
  const int count = std::clamp(currentStarPoint, 0, kMaxDroppedStars);
  for (int i = 0; i < count; ++i) {
    const float r = eng::Random::Value();
    // Each star is drawn on its own: with a chance of 0.5, a draw of 0.3 drops one and 0.5 does
    // not. Without a balance manager the chance is 0 and no star falls.
    if (!(chance > r)) continue;
    const float a = eng::Random::Range(-kDropSpread, kDropSpread);
    const float b = eng::Random::Range(-kDropSpread, kDropSpread);
    // The height is fixed and does not follow the character, so one that died below the ground
    // still drops its stars at the usual level.
    Context().MakeStarPoint({at.x + a, kStarDropHeight, at.z + b});
  }
}

void GameCharacter::DropJewel() {
  if (!IsMine()) return;
  PunRPC_DropJewel();
  SendOthers(kDropJewel, {});
}

void GameCharacter::PunRPC_DropJewel() {
  jewelDropTaken = true;
  CharacterContext& ctx = Context();
  GameCharacterEffectController* fx = gameCharacterEffectController.get();
  if (fx) ShowEffect(fx->fx_PlayerDeath.get(), true);
  if (currentPlayerType == PlayerType::Player) {
    ctx.PlaySound(CharacterContext::Sound::ScreamMan);
    ctx.PlaySound(CharacterContext::Sound::Explosion);
  }
  // Stopping and hiding come before the balance is read, so the early returns below cost only the
  // jewels and never leave a dead character on show.
  StopController();
  hide(Spinner_Root);
  hide(AuraPartsRoot);
  if (StatusInfo) StatusInfo->gameObject()->SetActive(false);
  // The effect of an orb combo that is still running is switched off along with the rest of the
  // character.
  if (fx) {
    if (fx->fx_Orb_Blue) fx->fx_Orb_Blue->gameObject()->SetActive(false);
    if (fx->fx_Orb_Fire) fx->fx_Orb_Fire->gameObject()->SetActive(false);
    if (fx->fx_Orb_Green) fx->fx_Orb_Green->gameObject()->SetActive(false);
  }
  if (mSphereCollider) mSphereCollider->setEnabled(false);
  if (eng::Transform* golem = transform().Find(kGolemRootName)) golem->gameObject()->SetActive(false);

  GameBalanceManager* balance = ctx.Balance();
  // The check for an empty list also protects the size and back() calls below, which need at least
  // one threshold.
  if (!balance || balance->DeathLv.empty()) return;
  // The row of the first level threshold at or above the level; above them all, the last.
  std::vector<int> thresholds;
  for (const std::string& t : balance->DeathLv) {
    auto v = eng::text::ParseInt32(t);
    if (!v) {
      ctx.Warn("the balance value \"DeathLv\" holds \"" + t + "\", not an integer; no jewels drop");
      // One unreadable threshold cancels all jewels: leaving it out would shift the later rows
      // against DeathJewelry.
      return;
    }
    thresholds.push_back(*v);
  }
  // With thresholds 5, 10 and 20, level 7 and level 10 both take row 1, and level 25 keeps the
  // last row, 2.
  size_t row = thresholds.size() - 1;
  if (currentLv <= thresholds.back())
    for (size_t i = 0; i < thresholds.size(); ++i)
      if (thresholds[i] >= currentLv) {
        row = i;
        break;
      }
  // The two balance lists are separate and may differ in length, so the row is checked before it
  // is used.
  if (row >= balance->DeathJewelry.size()) {
    ctx.Warn("the balance value \"DeathJewelry\" has no row " + std::to_string(row) + "; no jewels drop");
    return;
  }
  const std::vector<std::string>& counts = balance->DeathJewelry[row];
  const eng::Vector3 at = transform().position();
  // The column number is the jewel kind. A short row drops fewer kinds, and columns past
  // kJewelKinds are ignored.
  for (int k = 0; k < kJewelKinds && static_cast<size_t>(k) < counts.size(); ++k) {
    auto n = eng::text::ParseInt32(counts[static_cast<size_t>(k)]);
    if (!n) {
      ctx.Warn("the balance value \"DeathJewelry\" holds \"" + counts[static_cast<size_t>(k)] + "\", not an integer");
      // A bad count costs only its own kind, since the other columns keep their places.
      continue;
    }
    const int many = std::clamp(*n, 0, kMaxDroppedJewels);
    for (int j = 0; j < many; ++j) {
      const float a = eng::Random::Range(-kDropSpread, kDropSpread);
      const float b = eng::Random::Range(-kDropSpread, kDropSpread);
      ctx.MakeJewel(k, {at.x + a, kJewelDropHeight, at.z + b});
    }
  }
}

// ---- the dead count ------------------------------------------------------------------------------------------

void GameCharacter::AddDeadCount() {
  // Only the owner asks for the count, and it asks the master client, so one death is counted once
  // and by one writer.
  if (Context().JoinRoomType() != RoomTypes::RoomType::FFA || !IsMine() || !photonView) return;
  if (photonView->client && photonView->object())
    photonView->client->rpc(photonView->viewId, kAddDeadCount, rt::RpcTarget::MasterClient, {});
}

void GameCharacter::PunRPC_AddDeadCount() {
  CharacterContext& ctx = Context();
  if (!ctx.IsMasterClient() || !ctx.room) return;
  int count = 1;
  // The property is accepted as text or as a number but written back as text: "4" or 4 becomes
  // "5". A missing or unreadable value gives 1.
  if (std::optional<rt::Value> v = ctx.RoomProperty(kDeadCount)) {
    std::optional<int> before = v->type() == rt::ValueType::String ? eng::text::ParseInt32(v->asString())
                                : v->isNumber()                    ? std::optional<int>(v->toInt())
                                                                   : std::nullopt;
    if (!before) ctx.Warn("the room property \"DeadCount\" is not a number; counting starts again");
    count = before ? saturate(int64_t{*before} + 1) : 1;
  }
  ctx.room->setRoomProperties({{kDeadCount, rt::Value(std::to_string(count))}});
  ctx.Log("Dead Count = " + std::to_string(count));
}

// ---- idle removal ------------------------------------------------------------------------------------------

void GameCharacter::KillMe() {
  // Starts a wait only for a character below full energy whose energy differs from the value last
  // recorded. Calling again with the same energy leaves the running wait as it is instead of
  // starting it over.
  if (currentEnergy < maxEnergy && currentEnergy != KillMe_BeforeEnergy) {
    KillMe_BeforeEnergy = currentEnergy;
    // The older timer has to go first. It would compare against the newly recorded energy and
    // could remove the character before the new wait is over.
    KillMeTimer.Dispose();
    KillMeTimer = eng::Timer::Once(
        kIdleRemovalSeconds,
        [this] {
          CharacterContext& ctx = Context();
          // With a maximum of 100 and 60 recorded, the character is removed if it still has 60
          // when the timer fires; at 55 or 70 it stays. Master status is checked at this moment,
          // as it may have changed during the wait.
          if (KillMe_BeforeEnergy < maxEnergy && KillMe_BeforeEnergy == currentEnergy && ctx.IsMasterClient() &&
              ctx.room)
            ctx.room->destroy(ViewID());
        },
        eng::TimeKind::Scaled, this);
  }
}
