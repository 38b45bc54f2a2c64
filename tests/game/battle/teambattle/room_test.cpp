// Six game clients on the loopback room server: the master assigns the 3 vs 3 slots by strength,
// publishes them, closes the room and starts every copy; a crown drop travels to the master and is
// checked against the sender's own character; the master's calls are refused from anybody else.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "TeamBattleFixture.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "realtime/Harness.h"

using Team = RoomTypes::Team;

namespace {

// One copy of the game: its room client, characters and team battle parts.
struct GameCopy {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  NetRegistry registry{session, {}};
  TestContext chars;
  CharacterNetwork charNet{chars};
  TestTeamContext ctx;
  TeamBattleNetwork net{ctx};
  GameCharacterManager* manager;

  GameCopy(const std::string& name, int level) : chars(name), ctx(chars.root) {
    chars.room = &session;
    chars.profile = AnnProfile();
    chars.profile.nickName = name;
    ctx.room = &session;
    SetTeamValues(*ctx.balance);
    ctx.upgradeLevel = [level](int) { return level; };
    eng::GameObject* parts = eng::GameObject::Create("TeamBattle", chars.root);
    ctx.manager = parts->AddComponent<TeamBattleManager>();
    ctx.manager->context = &ctx;
    ctx.crownUI = parts->AddComponent<CrownUI>();
    ctx.crownUI->context = &ctx;
    ctx.endTime = parts->AddComponent<Text_EndTime>();
    ctx.endTime->context = &ctx;
    ctx.manager->map_TeamBattle3vs3 = BuildTeamBattle3vs3Map(chars.root, &ctx);
    manager = chars.root->AddComponent<GameCharacterManager>();
    manager->context = &chars;
    ctx.ownCharacter = [this] { return manager->gameCharacter.get(); };
    session.setSendRate(1000);
    charNet.Attach(registry);
    net.Attach(registry);
  }
  ~GameCopy() {
    net.Detach();
    charNet.Detach();
  }
  bool connect(uint16_t port) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "teambattle-test";
    s.appVersion = "1";
    s.nickName = chars.root->name();
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 3000;
    return session.connect(s);
  }
  TeamBattleManager& teams() { return *ctx.manager; }
  CrownUI& crowns() { return *ctx.crownUI; }
  int crownsInRoom() {
    int n = 0;
    for (rt::NetObject* o : session.objects())
      if (net.CrownOf(o->viewId())) ++n;
    return n;
  }
};

class TeamBattleRoom : public ::testing::Test {
 protected:
  rt::test::TestServer server;
  eng::Engine engine;
  std::vector<std::unique_ptr<GameCopy>> copies;

  void SetUp() override { RegisterCharacterTemplates(); }

  bool pump(const std::function<bool()>& pred, int timeoutMs = 8000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      for (auto& c : copies) c->session.service();
      engine.Step(0.1);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
};

TEST_F(TeamBattleRoom, SixPlayersAreMatchedAndCrownDropsAreCheckedByTheMaster) {
  for (int i = 0; i < 6; ++i) copies.push_back(std::make_unique<GameCopy>("P" + std::to_string(i), i + 1));
  GameCopy& master = *copies[0];
  for (auto& c : copies) {
    ASSERT_TRUE(c->connect(server.port()));
    ASSERT_TRUE(pump([&] { return c->session.inLobby(); }));
    if (c.get() == &master) {
      rt::RoomOptions o;
      o.maxPlayers = 6;
      ASSERT_TRUE(c->session.createRoom("tb3", o));
    } else {
      ASSERT_TRUE(c->session.joinRoom("tb3"));
    }
    ASSERT_TRUE(pump([&] { return c->session.inRoom(); }));
    c->teams().SetMyLevelProperty();
    c->teams().ScanUsers();
  }
  ASSERT_TRUE(pump([&] {
    for (auto& c : copies)
      if (c->teams().CurrentState != TeamBattleManager::State::GameStart || c->teams().PlayerNum < 0) return false;
    return true;
  }));
  // Strengths 8, 16, 24, 32, 40, 48 in joining order.
  const int expectedSlot[6] = {0, 3, 5, 2, 4, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(copies[i]->teams().PlayerNum, expectedSlot[i]) << "player " << i;
    EXPECT_EQ(copies[i]->teams().CurrentTeam, TeamBattleManager::TeamOfSlot(expectedSlot[i]));
  }
  const rt::RoomState* room = master.session.room();
  EXPECT_FALSE(room->open);
  EXPECT_FALSE(room->visible);
  EXPECT_EQ(master.ctx.RoomPropertyText("State"), "GameStart");
  EXPECT_TRUE(master.teams().map_TeamBattle3vs3->teamBattle_CrownPoint->SpawnTimer.Active());

  // Player 1 (Blue) has its own character; the master credits it two crowns.
  GameCopy& blue = *copies[1];
  GameCharacter* own = blue.manager->MakeMyGameCharacter();
  ASSERT_NE(own, nullptr);
  blue.chars.roomType = RoomTypes::RoomType::Team3v3;
  own->SetTeam(blue.teams().PlayerNum);
  const int view = own->ViewID();
  GameCharacter* atMaster = nullptr;
  ASSERT_TRUE(pump([&] {
    atMaster = master.charNet.Character(view);
    return atMaster && atMaster->CurrentTeam == Team::Blue;
  }));
  for (auto& c : copies) c->crowns().Reset();
  for (int i = 0; i < 2; ++i) {
    TeamBattleCharacter::AddCrownPoint(*atMaster);
    master.crowns().AddBlue();
  }
  ASSERT_TRUE(pump([&] { return own->crownPoint == 2 && blue.crowns().BlueCount == 2; }));

  // A player who carries nothing asks for crowns; a non-master sends a count change: refused.
  GameCopy& red = *copies[3];
  red.teams().SpawnCrown({0, 0, 0}, 5);
  red.ctx.Send(TeamBattleViews::kCrownUI, CrownUI::kSubCrwon, rt::RpcTarget::All, {rt::Value(1), rt::Value(2)});
  ASSERT_TRUE(pump([&] { return master.net.RefusedCalls() == 2 && blue.net.RefusedCalls() == 1; }));
  EXPECT_EQ(master.crownsInRoom(), 0);
  EXPECT_EQ(blue.crowns().BlueCount, 2);

  // The Blue player dies: its two crowns drop around it on every copy and Blue's count falls.
  own->transform().setPosition({3, 1, 3});
  TeamBattleCharacter::TeamBattle_PlayerDead(*own);
  ASSERT_TRUE(pump([&] {
    for (auto& c : copies)
      if (c->crownsInRoom() != 2 || c->crowns().BlueCount != 0) return false;
    return true;
  }));
  EXPECT_EQ(atMaster->crownPoint, 0);
  EXPECT_EQ(own->crownPoint, 0);
}

}  // namespace
