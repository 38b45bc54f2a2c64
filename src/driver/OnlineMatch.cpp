#include "driver/OnlineMatch.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "driver/ChestScreenRun.h"
#include "driver/MatchAutopilot.h"
#include "driver/MatchLookups.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Record.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/LoginManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayRank.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/compose/OnlineMatchSetup.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/MatchNetwork.h"
#include "game/match/Team10vs10Manager.h"
#include "game/match/UIPlayers.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "game/menu/StartControls.h"
#include "game/menu/SystemPopups.h"
#include "game/social/ChatMessageUI.h"
#include "game/social/Zarq_ChatManager.h"
#include "protocol/ProtocolRecords.h"

namespace {
using State = GameTimelineManager::State;
using LastGameMode = LocalDataManager::LastGameMode;

constexpr double kLoginWaitSeconds = 20.0;
constexpr double kJoinSeconds = 60.0;
constexpr double kFriendWaitSeconds = 300.0;
constexpr double kEndingSeconds = 60.0;
constexpr double kChestScreenSeconds = 5.0;
constexpr float kMoveSeen = 2.0f;
constexpr double kPanelReadSeconds = 1.0;

using match_lookup::battle;
using match_lookup::own;
using match_lookup::resultPanel;
using match_lookup::timeline;

std::string fixed(double v) { return eng::text::FormatFixed(v, 1, false); }

int countChildren(eng::GameObject* container) { return container ? UIPlayers::CountActive(container) : 0; }

class GameTimeClock final : public eng::Clock {
 public:
  GameTimeClock() : base_(eng::SystemClock().UtcNow()), start_(eng::Time::unscaledTime()) {}
  eng::Ticks UtcNow() const override {
    return base_ + static_cast<eng::Ticks>((eng::Time::unscaledTime() - start_) * eng::ticks::kPerSecond);
  }
  eng::Ticks UtcOffsetAt(eng::Ticks utc) const override { return eng::SystemClock().UtcOffsetAt(utc); }

 private:
  eng::Ticks base_;
  double start_;
};
}  // namespace

void InstallGameTimeClock() { eng::SetClock(std::make_shared<GameTimeClock>()); }

int ParseOnlineMatchArg(int argc, char** argv, int& i, OnlineMatchArgs& out) {
  const std::string a = argv[i];
  const bool hasValue = i + 1 < argc;
  auto number = [&](double& v) {
    const char* text = argv[++i];
    char* end = nullptr;
    v = std::strtod(text, &end);
    return end != text && !*end && std::isfinite(v);
  };
  if (a == "--online-match" && hasValue) {
    const std::string mode = argv[++i];
    out.on = true;
    if (mode == "ffa") {
      out.options.mode = RoomTypes::RoomType::FFA;
      out.options.map = RoomTypes::MapType::FFAMap1;
    } else if (mode == "10v10" || mode == "10v10-2") {
      out.options.mode = RoomTypes::RoomType::Team10v10;
      out.options.map = mode == "10v10" ? RoomTypes::MapType::Team10v10Map1 : RoomTypes::MapType::Team10v10Map2;
    } else {
      return -1;
    }
    return 1;
  }
  if (a == "--speed" && hasValue) {
    double v = 0;
    if (!number(v) || !(v > 0) || v > 100) return -1;
    out.speed = v;
    return 1;
  }
  if (a == "--ladder" && hasValue) {
    double v = 0;
    if (!number(v) || v < 0 || v > 1e9) return -1;
    out.options.ladderScore = static_cast<int>(v);
    return 1;
  }
  if (a == "--nickname" && hasValue) {
    out.options.nickName = argv[++i];
    return out.options.nickName.empty() ? -1 : 1;
  }
  if (a == "--evade") {
    out.options.evade = true;
    return 1;
  }
  if (a == "--wait-friend" && hasValue) {
    out.options.waitFriend = argv[++i];
    return out.options.waitFriend.empty() ? -1 : 1;
  }
  if (a == "--seek-chests") {
    out.options.seekChests = true;
    return 1;
  }
  if (a == "--heads" && hasValue) {
    double v = 0;
    if (!number(v) || v < 1 || v > 20 || v != static_cast<int>(v)) return -1;
    out.options.headCount = static_cast<int>(v);
    return 1;
  }
  if (a == "--control") {
    out.options.controlFd = STDIN_FILENO;
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    return 1;
  }
  return 0;
}

void RunPacedHeadless(eng::Engine& engine, double speed, const std::function<bool()>& keepGoing, long long& ran) {
  using Clock = std::chrono::steady_clock;
  const double frame = 1.0 / 60.0;
  // Frames are due on a schedule from an anchor; a run that falls behind moves the anchor instead
  // of catching up, so game time never runs faster than `speed` times the wall clock.
  Clock::time_point anchor = Clock::now();
  long long sinceAnchor = 0;
  const auto slack = std::chrono::milliseconds(100);
  while (keepGoing() && !engine.quitRequested()) {
    engine.Step(frame);
    ++ran;
    ++sinceAnchor;
    const auto due = anchor + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(static_cast<double>(sinceAnchor) * frame / speed));
    const auto now = Clock::now();
    if (due > now) {
      std::this_thread::sleep_until(due);
    } else if (now - due > slack) {
      anchor = now;
      sinceAnchor = 0;
    }
  }
}

OnlineMatch* OnlineMatch::Begin(OnlineMatchOptions options, std::function<void(bool ok)> onDone) {
  eng::GameObject* obj = eng::GameObject::Create("OnlineMatch");
  eng::GameObject::DontDestroyOnLoad(obj);
  auto* run = obj->AddComponent<OnlineMatch>();
  run->options = std::move(options);
  run->onDone = std::move(onDone);
  return run;
}

double OnlineMatch::Now() const { return eng::Time::time() - startedAt_; }

void OnlineMatch::Print(const std::string& line) {
  lines.push_back(line);
  if (options.print) {
    options.print(line);
  } else {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

void OnlineMatch::Fail(const std::string& why) {
  Print("online: failed " + why);
  phase = Phase::Failed;
  if (onDone) onDone(false);
}

void OnlineMatch::StartMatch() {
  GamePlay* root = battle();
  Main* menu = Main::Instance();
  GameStart* app = GameStart::Instance();
  if (!root || !menu || !app || !InstallOnlineMatch(*root) || !InstallStartControls(*menu))
    return Fail("the match could not be installed");
  if (options.seed) eng::Random::Seed(options.seed);
  if (app->localDataManager && options.ladderScore) app->localDataManager->SetLadderScore(*options.ladderScore);
  if (app->instantDeviceID && !options.nickName.empty()) app->instantDeviceID->SetNickName(options.nickName);
  root->gameStartManager->CurrentGameStartType = GameStartManager::GameStartType::Online;
  if (root->masterClientManager) root->masterClientManager->aiCountOverride = options.headCount;

  // The mode as the battle-mode popup stores it, then the start popup's quick join.
  const LastGameMode mode = options.mode == RoomTypes::RoomType::FFA           ? LastGameMode::FFA_Type_1
                            : options.map == RoomTypes::MapType::Team10v10Map2 ? LastGameMode::TeamBattle10vs10_Type_2
                                                                               : LastGameMode::TeamBattle10vs10_Type_1;
  if (app->localDataManager) app->localDataManager->SetLastPlayGameMode(mode);
  if (menu->gameModeUI) menu->gameModeUI->SetMode();
  auto* popup =
      menu->uiPopUpManager
          ? dynamic_cast<Main_GameStart*>(menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_GameStart))
          : nullptr;
  if (!popup || !popup->buttonStart) return Fail("the start popup is not available");
  Print(std::string("online: starting ") + Zarq_NetworkManager::RoomTypeName(options.mode) + " at ladder " +
        std::to_string(app->localDataManager ? app->localDataManager->GetLadderScore() : 0));
  popup->Click_Join();
  waitSince_ = eng::Time::time();
  phase = Phase::Joining;
}

bool OnlineMatch::RegisterNickName() {
  GameStart* app = GameStart::Instance();
  const bool loggedIn = app && app->loginManager && app->loginManager->LoginCount() > 0;
  if (options.nickName.empty() || !loggedIn || nickState_ == 2) return true;
  if (nickState_ == 0) {
    nickState_ = 1;
    nickSentAt_ = eng::Time::time();
    eng::Ref<OnlineMatch> self(this);
    const std::string name = options.nickName;
    Tovix::Protocol_RegistNickName::Request(
        [self, name](DefineType::ResponseCode rCode, const std::string&) {
          if (!self) return;
          self->nickState_ = 2;
          if (rCode == DefineType::ResponseCode::Success) {
            if (GameStart* a = GameStart::Instance(); a && a->instantDeviceID) a->instantDeviceID->SetNickName(name);
            self->Print("online: nickname " + name + " registered");
          } else {
            self->Print("online: nickname " + name + " refused (" + eng::json::enumName(rCode) + ")");
          }
        },
        name);
    return false;
  }
  // No answer in time: play on under the name given.
  if (eng::Time::time() - nickSentAt_ > kLoginWaitSeconds) nickState_ = 2;
  return nickState_ == 2;
}

void OnlineMatch::Evade() {
  GamePlay* root = battle();
  GameCharacter* me = own();
  eng::ScriptedInput& input = eng::Input::Scripted();
  if (!root || !me || me->isDead) return input.ReleaseStick();
  const eng::Vector3 here = me->transform().position();
  eng::Vector3 away{0, 0, 0};
  for (eng::GameObject* container : {root->OtherPlayerPos.get(), root->AIPlayerPos.get()}) {
    if (!container) continue;
    for (const auto& child : container->children()) {
      auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
      if (!gc || gc->isDead || !child->activeSelf()) continue;
      if (me->CurrentTeam != RoomTypes::Team::None && gc->CurrentTeam == me->CurrentTeam) continue;
      eng::Vector3 d = here - gc->transform().position();
      d.y = 0;
      const float m = d.magnitude();
      if (m > 0.01f && m < 12.0f) away = away + d * (1.0f / (m * m));
    }
  }
  // Keep off the walls: a pull toward the centre grows with the distance from it.
  eng::Vector3 centre{-here.x, 0, -here.z};
  away = away + centre * 0.004f;
  // With --seek-chests a chest on the ground pulls as hard as a spinner at one unit pushes.
  if (eng::GameObject* chest = options.seekChests ? MatchAutopilot::NearestChest(here) : nullptr) {
    eng::Vector3 to = chest->transform().position() - here;
    to.y = 0;
    if (const float m = to.magnitude(); m > 0.01f) away = away + to * (1.0f / m);
  }
  const eng::Vector2 stick = MatchAutopilot::StickFor(away);
  if (stick.x == 0 && stick.y == 0) input.ReleaseStick();
  else input.HoldStick(stick.x, stick.y);
}

void OnlineMatch::Watch() {
  GamePlay* root = battle();
  if (!root) return;
  Zarq_NetworkManager* net = root->zarq_NetworkManager.get();
  rt::RoomClient* room = net ? &net->Room() : nullptr;

  const int players = countChildren(root->CharacterPos.get()) + countChildren(root->OtherPlayerPos.get());
  const int bots = countChildren(root->AIPlayerPos.get());
  if (players + bots != lastCharacters_) {
    lastCharacters_ = players + bots;
    Print("online: characters " + std::to_string(players + bots) + " (players " + std::to_string(players) + ", bots " +
          std::to_string(bots) + ")");
    if (bots > 0 && root->AIPlayerPos) {
      std::string names;
      for (const auto& child : root->AIPlayerPos->children())
        if (auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr)
          names += (names.empty() ? "" : ", ") + gc->NickName;
      Print("online: bots " + names);
    }
  }
  // Chests on the ground and collected.
  int grounded = 0;
  if (root->groundItemManager && root->groundItemManager->ChestBoxPos)
    for (const auto& child : root->groundItemManager->ChestBoxPos->children()) grounded += child && child->activeSelf();
  const int collected = root->gameScoreManager ? static_cast<int>(root->gameScoreManager->ChestBoxList.size()) : 0;
  if (grounded != lastGroundChests_ || collected != lastCollectedChests_) {
    lastGroundChests_ = grounded;
    lastCollectedChests_ = collected;
    Print("online: chests on the ground " + std::to_string(grounded) + ", collected " + std::to_string(collected) +
          " at " + fixed(Now()));
  }
  if (root->OtherPlayerPos) {
    for (const auto& child : root->OtherPlayerPos->children()) {
      auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
      if (!gc || !child->activeSelf()) continue;
      const std::string key = child->name();
      const eng::Vector3 at = gc->transform().position();
      auto it = firstSeen_.find(key);
      if (it == firstSeen_.end()) {
        firstSeen_[key] = at;
      } else if (!sawMove_.count(key) && eng::Vector3::Distance(it->second, at) > kMoveSeen) {
        sawMove_.insert(key);
        Print("online: saw " + gc->NickName + " move");
      }
    }
  }
  if (root->masterClientManager && root->masterClientManager->masterClientManager_FFAMode &&
      options.mode == RoomTypes::RoomType::FFA) {
    MasterClientManager_FFAMode& ffa = *root->masterClientManager->masterClientManager_FFAMode;
    const int p = static_cast<int>(ffa.CurrentState);
    if (p != lastPhase_) {
      lastPhase_ = p;
      Print(std::string("online: phase ") + MasterClientManager_FFAMode::StateName(ffa.CurrentState) + " at " +
            fixed(Now()));
    }
    int flooded = 0;
    if (root->mapLoadPosition && root->mapLoadPosition->map_A)
      for (const auto& a : root->mapLoadPosition->map_A->LavaAreas) flooded += a && a->activeSelf();
    if (flooded != lastFlooded_) {
      lastFlooded_ = flooded;
      Print("online: flooded " + std::to_string(flooded) + " at " + fixed(Now()));
    }
  }
  if (root->gameScoreManager) {
    const int kills = root->gameScoreManager->currentKillCount.value();
    if (kills != lastKills_) {
      lastKills_ = kills;
      Print("online: kills " + std::to_string(kills));
    }
  }
  if (GameCharacter* me = own(); me && me->isDead && !knockedOut_) {
    knockedOut_ = true;
    Print("online: knocked out at " + fixed(Now()));
  }
  if (GamePlayRank* rank = root->gamePlayRank.get()) {
    std::string board;
    for (const GamePlayRank::DataRank& e : rank->Entries())
      board += (board.empty() ? "" : ", ") + e.Name + " " + std::to_string(e.Score);
    if (board != lastBoard_) {
      lastBoard_ = board;
      Print("online: board " + board);
    }
  }
  if (root->zarq_NetworkManager) {
    const uint64_t refused = root->zarq_NetworkManager->Network().Registry().Refused(GamePlayRank::Calls().Component());
    if (refused != lastRefusedRows_) {
      lastRefusedRows_ = refused;
      Print("online: refused rows " + std::to_string(refused));
    }
  }
  const bool master = room && room->inRoom() && room->isMasterClient();
  if (master && !wasMaster_) Print("online: master now at " + fixed(Now()));
  wasMaster_ = master;
  if (options.mode == RoomTypes::RoomType::Team10v10 && root->team10vs10Manager) {
    Team10vs10Manager& team = *root->team10vs10Manager;
    const long long left = team.GetRemainTime();
    if (left >= 0 && left / 10 != lastClockTen_) {
      lastClockTen_ = left / 10;
      Print("online: clock " + Team10vs10Manager::LongToStringTime(left));
    }
    if (team.matchEnds != lastMatchEnds_) {
      lastMatchEnds_ = team.matchEnds;
      Print("online: match end " + std::to_string(team.matchEnds));
    }
  }
}

std::vector<std::string> OnlineMatch::ReadCommands() {
  std::vector<std::string> out;
  if (options.controlFd < 0) return out;
  char buf[256];
  while (true) {
    const ssize_t n = read(options.controlFd, buf, sizeof buf);
    if (n <= 0) break;
    controlBuffer_.append(buf, static_cast<size_t>(n));
  }
  size_t at;
  while ((at = controlBuffer_.find('\n')) != std::string::npos) {
    out.push_back(controlBuffer_.substr(0, at));
    controlBuffer_.erase(0, at + 1);
  }
  return out;
}

void OnlineMatch::ConfirmTeamPanels() {
  GamePlay* root = battle();
  if (!root) return;
  Result_TeamBattle_Panel* team =
      root->team10vs10Manager ? root->team10vs10Manager->result_TeamBattle_Panel.get() : nullptr;
  Result_TheLastSurvivor_Panel* mvp = root->result_TheLastSurvivor_Panel.get();
  const bool teamUp = team && team->gameObject()->activeSelf();
  const bool mvpUp = mvp && mvp->gameObject()->activeSelf();
  if (!teamUp && !mvpUp) {
    panelSince_ = -1;
    return;
  }
  if (panelSince_ < 0) {
    panelSince_ = eng::Time::time();
    Print(std::string("online: ") + (teamUp ? "team result" : "mvp") + " shown");
    return;
  }
  if (eng::Time::time() - panelSince_ < kPanelReadSeconds) return;
  panelSince_ = -1;
  // The panel's OK button, pressed as a player presses it.
  eng::Component* panel = teamUp ? static_cast<eng::Component*>(team) : static_cast<eng::Component*>(mvp);
  if (eng::Transform* ok = panel->transform().Find("Button_OK")) eng::Input::Scripted().Tap(ok->gameObject());
}

void OnlineMatch::Strike(std::string nickName) {
  GamePlay* root = battle();
  GameCharacter* me = own();
  GameCharacter* target = nullptr;
  if (root && root->OtherPlayerPos)
    for (const auto& child : root->OtherPlayerPos->children()) {
      auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
      if (gc && !gc->isDead && gc->NickName == nickName) target = gc;
    }
  if (!me || me->isDead || !target) {
    strikeTarget_.clear();
    return Print("online: strike " + nickName + " missed");
  }
  // A shielded spinner takes no contact.
  if (me->isShield || target->isShield) {
    strikeTarget_.clear();
    return Print("online: strike " + nickName + " blocked");
  }
  // The own spinner goes to the target and stays beside it until the other copies have seen it
  // there (the hit is checked against where the victim's game sees the two); then the contact's hit.
  const eng::Vector3 there = target->transform().position();
  eng::Vector3 away = me->transform().position() - there;
  away.y = 0;
  away = away.sqrMagnitude() > 1e-6f ? away.normalized() : eng::Vector3{1, 0, 0};
  const eng::Vector3 beside = there + away * kStrikeGap;
  me->transform().setPosition({beside.x, me->transform().position().y, beside.z});
  if (strikeTarget_ != nickName) {
    strikeTarget_ = nickName;
    strikeAt_ = eng::Time::time() + kStrikeSettleSeconds;
    return;
  }
  if (eng::Time::time() < strikeAt_) return;
  strikeTarget_.clear();
  me->HitRemote(*target);
  Print("online: struck " + nickName);
}

void OnlineMatch::ForgeRow(const std::string& nameAndScore) {
  const size_t space = nameAndScore.rfind(' ');
  GamePlay* root = battle();
  if (space == std::string::npos || !root || !root->zarq_NetworkManager) return;
  // What a tampered client would send: a row about someone else, to every other copy.
  root->zarq_NetworkManager->Room().rpc(
      GamePlayRank::kViewId, GamePlayRank::kSetTextCall, rt::RpcTarget::Others,
      {rt::Value(nameAndScore.substr(0, space)), rt::Value(nameAndScore.substr(space + 1))});
  Print("online: forged row " + nameAndScore);
}

bool OnlineMatch::ChestScreenAsked() const {
  GamePlay* root = battle();
  if (!root || !root->gameScoreManager || root->gameScoreManager->ChestBoxList.empty()) return false;
  // Game over asks for the chest screen once its delay is over and the connection is closed.
  return root->zarq_NetworkManager && !root->zarq_NetworkManager->Room().isConnected() &&
         eng::Time::time() - endingSince_ > kChestScreenSeconds;
}

void OnlineMatch::WatchToast() {
  GameStart* app = GameStart::Instance();
  ChatMessageUI* toast = app ? app->chatMessageUI.get() : nullptr;
  const bool up = toast && toast->IsShown();
  if (up && toastSince_ < 0) {
    toastSince_ = eng::Time::unscaledTime();
    Print("online: toast " + (toast->Text_Name ? toast->Text_Name->text() : std::string("?")) + ": " +
          (toast->Text_Normal ? toast->Text_Normal->text() : std::string("?")));
  } else if (!up && toastSince_ >= 0) {
    Print("online: toast hidden after " + fixed(eng::Time::unscaledTime() - toastSince_));
    toastSince_ = -1;
  }
}

void OnlineMatch::Update() {
  GamePlay* root = battle();
  WatchToast();
  bool leave = false;
  for (const std::string& command : ReadCommands()) {
    if (command == "start") startAsked_ = true;
    if (command == "leave") leave = true;
    if (command.rfind("forge-row ", 0) == 0 && phase == Phase::Playing) ForgeRow(command.substr(10));
    if (command.rfind("strike ", 0) == 0 && phase == Phase::Playing && strikeTarget_.empty()) Strike(command.substr(7));
  }
  if (leave && phase == Phase::Playing) {
    Print("online: leaving at " + fixed(Now()));
    if (root && root->gameClearManager) root->gameClearManager->GameOver();
  }
  switch (phase) {
    case Phase::WaitMenu: {
      Main* menu = Main::Instance();
      GameStart* app = GameStart::Instance();
      if (!root || !menu || !menu->Started() || !app) break;
      if (waitSince_ == 0) waitSince_ = eng::Time::time();
      // The ghost names need the session of the login.
      const bool loggedIn = !app->loginManager || app->loginManager->LoginCount() > 0;
      if (!loggedIn && eng::Time::time() - waitSince_ <= kLoginWaitSeconds) break;
      if (!RegisterNickName()) break;
      if (!options.waitFriend.empty() && !friendOnline_) {
        Zarq_ChatManager* chat = menu->zarq_ChatManager.get();
        if (!chat || chat->CheckUserStatus(options.waitFriend) != Zarq_ChatManager::UserStatus::Online) {
          if (eng::Time::time() - waitSince_ > kFriendWaitSeconds)
            Fail("the friend " + options.waitFriend + " did not come online");
          break;
        }
        friendOnline_ = true;
        Print("online: friend " + options.waitFriend + " online");
      }
      if (options.controlFd >= 0 && !startAsked_) {
        if (!ready_) Print("online: ready");
        ready_ = true;
        break;
      }
      StartMatch();
      break;
    }
    case Phase::Joining:
      if (timeline() == State::GamePlay && own()) {
        startedAt_ = eng::Time::time();
        wallStart_ = std::chrono::steady_clock::now();
        rt::RoomClient& room = root->zarq_NetworkManager->Room();
        const rt::RoomState* r = room.room();
        Print("online: joined " + (r ? r->name : std::string("?")) + " as " +
              (room.isMasterClient() ? "master" : "guest") + " (players " + std::to_string(room.players().size()) +
              "), coins " + eng::text::FormatFixed(resultPanel() ? resultPanel()->coinsAtMatchStart : 0.0, 2, false));
        wasMaster_ = room.isMasterClient();
        if (options.mode == RoomTypes::RoomType::Team10v10) {
          const RoomTypes::Team t = own()->CurrentTeam;
          Print(std::string("online: team ") + (t == RoomTypes::Team::Blue  ? "Blue"
                                                : t == RoomTypes::Team::Red ? "Red"
                                                                            : "None"));
        }
        if (options.autopilot && !options.evade && !root->gameObject()->GetComponent<MatchAutopilot>())
          root->gameObject()->AddComponent<MatchAutopilot>()->seekChests = options.seekChests;
        phase = Phase::Playing;
      } else if (eng::Time::time() - waitSince_ > kJoinSeconds) {
        Fail("the room was not joined in time");
      }
      break;
    case Phase::Playing:
      Watch();
      ConfirmTeamPanels();
      if (!strikeTarget_.empty()) Strike(strikeTarget_);
      else if (options.autopilot && options.evade) Evade();
      if (timeline() == State::GameClear_GameOver) {
        Print("online: game over at " + fixed(Now()));
        if (auto* pilot = root->gameObject()->GetComponent<MatchAutopilot>()) pilot->setEnabled(false);
        eng::Input::Scripted().ReleaseStick();
        endingSince_ = eng::Time::time();
        phase = Phase::Ending;
      } else if (Now() >= options.playSeconds) {
        Print("online: leaving at " + fixed(Now()));
        if (root->gameClearManager) root->gameClearManager->GameOver();
      }
      break;
    case Phase::Ending: {
      Watch();
      Result_Panel* panel = resultPanel();
      if (panel && panel->gameObject()->activeSelf() && panel->CountingDone()) {
        GameStart* app = GameStart::Instance();
        LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
        const std::string score = panel->text_Score ? panel->text_Score->text() : "?";
        Print("online: result score " + score + " kills " +
              std::to_string(root->gameScoreManager ? root->gameScoreManager->currentKillCount.value() : 0) +
              " ladder " + std::to_string(store ? store->GetLadderScore() : 0));
        phase = Phase::Result;
      } else if (chests_ || ChestScreenAsked()) {
        // Collected chests are opened on the chest screen before the result panel.
        if (!chests_) {
          Print("online: result chests " + std::to_string(root->gameScoreManager->ChestBoxList.size()));
          chests_ = std::make_shared<ChestScreenRun>([this](const std::string& line) { Print(line); });
        }
        if (chests_->Step() == ChestScreenRun::State::Failed) Fail(chests_->failure());
        else if (eng::Time::time() - endingSince_ > kEndingSeconds + 60) Fail("the result panel did not come");
      } else if (eng::Time::time() - endingSince_ > kEndingSeconds) {
        Fail("the result panel did not come");
      }
      break;
    }
    case Phase::Result: {
      // After the chests, the result panel's main button leads back to the menu.
      if (chests_ && !menuShown_) {
        Result_Panel* panel = resultPanel();
        Main* menu = Main::Instance();
        if (menuSince_ < 0) {
          if (panel && panel->Button_Main_Center) eng::Input::Scripted().Tap(panel->Button_Main_Center.get());
          menuSince_ = eng::Time::time();
          break;
        }
        const bool up = menu && menu->Main_Panel && menu->Main_Panel->gameObject()->activeInHierarchy();
        if (!up && eng::Time::time() - menuSince_ < kEndingSeconds) break;
        if (!up) return Fail("the menu did not come back");
        menuShown_ = true;
        GameStart* app = GameStart::Instance();
        LocalDataManager* store = app ? app->localDataManager.get() : nullptr;
        Print("online: menu shown (coins " +
              (store ? eng::text::FormatFixed(store->GetCoin(), 2, false) : std::string("?")) + ", honey box gold " +
              eng::text::FormatFixed(panel ? panel->lastBoxGold : 0.0, 2, false) + ", chests opened " +
              std::to_string(store ? store->GetChestOpenCount() : 0) + ", ladder " +
              std::to_string(store ? store->GetLadderScore() : 0) + ", best score " +
              std::to_string(store ? store->GetBestScore() : 0) + ", kills " +
              std::to_string(store ? store->GetKillCount() : 0) + ")");
      }
      // The recent players as the stored history keeps them after this match.
      if (GameStart* app = GameStart::Instance(); app && app->localDataManager) {
        std::string met;
        if (auto stored = app->localDataManager->GetFriendHistory()) {
          try {
            for (const auto& e : eng::json::read<std::vector<Tovix::RES_Friend_RequestData>>(*stored))
              met += (met.empty() ? "" : ", ") + e.NickName;
          } catch (const std::exception&) {
            met = "(unreadable)";
          }
        }
        Print("online: history " + met);
      }
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
      if (wall > 0) Print("online: pace " + eng::text::FormatFixed(Now() / wall, 2, false));
      Print("online: done");
      phase = Phase::Done;
      if (onDone) onDone(true);
      break;
    }
    case Phase::Done:
    case Phase::Failed: break;
  }
}
