// The character's state kept in step on every copy: the setters of the owning copy, the handlers
// of their remote calls, the re-send to a joined player, the signal check, the spawn shield and the
// recent-players record.
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/timing/Timer.h"
#include "game/app/BalanceValue.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"
#include "realtime/RoomClient.h"

namespace {
// Fixes the argument's type to a 32 bit integer for the remote call.
rt::Value I(int v) { return rt::Value(static_cast<int32_t>(v)); }

bool teamRoom(RoomTypes::RoomType t) {
  return t == RoomTypes::RoomType::Team10v10 || t == RoomTypes::RoomType::Team3v3;
}
}  // namespace

void GameCharacter::SetName(const std::string& nick) {
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->Name, nick);
}

void GameCharacter::SetStarLabel(int count) {
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->StarCount, std::to_string(count));
}

// ---- setters to the other copies -----------------------------------------------------------------------

void GameCharacter::SetNickName(const std::string& nick) {
  // Stored on whichever copy runs this; only the owner goes on to change the label and send the
  // call.
  NickName = nick;
  if (!IsMine()) return;
  SetName(nick);
  SendOthers(kSetNickName, {rt::Value(nick)});
}

void GameCharacter::SetClanName(const std::string& nick) {
  ClanName = nick;
  if (!IsMine()) return;
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->Name_clan, nick);
  SendOthers(kSetClanName, {rt::Value(nick)});
}

// The owner runs the handler itself and then sends the same call, because SendOthers does not
// reach the sender. SetLevel and SetEnergy work the same way, which keeps the local and remote
// effects identical.
void GameCharacter::SetGameMsg(const std::string& text) {
  if (!IsMine()) return;
  PunRPC_SetMsg(text);
  SendOthers(kSetMsg, {rt::Value(text)});
}

void GameCharacter::SetLevel(int level) {
  if (!IsMine()) return;
  PunRPC_SetLevel(level);
  SendOthers(kSetLevel, {I(level)});
}

void GameCharacter::SetEnergy(int energy) {
  if (!IsMine()) return;
  PunRPC_SetEnergy(energy);
  SendOthers(kSetEnergy, {I(energy)});
}

// Without a connection nothing happens at all: neither the stored count nor the label changes.
void GameCharacter::SetCurrentStarPoint(int starCount) {
  if (!Context().IsConnected() || !IsMine()) return;
  currentStarPoint = starCount;
  SetStarLabel(starCount);
  SendOthers(kSetCurrentStarPoint, {I(starCount)});
}

void GameCharacter::SetTeamStarPoint(int value) {
  if (!Context().IsConnected() || !IsMine()) return;
  // Stored before the totals are refreshed, so that a refresh reading this field finds the new
  // count.
  teamStarPoint = value;
  SetStarLabel(teamStarPoint);
  Context().RefreshTeamStarTotals();
  SendOthers(kSetTeamStarPoint, {I(teamStarPoint)});
}

void GameCharacter::SetTeam(int index) {
  if (!teamRoom(Context().JoinRoomType())) return;
  // A copy that does not own the character keeps only the slot here; CurrentTeam and the colours
  // follow when the owner's call reaches PunRPC_SetTeam.
  PlayerNum = index;
  if (!IsMine()) return;
  PunRPC_SetTeam(PlayerNum);
  SendOthers(kSetTeam, {I(PlayerNum)});
}

void GameCharacter::SetCanDashAttack(bool canDashAttack) {
  if (!Context().IsConnected() || !IsMine()) return;
  CanDashAttack = canDashAttack;
  SendOthers(kSetCanDashAttack, {rt::Value(canDashAttack)});
}

void GameCharacter::SetNoWifi(bool isEnable) {
  if (!IsMine()) return;
  // The signal timer calls this on every tick, so the icon's present state is compared first and
  // only a change is sent. Without a StatusInfo the icon counts as hidden, so false sends nothing.
  const bool shown = StatusInfo && StatusInfo->NoWifiShown();
  if (isEnable == shown) return;
  if (StatusInfo) StatusInfo->SetNoWifi(isEnable);
  SendOthers(kSetNoWifi, {rt::Value(isEnable)});
}

void GameCharacter::SetScoreText() {
  if (!IsMine()) return;
  Context().SetRankText(NickName, std::to_string(currentStarPoint));
}

// ---- setters to one joined player ----------------------------------------------------------------------

void GameCharacter::SetNickName(const rt::Player& p, const std::string& nick) {
  NickName = nick;
  SetName(nick);
  if (IsMine()) SendTo(p, kSetNickName, {rt::Value(nick)});
}

void GameCharacter::SetClanName(const rt::Player& p, const std::string& nick) {
  if (!IsMine()) return;
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->Name_clan, nick);
  ClanName = nick;
  SendTo(p, kSetClanName, {rt::Value(nick)});
}

void GameCharacter::SetEnergy(const rt::Player& p, int energy) {
  if (!IsMine()) return;
  PunRPC_SetEnergy(energy);
  SendTo(p, kSetEnergy, {I(energy)});
}

void GameCharacter::SetLevel(const rt::Player& p, int level) {
  if (!IsMine()) return;
  // Only sends: the owner's RankLevel and label stay as they are, unlike in the energy and star
  // versions for one player.
  SendTo(p, kSetLevel, {I(level)});
}

void GameCharacter::SetCurrentStarPoint(const rt::Player& p, int starCount) {
  if (!Context().IsConnected() || !IsMine()) return;
  currentStarPoint = starCount;
  SetStarLabel(starCount);
  SendTo(p, kSetCurrentStarPoint, {I(starCount)});
}

void GameCharacter::SetTeam(const rt::Player& p, int index) {
  if (!teamRoom(Context().JoinRoomType())) return;
  PlayerNum = index;
  if (IsMine()) SendTo(p, kSetTeam, {I(index)});
}

void GameCharacter::SetTeamStarPoint(const rt::Player& p, int value) {
  if (!Context().IsConnected() || !IsMine()) return;
  teamStarPoint = value;
  SetStarLabel(teamStarPoint);
  Context().RefreshTeamStarTotals();
  SendTo(p, kSetTeamStarPoint, {I(teamStarPoint)});
}

// The calls sent before this player joined went to the others of that time, so the owner repeats
// its present state to the newcomer alone. State added to the class that the newcomer must know
// needs a line here too.
void GameCharacter::OnPlayerEnteredRoom(const rt::Player& p) {
  if (!IsMine()) return;
  SetNickName(p, NickName);
  SetClanName(p, ClanName);
  SetEnergy(p, currentEnergy);
  SetLevel(p, RankLevel);
  SetCurrentStarPoint(p, currentStarPoint);
  Context().SetRankTextFor(p.actorNumber, NickName, std::to_string(currentStarPoint));
  // SetTeamStarPoint comes after SetCurrentStarPoint on purpose of the result: both write the same
  // star label, so in a 10 vs 10 room it ends up showing the team's points. SetTeam itself would
  // accept a 3 vs 3 room as well, but this block does not run there.
  if (Context().JoinRoomType() == RoomTypes::RoomType::Team10v10) {
    SetTeam(p, PlayerNum);
    SetTeamStarPoint(p, teamStarPoint);
  }
  if (gameCharacterMovements) gameCharacterMovements->OnPlayerEnteredRoom(p);
}

// ---- handlers --------------------------------------------------------------------------------------------

void GameCharacter::PunRPC_SetNickName(const std::string& nick) {
  NickName = nick;
  SetName(nick);
}

void GameCharacter::PunRPC_SetClanName(const std::string& nick) {
  ClanName = nick;
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->Name_clan, nick);
}

void GameCharacter::PunRPC_SetMsg(const std::string& text) { Context().ShowBattleMessage(text); }

void GameCharacter::PunRPC_SetLevel(int level) {
  // RankLevel counts from 0 and the label from 1, so level 0 is shown as "1". The addition is done
  // in 64 bits because the largest int plus 1 would overflow.
  RankLevel = level;
  if (StatusInfo) GameCharacterStatusInfo::SetText(StatusInfo->LevelCount, std::to_string(int64_t{level} + 1));
}

void GameCharacter::PunRPC_SetEnergy(int energy) {
  // The bar takes a fraction: energy 50 of 200 sets 0.25. It uses this copy's own maxEnergy, so
  // SetPowerBaseLevel must have run for the bar to be right; a maximum of 0 shows an empty bar
  // instead of dividing by it.
  if (StatusInfo && StatusInfo->EnergyBar)
    StatusInfo->EnergyBar->setValue(maxEnergy != 0 ? static_cast<float>(energy) / static_cast<float>(maxEnergy) : 0.0f);
  // Stored as received, with no bound to 0 or maxEnergy, and also when there is no bar to show it.
  currentEnergy = energy;
}

void GameCharacter::PunRPC_SetCurrentStarPoint(int count) {
  currentStarPoint = count;
  SetStarLabel(count);
}

void GameCharacter::PunRPC_SetTeamStarPoint(int count) {
  teamStarPoint = count;
  // Writes the label that PunRPC_SetCurrentStarPoint also writes, so the later of the two calls
  // decides what is shown.
  SetStarLabel(count);
  Context().RefreshTeamStarTotals();
}

// Takes the colour from CurrentTeam, so that must be set before the call; a value other than Blue
// or Red gets the normal colour.
void GameCharacter::ApplyTeamLook() {
  if (!StatusInfo) return;
  switch (CurrentTeam) {
    case Team::Blue: StatusInfo->SetBlueColor(); break;
    case Team::Red: StatusInfo->SetRedColor(); break;
    default: StatusInfo->SetNormalColor(); break;
  }
}

void GameCharacter::PunRPC_SetTeam(int slot) {
  PlayerNum = slot;
  // Slot 4 is Blue and slot 1 is Red. A slot outside 0 to 5 leaves CurrentTeam as it was, and the
  // look is then applied again for that team.
  if (slot >= 3 && slot <= 5) CurrentTeam = Team::Blue;
  else if (slot >= 0 && slot <= 2) CurrentTeam = Team::Red;
  ApplyTeamLook();
}

void GameCharacter::PunRPC_SetCanDashAttack(bool flag) { CanDashAttack = flag; }

void GameCharacter::PunRPC_SetNoWifi(bool flag) {
  if (StatusInfo) StatusInfo->SetNoWifi(flag);
}

// ---- signal check
// ------------------------------------------------------------------------------------------

void GameCharacter::CheckWifi() {
  auto text = Context().BalanceText("PingLimit");
  auto limit = text ? BalanceValue::ParseInt(*text) : std::nullopt;
  if (!limit) {
    // A static, so a bad value is reported once per process and not once per character or call.
    static bool reported = false;
    if (!reported) Context().Report("the balance value \"PingLimit\" is missing or not an integer; no signal check");
    reported = true;
    return;
  }
  // Ends the earlier timer first, so that calling this again leaves one check running and not two.
  CheckWifiTimer.Dispose();
  const int pingLimit = *limit;
  // The limit is captured when the timer starts, so a changed balance value takes effect with the
  // next CheckWifi. A ping equal to the limit counts as bad: with 200, a ping of 200 shows the
  // icon and 199 hides it.
  CheckWifiTimer = eng::Timer::Interval(
      kWifiCheckSeconds, [this, pingLimit] { SetNoWifi(Context().PingMs() >= pingLimit); }, eng::TimeKind::Scaled,
      this);
}

void GameCharacter::StopCheckWifi() { CheckWifiTimer.Dispose(); }

// ---- spawn shield
// ------------------------------------------------------------------------------------------

void GameCharacter::Play_Shield() {
  isShield = true;
  // A missing effect controller or effect only loses the visuals; isShield and its timer work
  // without them.
  eng::Ref<eng::ParticleSystem> fx = gameCharacterEffectController ? gameCharacterEffectController->fx_Shield : nullptr;
  if (fx) {
    fx->gameObject()->SetActive(true);
    // Stopped before Play so that a shield renewed while the effect is running starts it again.
    fx->Stop(true);
    fx->Play();
  }
  // Without this the timer of an earlier shield would still fire and end the new one too soon.
  ShieldTimer.Dispose();
  ShieldTimer = eng::Timer::Once(
      kShieldSeconds,
      [this, fx] {
        isShield = false;
        if (fx) fx->gameObject()->SetActive(false);
      },
      eng::TimeKind::Scaled, this);
}

// ---- recent players
// ----------------------------------------------------------------------------------------

void GameCharacter::SaveGameFriendData() {
  // The empty test must come first because element 0 is read next. Only a character created with
  // kPlayerType as its first value goes on.
  if (instantiationData.empty() || !instantiationData[0].isNumber() ||
      instantiationData[0].toInt() != CharacterData::kPlayerType)
    return;
  if (NickName == kNoName) return;
  eng::GameObject* others = Context().OtherPlayerPos();
  if (!others) return;
  // Children without a GameCharacter are passed over. The level is written as the raw RankLevel,
  // one lower than the number on the status label.
  for (const auto& child : others->children())
    if (auto* gc = child->GetComponent<GameCharacter>())
      Context().AddFriendHistory(gc->NickName, std::to_string(gc->RankLevel), gc->ClanName);
}
