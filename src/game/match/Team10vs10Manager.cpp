/*
 * Runs a match clock against an absolute UTC end time and keeps two sides balanced through scores
 * stored in the room properties. CallGameStart sets EndTime and starts a repeating Tick; once less
 * than a second remains, Tick calls GameEnd, which stops the own character's controller and picks
 * a result screen after a delay. WhereMyTeam reads the registry through SumRegistry and files the
 * own entry with the master client, and onPlayerLeft marks the entries of departed players. Game
 * access goes through Team10vs10Context, whose defaults tolerate missing root objects. Timer
 * callbacks capture this, so OnDestroy has to stop them.
 */
#include "game/match/Team10vs10Manager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/StaticSet.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/InGameUI.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/RoomMatchmaker.h"
#include "game/match/Zarq_NetworkManager.h"

namespace {
using Team = RoomTypes::Team;
GamePlay* battle() { return GamePlay::Instance(); }

std::string labelText(const std::vector<eng::Ref<TextLabel>>& labels, size_t i) {
  return i < labels.size() && labels[i] ? labels[i]->text() : std::string();
}

Team coinToss() { return eng::Random::Range(0, 2) == 0 ? Team::Red : Team::Blue; }
}  // namespace

// ---- the game's side --------------------------------------------------------------------------------------

rt::RoomClient* Team10vs10Context::Room() {
  if (room) return room;
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? &root->zarq_NetworkManager->Room() : nullptr;
}

// Compares addresses and never dereferences client, so it can be asked about a room that is
// already gone. The network manager's object is checked for pending destruction before its room is
// compared.
bool Team10vs10Context::RoomAlive(const rt::RoomClient* client) {
  if (room) return room == client;
  GamePlay* root = battle();
  if (!root || !root->zarq_NetworkManager) return false;
  Zarq_NetworkManager& z = *root->zarq_NetworkManager;
  return z.gameObject() && !z.gameObject()->destroyPending() && &z.Room() == client;
}

RoomTypes::RoomType Team10vs10Context::JoinRoomType() {
  GamePlay* root = battle();
  return root && root->zarq_NetworkManager ? root->zarq_NetworkManager->JoinRoomType : RoomTypes::RoomType::FFA;
}

bool Team10vs10Context::IsOnlineStart() {
  GamePlay* root = battle();
  // Online is the fallback: a missing root or start manager counts as online, and just the
  // explicit Offline type gives false.
  return !(root && root->gameStartManager &&
           root->gameStartManager->CurrentGameStartType == GameStartManager::GameStartType::Offline);
}

int Team10vs10Context::MatchSeconds() {
  GameStart* a = GameStart::Instance();
  // A missing balance manager yields 0, which SetTimeText also uses as its upper limit, so the
  // clock would expire on its first tick.
  return a && a->gameBalanceManager ? a->gameBalanceManager->vs10_Time : 0;
}

GameCharacter* Team10vs10Context::OwnCharacter() {
  GamePlay* root = battle();
  return root && root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr;
}

eng::GameObject* Team10vs10Context::AIPlayerPos() {
  GamePlay* root = battle();
  return root ? root->AIPlayerPos.get() : nullptr;
}

Map_TeamBattle10vs10* Team10vs10Context::Map() {
  GamePlay* root = battle();
  return root ? root->map_TeamBattle10vs10.get() : nullptr;
}

int Team10vs10Context::ShowClearEffect() {
  GamePlay* root = battle();
  return root && root->inGameUI_TeamBattle ? root->inGameUI_TeamBattle->ShowClearEffect() : 0;
}

bool Team10vs10Context::OwnPlayerLeadsAlone() {
  GamePlay* root = battle();
  if (!root || !root->gamePlayRank) return false;
  const GamePlayRank& rank = *root->gamePlayRank;
  std::string own;
  if (GameStart* a = GameStart::Instance(); a && a->instantDeviceID) own = a->instantDeviceID->GetNickName();
  // The scores are compared as displayed text. A tie such as "120" and "120" gives false whoever
  // is listed first, while a single row can lead because a missing second score reads as empty.
  return labelText(rank.Score, 0) != labelText(rank.Score, 1) && labelText(rank.Names, 0) == own;
}

void Team10vs10Context::ShowTeamBattleResult() {
  GamePlay* root = battle();
  if (root && root->team10vs10Manager && root->team10vs10Manager->result_TeamBattle_Panel)
    root->team10vs10Manager->result_TeamBattle_Panel->Show();
}

void Team10vs10Context::ShowLastSurvivor() {
  GamePlay* root = battle();
  if (root && root->result_TheLastSurvivor_Panel) root->result_TheLastSurvivor_Panel->Show();
}

void Team10vs10Context::GameOverForce() {
  if (GamePlay* root = battle(); root && root->gameClearManager) root->gameClearManager->GameOver_Force();
}

void Team10vs10Context::Report(const std::string& message, const std::vector<std::string>* hints) {
  Seam<MatchLinks>().Report(ZarqErrorManager::ErrorTitle::Team10vs10Manager, message, hints);
}

bool Team10vs10Context::IsLog() { return eng::LogEnabled(eng::LogLevel::Info); }

void Team10vs10Context::Print(const std::string& line) { eng::LogNotice("team10vs10", line); }

// ---- the clock --------------------------------------------------------------------------------------------

Team10vs10Manager::Team10vs10Manager() : EndTime(eng::DateTime::UtcNow()) {}

Team10vs10Context& Team10vs10Manager::Context() {
  static Team10vs10Context defaults;
  return context ? *context : defaults;
}

bool Team10vs10Manager::IsMaster() {
  rt::RoomClient* r = Context().Room();
  return r && r->isMasterClient();
}

// Opens a new match. Setting OnlyOne lets GameEnd run again, and the previous ticker is stopped
// first so that it cannot act on the old EndTime. SetTimeText then starts a new ticker and, on the
// master client, sends the time to the others.
void Team10vs10Manager::CallGameStart() {
  GameTimeTimerDispose.Dispose();
  OnlyOne = true;
  EndTime = eng::DateTime::AddSeconds(eng::DateTime::UtcNow(), Context().MatchSeconds());
  SetTimeText(GetRemainTime());
}

// Whole seconds with the fraction cut off: 59.9 s left gives 59. The value turns negative once
// EndTime is a second or more in the past.
int64_t Team10vs10Manager::GetRemainTime() { return (EndTime - eng::DateTime::UtcNow()) / eng::ticks::kPerSecond; }

// Applies the time locally first, then the master client passes it on. Values above the match
// length are cut to it; there is no lower limit, and zero or less makes the next tick end the
// match.
void Team10vs10Manager::SetTimeText(int64_t remainTimeSec) {
  const int64_t most = Context().MatchSeconds();
  if (remainTimeSec > most) remainTimeSec = most;
  PunRPC_SetTimeText(remainTimeSec);
  rt::RoomClient* r = Context().Room();
  if (r && r->isMasterClient() && r->inRoom())
    r->rpc(viewId, kSetTimeText, rt::RpcTarget::Others, {rt::Value(static_cast<int64_t>(remainTimeSec))});
}

void Team10vs10Manager::PunRPC_SetTimeText(int64_t remainTimeSec) {
  // The call carries remaining seconds rather than an end time, so clients whose system clocks
  // differ still count down the same amount. EndTime is rebuilt from the local UtcNow: 90 received
  // means 90 seconds from arrival.
  EndTime = eng::DateTime::UtcNow() + remainTimeSec * eng::ticks::kPerSecond;
  SetGameTimeTimer(remainTimeSec);
}

void Team10vs10Manager::SetGameTimeTimer(int64_t) {
  // The ticker reads EndTime itself, so the seconds argument plays no part and EndTime must be set
  // beforehand. Disposing first keeps a repeated call from leaving two tickers running.
  GameTimeTimerDispose.Dispose();
  GameTimeTimerDispose = eng::Timer::Interval(
      kTickSeconds, [this] { Tick(); }, eng::TimeKind::Scaled, this);
}

void Team10vs10Manager::Tick() {
  const eng::Ticks d = EndTime - eng::DateTime::UtcNow();
  // The match ends with up to a second still on the clock, so the lowest value Tick displays is
  // 0:01; the 0:00 comes from GameEnd.
  if (d < eng::ticks::kPerSecond) {
    GameEnd();
    GameTimeTimerDispose.Dispose();
    return;
  }
  if (Time_Team10vs10) Time_Team10vs10->setText(LongToStringTime(d / eng::ticks::kPerSecond));
}

// Also cancels a pending result screen, so a stopped match does not open one later. The victory
// timer is left running; OnDestroy disposes that one.
void Team10vs10Manager::GameStop() {
  GameTimeTimerDispose.Dispose();
  resultTimer_.Dispose();
}

void Team10vs10Manager::GameEnd() {
  // OnlyOne is the latch that limits the end to one run per match. A later clock update can start
  // the ticker again, but its GameEnd then returns here until CallGameStart sets the latch anew.
  if (Context().JoinRoomType() != RoomTypes::RoomType::Team10v10 || !OnlyOne) return;
  OnlyOne = false;
  ++matchEnds;
  if (Time_Team10vs10) Time_Team10vs10->setText(LongToStringTime(0));
  if (GameCharacter* own = Context().OwnCharacter()) own->StopController();
  const int result = Context().ShowClearEffect();
  resultTimer_.Dispose();
  resultTimer_ = eng::Timer::Once(
      kResultDelaySeconds,
      [this, result] {
        // Online, result 1 opens the team panel, and another result opens the last survivor panel
        // if the own player leads alone. The remaining cases, including an offline win, go to
        // GameOverForce. The leaderboard is read when the timer fires, not when the match ended.
        Team10vs10Context& c = Context();
        if (c.IsOnlineStart() && result == 1) c.ShowTeamBattleResult();
        else if (c.IsOnlineStart() && c.OwnPlayerLeadsAlone()) c.ShowLastSurvivor();
        else c.GameOverForce();
      },
      eng::TimeKind::Scaled, this);
}

void Team10vs10Manager::ShowVictory() {
  victoryTimer_.Dispose();
  victoryTimer_ = eng::Timer::Once(
      1.0,
      [this] {
        if (result_TeamBattle_Panel) result_TeamBattle_Panel->Show();
      },
      eng::TimeKind::Scaled, this);
}

std::string Team10vs10Manager::LongToStringTime(int64_t second) {
  // Seconds are padded and minutes are not: 125 gives 2:05, and 3600 gives 60:00 since there is no
  // hour part.
  const int64_t s = second % 60;
  return std::to_string(second / 60) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

// ---- teams ------------------------------------------------------------------------------------------------

Team10vs10Manager::TeamSums Team10vs10Manager::SumRegistry(const rt::Properties& properties) {
  TeamSums sums;
  for (const auto& [key, value] : properties) {
    // A player who left is missing from both the sum and the count. The marker is itself a decimal
    // number, so without this test it would lower the sum by one.
    if (value.type() != rt::ValueType::String || value.asString() == kLeft) continue;
    const auto v = RoomNames::ParseDecimal(value.asString());
    if (!v) continue;
    if (key.find(kBluePrefix) != std::string::npos) {
      sums.blue += *v;
      ++sums.blueCount;
    } else if (key.find(kRedPrefix) != std::string::npos) {
      sums.red += *v;
      ++sums.redCount;
    }
  }
  return sums;
}

Team10vs10Manager::Team Team10vs10Manager::WhereMyTeam(GameCharacter& gc) {
  Team team = coinToss();
  // The guess for a copy controlled elsewhere is returned before the registration below, so it
  // never enters the registry.
  if (!gc.IsMine()) return team;
  if (gc.currentPlayerType == GameCharacter::PlayerType::AI) {
    // Bots are counted by the CurrentTeam of the children of AIPlayerPos. Two blue and one red
    // give Red, while equal counts give Blue; the coin decides just when there is no parent object
    // or it has no children.
    eng::GameObject* bots = Context().AIPlayerPos();
    if (!bots || bots->children().empty()) return team;
    int blue = 0, red = 0;
    for (const auto& child : bots->children()) {
      GameCharacter* other = child ? child->GetComponent<GameCharacter>() : nullptr;
      if (!other) continue;
      if (other->CurrentTeam == Team::Blue) ++blue;
      if (other->CurrentTeam == Team::Red) ++red;
    }
    return red < blue ? Team::Red : Team::Blue;
  }
  if (gc.currentPlayerType != GameCharacter::PlayerType::Player) return team;

  rt::RoomClient* r = Context().Room();
  const TeamSums sums = r && r->room() ? SumRegistry(r->room()->properties) : TeamSums{};
  if (Context().IsLog()) {
    Context().Print("BluePlayersLevel = " + std::to_string(sums.blue));
    Context().Print("BluePlayersCount = " + std::to_string(sums.blueCount));
    Context().Print("RedPlayersLevel = " + std::to_string(sums.red));
    Context().Print("RedPlayersCount = " + std::to_string(sums.redCount));
  }
  // The side with the lower sum gets the newcomer: red 300 against blue 450 gives Red. Head counts
  // are logged but do not matter. Equal sums, as with an empty registry or no room, are settled by
  // a new toss.
  if (sums.red < sums.blue) team = Team::Red;
  else if (sums.blue < sums.red) team = Team::Blue;
  else team = coinToss();
  if (r && r->inRoom()) {
    // The key carries the actor number so that the master can match it to the sender and
    // onPlayerLeft can find it again. Actor 4 on Red with a score of 320 becomes Red_Player_4 =
    // 320.
    const std::string key = std::string(team == Team::Red ? kRedPrefix : kBluePrefix) + std::to_string(r->localActor());
    const std::string value = std::to_string(gc.LadderScore);
    if (r->isMasterClient()) PunRPC_AddTeamInfo(key, value);
    else r->rpc(viewId, kAddTeamInfo, rt::RpcTarget::MasterClient, {rt::Value(key), rt::Value(value)});
  }
  return team;
}

void Team10vs10Manager::PunRPC_AddTeamInfo(const std::string& id, const std::string& level) {
  rt::RoomClient* r = Context().Room();
  if (!r || !r->isMasterClient() || !r->inRoom()) return;
  r->setRoomProperties({{id, rt::Value(level)}});
}

void Team10vs10Manager::SetMyPostion(GameCharacter* gc) {
  std::vector<std::string> hints;
  try {
    if (!gc) {
      hints.push_back("GameCharacter=Null");
      throw std::runtime_error("SetMyPostion / no character");
    }
    // The origin is the fallback position: a character without a team, or one for which a later
    // step throws, stays there. Failures end in Report and do not reach the caller.
    gc->transform().setPosition({0, 0, 0});
    if (gc->CurrentTeam == Team::None) return;
    Map_TeamBattle10vs10* map = Context().Map();
    if (!map) throw std::runtime_error("SetMyPostion / no 10 vs 10 map");
    const auto& points = gc->CurrentTeam == Team::Blue ? map->Blue_Players : map->Red_Players;
    if (points.empty()) throw std::runtime_error("SetMyPostion / the team has no spawn points");
    // The index relies on Range excluding its upper bound; an empty list has been ruled out above.
    const auto& p = points[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(points.size())))];
    if (!p) throw std::runtime_error("SetMyPostion / a spawn point is gone");
    const eng::Vector3 at = p->transform().position();
    gc->transform().setPosition({at.x, 1.0f, at.z});
  } catch (const std::exception& e) {
    Context().Report(e.what(), &hints);
  }
}

const CallTable<Team10vs10Manager>& Team10vs10Manager::Calls() {
  using M = Team10vs10Manager;
  static const CallTable<M> table = [] {
    using A = CallArg;
    CallTable<M> t("10 vs 10 teams");
    t.AddChecked(kSetTimeText, CallSender::Master, {A::Int | A::Long},
                 [](M& m, const rt::RpcCall& c, std::string* why) {
                   const rt::Value& a = c.args[0];
                   const int64_t v = a.type() == rt::ValueType::Long ? a.asLong() : a.asInt();
                   // A day either way is far beyond any match.
                   if (v < -86400 || v > 86400) {
                     *why = c.method + " / time out of range";
                     return false;
                   }
                   m.PunRPC_SetTimeText(v);
                   return true;
                 });
    // The key names its sender: the team prefix and the actor number.
    t.AddNamed(
        kAddTeamInfo, {A::String, A::String},
        [](M&, const CallSenders&, const rt::RpcCall& c) {
          const std::string& id = c.args[0].asString();
          // Lists the actors an id speaks for: Red_Player_7 gives 7, while Red_Player_07 and
          // xRed_Player_7 give none. Fewer than ten digits keeps stoi within the int range, and
          // the round trip through to_string rejects leading zeros.
          std::vector<int> named;
          for (const std::string& prefix : {std::string(kRedPrefix), std::string(kBluePrefix)}) {
            if (id.rfind(prefix, 0) != 0) continue;
            const std::string digits = id.substr(prefix.size());
            // The exact decimal spelling of the actor number, nothing more.
            if (!digits.empty() && digits.size() < 10 && digits.find_first_not_of("0123456789") == std::string::npos &&
                std::to_string(std::stoi(digits)) == digits)
              named.push_back(std::stoi(digits));
          }
          return named;
        },
        [](M& m, const rt::RpcCall& c, std::string* why) {
          rt::RoomClient* r = m.Context().Room();
          // PunRPC_AddTeamInfo silently drops a call on a client that is not the master, so the
          // test is made here first to give the refusal a reason.
          if (!r || !r->isMasterClient()) {
            *why = c.method + " / this client is not the master client";
            return false;
          }
          if (!RoomNames::ParseDecimal(c.args[1].asString())) {
            *why = c.method + " / the level is not a decimal number";
            return false;
          }
          m.PunRPC_AddTeamInfo(c.args[0].asString(), c.args[1].asString());
          return true;
        });
    return t;
  }();
  return table;
}

CallRefusal Team10vs10Manager::Receive(const CallSenders& who, const rt::RpcCall& call, std::string* why) {
  const CallRefusal r = Calls().Receive(*this, who, call, why);
  if (r != CallRefusal::None) ++refusedCalls;
  return r;
}

bool Team10vs10Manager::ReceiveCall(const rt::RpcCall& call, std::string* why) {
  return Receive(CallSenders::Of(Context().Room(), nullptr), call, why) == CallRefusal::None;
}

// ---- service callbacks ------------------------------------------------------------------------------------

void Team10vs10Manager::Listen(rt::RoomClient& client) {
  if (listening_ == &client) return;
  Unlisten();
  client.addListener(this);
  listening_ = &client;
}

void Team10vs10Manager::Unlisten() {
  // The client can be gone before this manager, so removeListener is called just while RoomAlive
  // confirms it. The pointer is cleared either way.
  if (listening_ && Context().RoomAlive(listening_)) listening_->removeListener(this);
  listening_ = nullptr;
}

void Team10vs10Manager::OnDestroy() {
  Unlisten();
  GameStop();
  victoryTimer_.Dispose();
}

void Team10vs10Manager::onPlayerEntered(const rt::Player& player) {
  rt::RoomClient* r = Context().Room();
  if (!r || !r->isMasterClient()) return;
  // Sent to the newcomer alone, so the clocks of the players already in the match are not set
  // again.
  r->rpcToPlayer(viewId, kSetTimeText, player.actorNumber, {rt::Value(static_cast<int64_t>(GetRemainTime()))});
}

void Team10vs10Manager::onPlayerLeft(const rt::Player& player) {
  std::vector<std::string> hints{"1"};
  try {
    rt::RoomClient* r = Context().Room();
    if (!r || !r->isMasterClient()) return;
    hints.push_back("2");
    if (!r->room()) throw std::runtime_error("OnPlayerLeftRoom / no room");
    const std::string actor = std::to_string(player.actorNumber);
    rt::Properties changes;
    // Both prefixes are tried because the player's side is not known here, and a key that does not
    // exist is not created. Entries are overwritten rather than removed, with the marker that
    // SumRegistry skips.
    for (const std::string& key : {kRedPrefix + actor, kBluePrefix + actor})
      if (r->room()->properties.count(key)) changes[key] = rt::Value(kLeft);
    hints.push_back("3");
    if (!changes.empty()) r->setRoomProperties(changes);
  } catch (const std::exception& e) {
    Context().Report(e.what(), &hints);
  }
}
