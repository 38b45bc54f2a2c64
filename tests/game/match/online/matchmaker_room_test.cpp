// The network manager with the lobby matchmaker on the loopback room server: the connection and a
// pass per room list, the played-room list, a room that cannot be created, a friend's room that
// cannot be joined, and the disconnection during play and before it.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/timing/Clock.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/GroundItems.h"
#include "game/match/MatchLinks.h"
#include "game/match/RoomMatchmaker.h"
#include "game/match/Zarq_NetworkManager.h"
#include "realtime/Harness.h"
#include "support/Seams.h"

namespace {
using RoomType = RoomTypes::RoomType;
using Find = Zarq_NetworkManager::FindType;

struct Data : MatchmakerData {
  uint16_t port = 0;
  std::vector<std::string> log;
  int overlayOff = 0;
  int createFailedNotices = 0;
  std::vector<std::string> reports;
  std::optional<std::string> BalanceText(const std::string& key) override {
    if (key == "LadderGroup") return std::string(R"(["300","800","1500"])");
    if (key == "JoinRoomScore") return std::string("0");
    return std::nullopt;
  }
  int PlayerCountUser() override { return 4; }
  int FriendPlayerCount() override { return 3; }
  ConnectionInput Connection() override {
    ConnectionInput in;
    in.port = port;
    in.appId = "matchmaker-test";
    in.gameServerVersion = 1;
    in.sceneName = "_T";
    return in;
  }
  void SetLoadingView(bool on) override {
    if (!on) ++overlayOff;
  }
  void ShowCreateFailed() override { ++createFailedNotices; }
  void SetMapType_Team10vs10(RoomTypes::MapType) override {}
  void Report(const std::string& m, const std::vector<std::string>*) override { reports.push_back(m); }
  void Log(const std::string& line) override { log.push_back(line); }
  int Draw(int a, int) override { return a; }
};

class MatchmakerRooms : public ::testing::Test {
 protected:
  rt::test::TestServer server;
  rt::test::Client other;  // someone else's rooms
  // The manager's room client, which outlives the engine's objects.
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  eng::Engine engine;
  Data data;
  Zarq_NetworkManager* net = nullptr;
  RoomMatchmaker* matchmaker = nullptr;
  int serverErrors = 0, roomLimits = 0, chatConnects = 0;

  void SetUp() override {
    ResetSeams();
    Seam<MatchLinks>().showServerError = [this] { ++serverErrors; };
    Seam<MatchLinks>().showRoomLimits = [this] { ++roomLimits; };
    Seam<MatchLinks>().connectChat = [this] { ++chatConnects; };
    Seam<MatchLinks>().report = [this](ZarqErrorManager::ErrorTitle, const std::string& m,
                                       const std::vector<std::string>*) { data.reports.push_back(m); };
    engine.RegisterScene("MatchmakerTest", [this](eng::Scene&) {
      eng::GameObject* obj = eng::GameObject::Create("Zarq_NetworkManager");
      net = obj->AddComponent<Zarq_NetworkManager>();
      net->UseRoomClient(&session);
      matchmaker = &MatchmakerOf(*net);
      matchmaker->data = &data;
    });
    engine.LoadSceneNow("MatchmakerTest");
    data.port = server.port();
  }
  void TearDown() override { ResetSeams(); }

  bool pump(const std::function<bool()>& pred, int ms = 4000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      other.session.service();
      engine.Step(1.0 / 60);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // Connects through the manager and waits for the room.
  bool start() {
    net->ConnectServer();
    return pump([&] { return session.inRoom(); });
  }
};

// The harness client connects with version "1"; the manager with "1_T". Rooms of another version
// are another lobby, so the other client speaks the manager's version here.
struct SameVersion {
  static bool connect(rt::test::Client& c, uint16_t port) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "matchmaker-test";
    s.appVersion = "1_T";
    s.region = kRegionBest;
    s.nickName = "other";
    return c.session.connect(s);
  }
};

}  // namespace

TEST_F(MatchmakerRooms, AnEmptyLobbyGetsANewRoomOfTheUserCountAndTheListSizeIsRead) {
  ASSERT_TRUE(start());
  EXPECT_EQ(net->playerCountUser, 4);
  EXPECT_EQ(matchmaker->ladderGroup, (std::vector<std::string>{"300", "800", "1500"}));
  EXPECT_EQ(matchmaker->lastDecision.rule, "create:empty");
  EXPECT_EQ(session.room()->maxPlayers, 4);
  EXPECT_EQ(session.room()->name.rfind("FFA_0_0_", 0), 0u) << session.room()->name;
  // The identity field is a token of the device id's length plus the second, not the device id.
  EXPECT_EQ(net->playedRoomList.size(), 1u);
}

TEST_F(MatchmakerRooms, ARoomOfTheOwnLevelIsJoinedAndPlayedRoomsAreSkippedUpToTheLastThree) {
  ASSERT_TRUE(SameVersion::connect(other, server.port()));
  ASSERT_TRUE(pump([&] { return other.session.inLobby(); }));
  // Four rooms of level 0 held open by four other players.
  std::vector<std::unique_ptr<rt::test::Client>> hosts;
  const std::vector<std::string> names = {"FFA_0_0_r1", "FFA_0_0_r2", "FFA_0_0_r3", "FFA_0_0_r4"};
  for (const auto& n : names) {
    hosts.push_back(std::make_unique<rt::test::Client>());
    ASSERT_TRUE(SameVersion::connect(*hosts.back(), server.port()));
    ASSERT_TRUE(pump([&] {
      for (auto& h : hosts) h->session.service();
      return hosts.back()->session.inLobby();
    }));
    ASSERT_TRUE(hosts.back()->session.createRoom(n, {}));
    ASSERT_TRUE(pump([&] {
      for (auto& h : hosts) h->session.service();
      return hosts.back()->session.inRoom();
    }));
  }
  auto pumpAll = [&](const std::function<bool()>& pred) {
    return pump([&] {
      for (auto& h : hosts) h->session.service();
      return pred();
    });
  };
  std::vector<std::string> joined;
  for (int round = 0; round < 4; ++round) {
    net->ConnectServer();
    ASSERT_TRUE(pumpAll([&] { return session.inRoom(); })) << round;
    joined.push_back(session.room()->name);
    session.disconnect();
    ASSERT_TRUE(pumpAll([&] { return !session.isConnected(); }));
  }
  // Each pass skipped the rooms played before; the fourth room pushed the first one out of the
  // list of three.
  EXPECT_EQ(joined, (std::vector<std::string>{"FFA_0_0_r1", "FFA_0_0_r2", "FFA_0_0_r3", "FFA_0_0_r4"}));
  EXPECT_EQ(net->playedRoomList, (std::vector<std::string>{"r2", "r3", "r4"}));
  // Now r1 is no longer among the last three: it is chosen again, and joining it changes the list
  // by one (r2 goes). Rejoining a listed room leaves the list as it is.
  net->ConnectServer();
  ASSERT_TRUE(pumpAll([&] { return session.inRoom(); }));
  EXPECT_EQ(session.room()->name, "FFA_0_0_r1");
  EXPECT_EQ(net->playedRoomList, (std::vector<std::string>{"r3", "r4", "r1"}));
  session.disconnect();
  ASSERT_TRUE(pumpAll([&] { return !session.isConnected(); }));
  net->CurrentFindType = Find::JoinName;
  net->JoinRoomName = "FFA_0_0_r4";
  net->ConnectServer();
  ASSERT_TRUE(pumpAll([&] { return session.inRoom(); }));
  EXPECT_EQ(session.room()->name, "FFA_0_0_r4");
  EXPECT_EQ(net->playedRoomList, (std::vector<std::string>{"r3", "r4", "r1"}));
}

TEST_F(MatchmakerRooms, AFailedCreateHidesTheOverlayTellsThePlayerAndDisconnects) {
  ASSERT_TRUE(SameVersion::connect(other, server.port()));
  ASSERT_TRUE(pump([&] { return other.session.inLobby(); }));
  ASSERT_TRUE(other.session.createRoom("FFA_0_0_mine", {}));
  ASSERT_TRUE(pump([&] { return other.session.inRoom(); }));
  // A room for friends under a name that is taken.
  net->CurrentFindType = Find::Create;
  net->CreateRoomName = "FFA_0_0_mine";
  net->ConnectServer();
  ASSERT_TRUE(pump([&] { return data.createFailedNotices == 1 && !session.isConnected(); }));
  EXPECT_GE(data.overlayOff, 1);
  EXPECT_EQ(matchmaker->lastDecision.rule, "create:friends");
  EXPECT_EQ(serverErrors, 0);
  EXPECT_EQ(chatConnects, 1);
  // No later room list starts a match the player did not ask for.
  pump([] { return false; }, 300);
  EXPECT_FALSE(session.inRoom());
  EXPECT_EQ(matchmaker->passes, 1);
}

TEST_F(MatchmakerRooms, AFriendsRoomThatCannotBeJoinedShowsTheRoomLimitsAndDisconnects) {
  net->CurrentFindType = Find::JoinName;
  net->JoinRoomName = "FFA_0_1200_gone7";
  net->ConnectServer();
  ASSERT_TRUE(pump([&] { return roomLimits == 1 && !session.isConnected(); }));
  EXPECT_EQ(serverErrors, 0);
  EXPECT_FALSE(session.inRoom());
}

TEST_F(MatchmakerRooms, LosingTheConnectionDuringPlayShowsTheServerErrorOnlyThen) {
  // One fresh room client per scene: a manager given a client from outside leaves its listeners
  // on it when its objects go.
  std::vector<std::unique_ptr<rt::RoomSession>> clients;
  for (auto state : {GameTimelineManager::State::GameStart, GameTimelineManager::State::GamePlay}) {
    auto lost = std::make_unique<rt::test::TestServer>();
    clients.push_back(std::make_unique<rt::RoomSession>(rt::RoomSession::Options{{}, rt::silentLog(), 150}));
    rt::RoomSession* client = clients.back().get();
    GamePlay* root = nullptr;
    engine.RegisterScene("WithRoot", [&](eng::Scene&) {
      root = BuildBattleRoot();
      eng::GameObject* obj = eng::GameObject::Create("Zarq_NetworkManager");
      net = obj->AddComponent<Zarq_NetworkManager>();
      net->UseRoomClient(client);
      root->zarq_NetworkManager = net;
      matchmaker = &MatchmakerOf(*net);
      matchmaker->data = &data;
    });
    engine.LoadSceneNow("WithRoot");
    ASSERT_TRUE(root && root->gameTimelineManager);
    data.port = lost->port();
    root->gameTimelineManager->SetState(state);
    net->ConnectServer();
    ASSERT_TRUE(pump([&] {
      client->service();
      return client->inRoom();
    }));
    const int before = serverErrors;
    const int chatBefore = chatConnects;
    lost.reset();  // the server shuts down
    ASSERT_TRUE(pump(
        [&] {
          client->service();
          return !client->isConnected();
        },
        8000));
    EXPECT_EQ(serverErrors - before, state == GameTimelineManager::State::GamePlay ? 1 : 0);
    EXPECT_EQ(chatConnects - chatBefore, 1);
    // The next scene takes the objects down before the client goes.
    engine.RegisterScene("Empty", [](eng::Scene&) {});
    engine.LoadSceneNow("Empty");
  }
  ResetSeams();
}

TEST_F(MatchmakerRooms, DestroyRemovesOnlyOwnNetworkedObjectsAndForceLeavesTheRuleToTheRoom) {
  ASSERT_TRUE(SameVersion::connect(other, server.port()));
  ASSERT_TRUE(pump([&] { return other.session.inLobby(); }));
  ASSERT_TRUE(other.session.createRoom("FFA_0_0_host", {}));
  ASSERT_TRUE(pump([&] { return other.session.inRoom(); }));
  ASSERT_TRUE(start());
  ASSERT_FALSE(session.isMasterClient());
  rt::NetObject* theirs = other.session.instantiate("Thing", {});
  rt::NetObject* mine = session.instantiate("Thing", {});
  ASSERT_TRUE(theirs && mine);
  const int theirView = theirs->viewId(), myView = mine->viewId();
  ASSERT_TRUE(pump([&] { return session.object(theirView) && other.session.object(myView); }));

  // The scene objects behind the two copies: a character's view and a ground item's.
  eng::GameObject* theirObject = eng::GameObject::Create("Theirs");
  theirObject->AddComponent<CharacterNetView>()->viewId = theirView;
  eng::GameObject* myObject = eng::GameObject::Create("Mine");
  myObject->AddComponent<NetGroundItem>()->viewId = myView;
  eng::GameObject* plain = eng::GameObject::Create("Plain");

  EXPECT_EQ(Zarq_NetworkManager::NetworkViewId(theirObject), theirView);
  EXPECT_FALSE(net->Destroy(theirObject));       // not this copy's
  EXPECT_FALSE(net->DestroyForce(theirObject));  // a guest may not remove the master's object
  EXPECT_FALSE(net->Destroy(plain));
  EXPECT_FALSE(net->DestroyForce(plain));
  EXPECT_FALSE(net->Destroy(nullptr));
  EXPECT_TRUE(net->Destroy(myObject));
  ASSERT_TRUE(pump([&] { return !other.session.object(myView); }));
  EXPECT_NE(session.object(theirView), nullptr);
}

TEST_F(MatchmakerRooms, RoomNamesCarryTypeMapLevelAndTheRunsTokenWithTheClocksSecond) {
  auto clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2026, 12, 26, 12, 0, 7));
  eng::SetClock(clock);
  net->JoinRoomType = RoomType::Team10v10;
  net->CurrentMapType = RoomTypes::MapType::Team10v10Map2;
  const std::string first = net->MakeRoomName(1200);
  clock->AdvanceSeconds(50);
  const std::string second = net->MakeRoomName(1300);
  eng::SetClock(nullptr);

  ASSERT_EQ(first.rfind("Team10v10_2_1200_", 0), 0u) << first;
  const std::string field = first.substr(std::string("Team10v10_2_1200_").size());
  EXPECT_EQ(field.back(), '7');
  for (char c : field) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << first;
  // The token is drawn once per run; the second is the clock's (07 + 50 = 57).
  const std::string token = field.substr(0, field.size() - 1);
  EXPECT_EQ(second, "Team10v10_2_1300_" + token + "57");
  const auto parsed = RoomNames::Parse(first);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->type, "Team10v10");
  EXPECT_EQ(parsed->mapType, 2);
  EXPECT_EQ(parsed->level, 1200);
  EXPECT_EQ(parsed->identity, field);
}
