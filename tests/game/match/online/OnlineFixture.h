/*
 * Drives one or more matches frame by frame and records what they do, so that tests can read it
 * afterwards. A test adds a copy, sets its context, brings it into a room with offline or enter,
 * and lets time pass with pump or play. Each frame services the sessions, steps the shared engine
 * and then moves the fake clock. Remote calls come back through the copy's onRpc, which logs them
 * and hands them on by view id, while the contexts answer the managers' questions and note their
 * requests in counters and lists.
 */
#pragma once
// Copies of the match in one engine: each copy has its own room client, free-for-all map, phase
// machine and 10 vs 10 manager with contexts of its own, so that several copies can meet in a
// room of the loopback room server (or one copy can play in the client's offline room). The
// remote calls of the two scene views go to the copy's components, which may refuse them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/timing/Clock.h"
#include "game/battle/world/BattleMaps.h"
#include "game/battle/world/Map_TeamBattle10vs10.h"
#include "game/battle/world/Map_X.h"
#include "game/match/MasterClientManager_FFAMode.h"
#include "game/match/Team10vs10Manager.h"
#include "realtime/RoomSession.h"

namespace online_test {

struct FFAContext : FFAModeContext {
  Map_X* map = nullptr;
  // Kept as text because BalanceText hands it out as text. A test changes it before the phases
  // start: with "20" Lock_1 begins at 10 s and Lock_2 at 30 s, with "8" Lock_2 begins at 18 s.
  std::string cycle = "20";
  RoomTypes::RoomType type = RoomTypes::RoomType::FFA;
  int decreaseMessages = 0;
  int botFills = 0;
  std::vector<std::string> printed;

  RoomTypes::RoomType JoinRoomType() override { return type; }
  Map_X* Map() override { return map; }
  // The fixture builds no ground items and no characters, so the phase machine gets none here or
  // from the containers below.
  GroundItemManager* Items() override { return nullptr; }
  std::vector<eng::GameObject*> CharacterContainers() override { return {}; }
  std::optional<std::string> BalanceText(const std::string& key) override {
    if (key == "ProhibitedAreaTime") return cycle;
    return std::nullopt;
  }
  void ShowDecreaseMap() override { ++decreaseMessages; }
  void MakeAIs() override { ++botFills; }
  bool IsLog() override { return false; }
  void Print(const std::string& line) override { printed.push_back(line); }
};

struct TeamContext : Team10vs10Context {
  RoomTypes::RoomType type = RoomTypes::RoomType::Team10v10;
  int seconds = 300;
  bool online = true;
  int clearEffect = 2;
  bool leadsAlone = false;
  eng::GameObject* bots = nullptr;
  Map_TeamBattle10vs10* map = nullptr;
  // Endings are kept in the order they were requested, so a repeated or a wrong ending shows up as
  // an extra or different entry.
  std::vector<std::string> outcomes;
  std::vector<std::string> reports;

  RoomTypes::RoomType JoinRoomType() override { return type; }
  bool IsOnlineStart() override { return online; }
  int MatchSeconds() override { return seconds; }
  GameCharacter* OwnCharacter() override { return nullptr; }
  eng::GameObject* AIPlayerPos() override { return bots; }
  Map_TeamBattle10vs10* Map() override { return map; }
  int ShowClearEffect() override { return clearEffect; }
  bool OwnPlayerLeadsAlone() override { return leadsAlone; }
  void ShowTeamBattleResult() override { outcomes.push_back("team result"); }
  void ShowLastSurvivor() override { outcomes.push_back("last survivor"); }
  void GameOverForce() override { outcomes.push_back("game over"); }
  void Report(const std::string& message, const std::vector<std::string>*) override { reports.push_back(message); }
  bool IsLog() override { return false; }
  void Print(const std::string&) override {}
};

// One copy of the match.
struct Copy : rt::ObjectHandler {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  eng::GameObject* root = nullptr;
  Map_X* map = nullptr;
  FFAContext ffaContext;
  TeamContext teamContext;
  MasterClientManager_FFAMode* ffa = nullptr;
  Team10vs10Manager* team = nullptr;
  // Every call that arrives, logged before it is checked, so count() includes refused calls as
  // well.
  std::vector<rt::RpcCall> calls;
  std::vector<std::string> refused;
  // Runs inside the joined-room notice, where the match start runs in the game.
  struct JoinHook : rt::RoomListener {
    // Left empty, the notice does nothing; to run, it has to be set before the copy enters a room.
    std::function<void()> fn;
    void onJoinedRoom() override {
      if (fn) fn();
    }
  } onJoined;

  explicit Copy(const std::string& name) {
    root = eng::GameObject::Create(name);
    eng::GameObject* mapObj = eng::GameObject::Create("Map_A", root);
    BattleMaps::BuildMapA(*mapObj);
    map = mapObj->GetComponent<Map_X>();
    map->Init();
    ffaContext.map = map;
    ffaContext.room = &session;
    teamContext.room = &session;
    ffa = eng::GameObject::Create("MasterClientManager_FFAMode", root)->AddComponent<MasterClientManager_FFAMode>();
    ffa->context = &ffaContext;
    team = eng::GameObject::Create("Team10vs10Manager", root)->AddComponent<Team10vs10Manager>();
    team->context = &teamContext;
    session.setObjectHandler(this);
    session.setSendRate(1000);
    session.setSerializationRate(100);
    session.addListener(&onJoined);
    // Listening starts last, when both contexts, the object handler and the join hook are in
    // place.
    ffa->Listen(session);
    team->Listen(session);
  }
  // The two components belong to engine objects and may be gone already, hence the alive() checks.
  // Those still there must let go of the session, which dies with this copy. The hook is removed
  // here because onJoined, declared after session, is destroyed before it.
  ~Copy() override {
    if (ffa && ffa->alive()) ffa->Unlisten();
    if (team && team->alive()) team->Unlisten();
    session.removeListener(&onJoined);
  }

  void onNetInstantiate(rt::NetObject&) override {}
  void onRpc(rt::NetObject*, const rt::RpcCall& c) override {
    calls.push_back(c);
    std::string why;
    bool ok = true;
    // A call for neither view leaves ok true: it is logged in calls but not counted as refused.
    if (c.viewId == ffa->viewId) ok = ffa->ReceiveCall(c, &why);
    else if (c.viewId == team->viewId) ok = team->ReceiveCall(c, &why);
    if (!ok) refused.push_back(why);
  }

  // True only means that the attempt has begun; enter() pumps until the lobby is reached. The
  // server sees the name given to add().
  bool connect(uint16_t port) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "online-test";
    s.appVersion = "1";
    s.nickName = root->name();
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 3000;
    return session.connect(s);
  }
  int count(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls) n += c.method == method;
    return n;
  }
  // Null entries are skipped. After area 2 floods and a sync brings [0,3], the count is 3.
  int flooded() const {
    int n = 0;
    for (const auto& a : map->LavaAreas) n += a && a->activeSelf();
    return n;
  }
  int markersShown() const {
    int n = 0;
    for (const auto& d : map->LavaAreaDangers) n += d && d->activeSelf();
    return n;
  }
};

// The engine with a fake UTC clock that moves with game time, and the pump.
class Matches : public ::testing::Test {
 protected:
  std::shared_ptr<eng::FakeClock> clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2026, 3, 1, 12));
  eng::Engine engine;
  // Held by pointer so that a copy never moves when the vector grows: its session and managers
  // keep addresses of its members, and tests keep the reference from add().
  std::vector<std::unique_ptr<Copy>> copies;

  void SetUp() override {
    eng::SetClock(clock);
    engine.RegisterScene("OnlineTest", [](eng::Scene&) {});
    engine.LoadSceneNow("OnlineTest");
  }
  void TearDown() override {
    // Copies go first, while the engine and the fake clock they ran on still exist.
    copies.clear();
    eng::SetClock(nullptr);
  }

  Copy& add(const std::string& name) {
    copies.push_back(std::make_unique<Copy>(name));
    return *copies.back();
  }
  // Frames of dt game seconds (the UTC clock moves along), servicing every client, until pred
  // holds or the wall-clock limit is reached.
  bool pump(const std::function<bool()>& pred, double dt = 0.05, int wallMs = 8000) {
    // Two time scales meet here: the limit is real time, while dt sets the game time of a frame,
    // so 20 frames of 0.05 make one game second however long they take. The condition is tested
    // after a frame, so one frame passes even if it held from the start.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
    while (std::chrono::steady_clock::now() < end) {
      for (auto& c : copies) c->session.service();
      engine.Step(dt);
      clock->AdvanceSeconds(dt);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return pred();
  }
  // Game seconds pass (with the network serviced).
  void play(double seconds, double dt = 0.05) {
    const double until = eng::Time::time() + seconds;
    // The small tolerance absorbs rounding in the summed frame times; without it, play(21) could
    // run a 421st frame.
    pump([&] { return eng::Time::time() >= until - 1e-9; }, dt, 60000);
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
  // enter().
  void offline(Copy& c) {
    ASSERT_TRUE(c.session.setOfflineMode(true));
    ASSERT_TRUE(pump([&] { return c.session.state() == rt::ClientState::Connected || c.session.inLobby(); }));
    ASSERT_TRUE(c.session.createRoom("offline", {}));
    ASSERT_TRUE(pump([&] { return c.session.inRoom(); }));
  }
  void enter(Copy& c, uint16_t port, const std::string& roomName, bool create, int maxPlayers = 6) {
    ASSERT_TRUE(c.connect(port));
    ASSERT_TRUE(pump([&] { return c.session.inLobby(); }));
    rt::RoomOptions o;
    o.maxPlayers = maxPlayers;
    // maxPlayers counts only for the copy that creates the room. That copy has to enter first,
    // since joinRoom needs the room to exist.
    ASSERT_TRUE(create ? c.session.createRoom(roomName, o) : c.session.joinRoom(roomName));
    ASSERT_TRUE(pump([&] { return c.session.inRoom(); }));
  }
};

}  // namespace online_test
