/*
 * Gathers players for a six-slot team match and starts it. ScanUsers repeats ScanTick, which works
 * on the master client: once enough players have published a strength, AssignSlots splits them and
 * the slots go out as room properties together with the game start state. AllUserMatchGameStart
 * then brings the clients to TeamGameStart, which leads to StartMatch and SetMyPostion, where a
 * client finds its slot by actor number. A give-up countdown runs beside the scan and must be
 * disposed when the match starts. During play the master turns dropped crown points into room
 * objects.
 */
#include "game/match/TeamBattleManager.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/match/TeamMatching3vs3.h"
#include "realtime/RoomClient.h"

namespace {

using Team = RoomTypes::Team;

// The decimal value of a player's "MyLevel", or nothing when it is absent or not a decimal text.
std::optional<int> publishedLevel(const rt::Player& p) {
  auto it = p.properties.find(TeamBattleManager::kMyLevel);
  if (it == p.properties.end() || it->second.type() != rt::ValueType::String) return std::nullopt;
  return eng::text::ParseInt32(it->second.asString());
}

}  // namespace

TeamBattleContext& TeamBattleManager::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

bool TeamBattleManager::Send(const char* method, rt::RpcTarget target, rt::ValueArray args) {
  return Context().Send(TeamBattleViews::kTeamBattleManager, method, target, std::move(args));
}

// Slots 0 to 2 are Red and 3 to 5 are Blue; -1, the value for no slot, gives None. AssignSlots
// depends on this split.
TeamBattleManager::Team TeamBattleManager::TeamOfSlot(int slot) {
  if (slot >= 0 && slot <= 2) return Team::Red;
  if (slot >= 3 && slot <= 5) return Team::Blue;
  return Team::None;
}

// The timers' callbacks capture this, so OnDestroy relies on this method too: a timer left running
// would call into a destroyed manager.
void TeamBattleManager::Reset() {
  CurrentState = State::None;
  CurrentTeam = Team::None;
  PlayerNum = -1;
  ScanUsersTimer.Dispose();
  CheckPopupCloseTimer.Dispose();
  WaitGameStartTimer.Dispose();
}

// ---- strength and scan --------------------------------------------------------------------------------------------

void TeamBattleManager::SetMyLevelProperty() {
  TeamBattleContext& ctx = Context();
  int sum = 0;
  // Strength is the plain sum of the levels listed in kStrengthLevels. It is published as text
  // because publishedLevel treats another value type as missing, which would hold back the slot
  // assignment.
  for (int index : kStrengthLevels) sum += ctx.UpgradeLevel(index);
  if (!ctx.InRoom()) return;
  ctx.Room()->setLocalPlayerProperties({{kMyLevel, rt::Value(std::to_string(sum))}});
}

void TeamBattleManager::ScanUsers() {
  CurrentState = State::Ready;
  CheckPopupClose();
  ScanUsersTimer.Dispose();
  // Replaces a game start state still standing in the room, which the poll in TeamGameStart would
  // otherwise take as the signal to begin.
  if (Context().IsMasterClient()) SetRoomCustomProperties({{kState, kStateReady}});
  // Starts at -1, which no player count equals, so the master's first tick reports the count. The
  // shared pointer keeps the number between ticks and gives a new scan a fresh one.
  auto lastCount = std::make_shared<int>(-1);
  ScanUsersTimer = eng::Timer::Interval(
      kScanSeconds, [this, lastCount] { ScanTick(*lastCount); }, eng::TimeKind::Scaled, this);
}

void TeamBattleManager::ScanTick(int& lastCount) {
  TeamBattleContext& ctx = Context();
  // Tested on each tick, and the timer runs on the other clients too, so one that becomes master
  // during the scan takes over.
  if (!ctx.IsMasterClient()) return;
  rt::RoomClient& room = *ctx.Room();
  const int count = room.room()->playerCount;
  // A changed count is announced and arms the give-up countdown again; an unchanged one sends no
  // message.
  if (count != lastCount) {
    lastCount = count;
    SetScanUserCount(count);
    CheckPopupClose();
  }
  if (count < kPlayers) return;
  const std::vector<rt::Player>& players = room.players();
  std::vector<DataPlayerLevel> entries;
  for (const rt::Player& p : players) {
    std::optional<int> level = publishedLevel(p);
    if (!level) return;  // not every strength is published yet
    entries.push_back({p.actorNumber, *level, -1});
  }
  // A room with more players than slots also gets this far, since the test above just sets a
  // minimum. Nothing is assigned then, and the scan goes on.
  if (entries.size() != static_cast<size_t>(kPlayers)) {
    ctx.Warn("the 3 vs 3 room holds " + std::to_string(entries.size()) + " players; the slots need exactly 6");
    return;
  }
  std::vector<DataPlayerLevel> sorted = AssignSlots(std::move(entries));
  // The state and the slots go out in one property write, so a client that sees the game start
  // state can also find its slot.
  std::vector<CPropertyData> datas{{kState, kStateGameStart}};
  for (const DataPlayerLevel& d : sorted) {
    datas.push_back({kSlotPrefix + std::to_string(d.position), std::to_string(d.player)});
    if (ctx.LogOn()) ctx.Log(std::to_string(d.position) + " = " + std::to_string(d.level));
  }
  SetRoomCustomProperties(datas);
  CurrentState = State::MatchComplete;
  room.setRoomOpen(false);
  room.setRoomVisible(false);
  AllUserMatchGameStart();
  ScanUsersTimer.Dispose();
}

// Gives Red the weakest and strongest player, Blue the second weakest and second strongest, then
// places the middle two. Strengths 1 to 6 make both pairs 7, so Red takes the 4 and Blue the 3: 11
// against 10. With 1, 2, 3, 4, 5 and 9, Red's pair leads 10 to 7, so Red takes the 3 and ends at
// 13 against 11. The result is ordered by strength, not by slot; another number of players comes
// back unchanged.
std::vector<DataPlayerLevel> TeamBattleManager::AssignSlots(std::vector<DataPlayerLevel> players) {
  if (players.size() != static_cast<size_t>(kPlayers)) return players;
  for (size_t i = 0; i < players.size(); ++i)
    for (size_t j = i + 1; j < players.size(); ++j)
      if (players[j].level < players[i].level) std::swap(players[i], players[j]);
  std::vector<DataPlayerLevel>& s = players;
  s[0].position = 0;
  s[5].position = 1;
  s[1].position = 3;
  s[4].position = 4;
  if (s[0].level + s[5].level <= s[1].level + s[4].level && s[2].level < s[3].level) {
    s[3].position = 2;
    s[2].position = 5;
  } else {
    s[2].position = 2;
    s[3].position = 5;
  }
  return players;
}

void TeamBattleManager::SetRoomCustomProperties(const std::vector<CPropertyData>& datas) {
  TeamBattleContext& ctx = Context();
  if (!ctx.IsMasterClient()) return;
  // Works on a copy of the whole table, so properties not named in datas are written back with
  // their present values. If nothing differs, no write is made.
  rt::Properties table = ctx.Room()->room()->properties;
  bool changed = false;
  for (const CPropertyData& d : datas) {
    auto it = table.find(d.Key);
    if (it != table.end() && it->second == rt::Value(d.Data)) continue;
    table[d.Key] = rt::Value(d.Data);
    changed = true;
  }
  if (changed) ctx.Room()->setRoomProperties(table);
}

void TeamBattleManager::SetScanUserCount(int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("SetScanUserCount () " + std::to_string(count));
  if (Main_SearchingForPlayers* popup = ctx.SearchingPopup()) popup->SetUserCountText(count);
  Send(kSetScanUserCount, rt::RpcTarget::Others, {rt::Value(count)});
}

void TeamBattleManager::PunRPC_SetScanUserCount(int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("PunRPC_SetScanUserCount () " + std::to_string(count));
  if (Main_SearchingForPlayers* popup = ctx.SearchingPopup()) popup->SetUserCountText(count);
}

// ---- give up -----------------------------------------------------------------------------------------------------

void TeamBattleManager::CheckPopupClose() {
  CheckPopupCloseTimer = eng::Timer::Once(
      kGiveUpSeconds, [this] { CheckPoupClose_Force(); }, eng::TimeKind::Scaled, this);
}

// Runs when the countdown expires before TeamGameStart has disposed it. The room and both popups
// may be absent and are then skipped; the game reset happens regardless.
void TeamBattleManager::CheckPoupClose_Force() {
  TeamBattleContext& ctx = Context();
  ctx.ResetGame();
  if (Main_SearchingForPlayers* popup = ctx.SearchingPopup()) popup->Hide();
  if (rt::RoomClient* room = ctx.Room()) room->disconnect();
  if (Main_SearchingForPlayers_Not* popup = ctx.NoMatchPopup()) popup->Show();
}

// ---- match start ----------------------------------------------------------------------------------------------------

void TeamBattleManager::AllUserMatchGameStart() {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("AllUserMatchGameStart ()");
  // Addressed to All, so the master starts through the same handler as the other clients.
  Send(kAllUserMatchGameStart, rt::RpcTarget::All, {});
}

void TeamBattleManager::PunRPC_AllUserMatchGameStart() {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("PunRPC_AllUserMatchGameStart ()");
  TeamGameStart();
}

void TeamBattleManager::TeamGameStart() {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("TeamGameStart ()");
  ScanUsersTimer.Dispose();
  CheckPopupCloseTimer.Dispose();
  // If AfterMatchUsers returns false, this manager waits for the published state itself, because
  // StartMatch needs the slots and the call may arrive before the properties. CurrentState becomes
  // GameStart at once, before that wait is over.
  if (!ctx.AfterMatchUsers()) {
    WaitGameStartTimer = eng::Timer::Interval(
        kStartPollSeconds,
        [this] {
          if (Context().RoomPropertyText(kState) != kStateGameStart) return;
          WaitGameStartTimer.Dispose();
          StartMatch();
        },
        eng::TimeKind::Scaled, this);
  }
  CurrentState = State::GameStart;
}

void TeamBattleManager::StartMatch() {
  TeamBattleContext& ctx = Context();
  // Placement comes first, so the own character has its slot and team before the map, the clock
  // and the crowns are started.
  SetMyPostion();
  if (Map_TeamBattle3vs3* map = ctx.Map()) map->GameStart();
  if (Text_EndTime* clock = ctx.Clock()) clock->TimeStart();
  if (CrownUI* crowns = ctx.Crowns()) crowns->Reset();
}

void TeamBattleManager::SetMyPostion() {
  TeamBattleContext& ctx = Context();
  // Cleared up front, so a failed search does not leave the slot of an earlier match behind.
  CurrentTeam = Team::None;
  PlayerNum = -1;
  const std::string me = std::to_string(ctx.LocalActor());
  for (int slot = 0; slot < kPlayers; ++slot) {
    // Actor number 0 matches no slot. If slot 4 holds "7", actor 7 gets PlayerNum 4 and with it
    // Blue.
    if (ctx.LocalActor() != 0 && ctx.RoomPropertyText(kSlotPrefix + std::to_string(slot)) == me) {
      PlayerNum = slot;
      CurrentTeam = TeamOfSlot(slot);
    }
  }
  if (PlayerNum < 0) {
    ctx.Warn("no 3 vs 3 slot holds actor " + me + "; the own character stays where it is");
    return;
  }
  GameCharacter* gc = ctx.OwnCharacter();
  if (!gc) {
    ctx.Warn("no own character to place on slot " + std::to_string(PlayerNum));
    return;
  }
  Map_TeamBattle3vs3* map = ctx.Map();
  eng::GameObject* start = map && static_cast<size_t>(PlayerNum) < map->Players.size()
                               ? map->Players[static_cast<size_t>(PlayerNum)].get()
                               : nullptr;
  if (start) {
    eng::Transform& t = gc->transform();
    // The world position is set before the local height, as it would otherwise overwrite it. The
    // height of 1 is relative to the character's parent, whatever the start position's own height.
    t.setPosition(start->transform().position());
    eng::Vector3 local = t.localPosition();
    local.y = 1;
    t.setLocalPosition(local);
  } else {
    ctx.Warn("the 3 vs 3 map has no start position for slot " + std::to_string(PlayerNum));
  }
  // Reached even when the map has no start position, so the character still gets its team. The
  // argument is the slot number, not the team.
  gc->SetTeam(PlayerNum);
}

// ---- crown drops
// ------------------------------------------------------------------------------------------------------

void TeamBattleManager::SpawnCrown(eng::Vector3 pos, int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("SpawnCrown () " + std::to_string(count));
  Send(kSpawnCrown, rt::RpcTarget::MasterClient, {rt::Value(pos), rt::Value(count)});
}

int TeamBattleManager::PunRPC_SpawnCrown(int sender, eng::Vector3 pos, int count) {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("PunRPC_SpawnCrown () " + std::to_string(count));
  if (!ctx.IsMasterClient() || count < 1) return 0;
  int made = 0;
  for (GameCharacter* gc : ctx.Characters()) {
    if (made >= count) break;
    rt::NetObject* obj = gc->photonView ? gc->photonView->object() : nullptr;
    // Characters owned by the sender pay for the request; room objects are passed over even if
    // their actor number fits.
    if (!obj || obj->isRoomObject() || obj->ownerActor() != sender) continue;
    const int carried = gc->crownPoint;
    // Caps the drop at what is carried. If 5 are asked for and two characters carry 2 and 1, the
    // takes are 2 and 1, and the method returns 3 with a warning.
    const int take = std::min(carried, count - made);
    if (take <= 0) continue;
    TeamBattleCharacter::SetCrownPoint(*gc, carried - take);
    for (int i = 0; i < take; ++i) {
      const eng::Vector3 offset{ctx.PickFloat(-kCrownScatter, kCrownScatter), 0,
                                ctx.PickFloat(-kCrownScatter, kCrownScatter)};
      ctx.CreateRoomObject(kCrownTemplate, {rt::Value(nullptr), rt::Value(pos + offset)});
    }
    made += take;
    if (CrownUI* crowns = ctx.Crowns()) crowns->SubCrwon(static_cast<int>(gc->CurrentTeam), take);
  }
  if (made < count)
    ctx.Warn("actor " + std::to_string(sender) + " asked for " + std::to_string(count) + " crowns but carried " +
             std::to_string(made));
  return made;
}

// ---- the map and the console ---------------------------------------------------------------------------------------

void TeamBattleManager::FindMapRoot() {
  eng::GameObject* obj = eng::GameObject::Find(Map_TeamBattle3vs3::kObjectName);
  // The reference ends up null when no object has that name or the object lacks the component.
  map_TeamBattle3vs3 = obj ? obj->GetComponent<Map_TeamBattle3vs3>() : nullptr;
}

void TeamBattleManager::LogRoomCustomProperties() {
  TeamBattleContext& ctx = Context();
  if (!ctx.InRoom()) return;
  for (const auto& [key, value] : ctx.Room()->room()->properties) ctx.Log(key + " / " + value.toString());
}

// ---- received calls ------------------------------------------------------------------------------------------------

const CallTable<TeamBattleManager>& TeamBattleManager::Calls() {
  static const CallTable<TeamBattleManager> table = [] {
    using A = CallArg;
    CallTable<TeamBattleManager> t("team manager");
    t.AddChecked(kSetScanUserCount, CallSender::Master, {A::Int},
                 [](TeamBattleManager& m, const rt::RpcCall& c, std::string* why) {
                   const int count = c.args[0].asInt();
                   if (count < 0 || count > 64) {
                     *why = "a player count out of range: " + std::to_string(count);
                     return false;
                   }
                   m.PunRPC_SetScanUserCount(count);
                   return true;
                 });
    t.Add(kAllUserMatchGameStart, CallSender::Master, {},
          [](TeamBattleManager& m, const rt::RpcCall&) { m.PunRPC_AllUserMatchGameStart(); });
    // Sent to the master client by a player whose character drops its crowns.
    t.AddChecked(kSpawnCrown, CallSender::AnyPlayer, {A::Vector3, A::Int},
                 [](TeamBattleManager& m, const rt::RpcCall& c, std::string* why) {
                   if (!m.Context().IsMasterClient()) {
                     *why = "this copy is not the master client";
                     return false;
                   }
                   const int count = c.args[1].asInt();
                   if (count < 1) {
                     *why = "a count below 1";
                     return false;
                   }
                   // Zero means nothing was dropped and is reported as a refusal; a request that
                   // is filled in part still counts as accepted.
                   if (m.PunRPC_SpawnCrown(c.sender, c.args[0].asVector3(), count) == 0) {
                     *why = "actor " + std::to_string(c.sender) + " owns no character that carries crowns";
                     return false;
                   }
                   return true;
                 });
    return t;
  }();
  return table;
}

bool TeamBattleManager::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  TeamBattleContext& ctx = Context();
  const CallSenders who{ctx.Room(), ctx.MasterActor(), ctx.MasterActor()};
  return Calls().Receive(*this, who, call, why) == CallRefusal::None;
}

void TeamBattleManager::OnDestroy() { Reset(); }
