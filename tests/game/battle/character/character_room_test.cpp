// Characters across a room on the loopback room server: three game clients in one engine, each
// with its own containers, mirror the own character of the first; a late joiner gets the re-send
// in its fixed order; state calls from anyone but the owner are refused.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "CharacterFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "realtime/Harness.h"

using PT = GameCharacter::PlayerType;
using Team = RoomTypes::Team;

namespace {

// One copy of the game: a room client, its surroundings, its character network and manager. It
// writes down every call that reaches it before handing it on.
struct GameClient : rt::ObjectHandler {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  // Refused calls are written down with the game's warnings.
  NetRegistry registry{session, [this](const std::string& line) { ctx.Warn(line); }};
  TestContext ctx;
  CharacterNetwork net{ctx};
  GameCharacterManager* manager;
  std::vector<rt::RpcCall> calls;

  GameClient(const std::string& name, RoomTypes::RoomType type) : ctx(name) {
    ctx.room = &session;
    ctx.roomType = type;
    net.Attach(registry);
    session.setObjectHandler(this);
    session.setSendRate(1000);
    manager = ctx.root->AddComponent<GameCharacterManager>();
    manager->context = &ctx;
  }
  void onNetInstantiate(rt::NetObject& o) override { registry.onNetInstantiate(o); }
  void onNetDestroy(rt::NetObject& o) override { registry.onNetDestroy(o); }
  void onRpc(rt::NetObject* o, const rt::RpcCall& c) override {
    calls.push_back(c);
    registry.onRpc(o, c);
  }

  bool connect(uint16_t port, const std::string& nick) {
    rt::ConnectSettings s;
    s.port = port;
    s.appId = "character-test";
    s.appVersion = "1";
    s.nickName = nick;
    s.timeoutMs = 3000;
    s.connectTimeoutMs = 3000;
    return session.connect(s);
  }
  // "method(args)" of the calls that reached this client for one view, in arrival order.
  std::vector<std::string> callsFor(int viewId) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.viewId == viewId) out.push_back(c.method + "(" + rt::test::describe(c.args) + ")");
    return out;
  }
  GameCharacter* copyOf(int viewId) const { return net.Character(viewId); }
};

class RoomCharacters : public ::testing::TestWithParam<RoomTypes::RoomType> {
 protected:
  rt::test::TestServer server;
  eng::Engine engine;
  std::vector<std::unique_ptr<GameClient>> clients;

  void SetUp() override { RegisterCharacterTemplates(); }

  GameClient& add(const std::string& name, const MyCharacterProfile& profile) {
    clients.push_back(std::make_unique<GameClient>(name, GetParam()));
    clients.back()->ctx.profile = profile;
    return *clients.back();
  }
  // Frames of `dt` game seconds, servicing every client, until pred holds (or 5 s of wall time).
  bool pump(const std::function<bool()>& pred, double dt = 1.0 / 60, int timeoutMs = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      for (auto& c : clients) c->session.service();
      engine.Step(dt);
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  void settle(int ms = 150) {
    pump([] { return false; }, 1.0 / 60, ms);
  }
  void enter(GameClient& c, bool create) {
    ASSERT_TRUE(c.connect(server.port(), c.ctx.root->name()));
    ASSERT_TRUE(pump([&] { return c.session.inLobby(); }));
    ASSERT_TRUE(create ? c.session.createRoom("arena", {}) : c.session.joinRoom("arena"));
    ASSERT_TRUE(pump([&] { return c.session.inRoom(); }));
  }
};

MyCharacterProfile Profile(const std::string& nick, int level) {
  MyCharacterProfile p = AnnProfile();
  p.nickName = nick;
  p.clanName = nick == "Ann" ? "Owls" : "";
  p.level = level;
  return p;
}

TEST_P(RoomCharacters, CopiesMirrorTheOwnerAndALateJoinerGetsTheResendInOrder) {
  const bool team = GetParam() == RoomTypes::RoomType::Team10v10;
  GameClient& a = add("A", Profile("Ann", 4));
  GameClient& b = add("B", Profile("Ben", 1));
  enter(a, true);
  enter(b, false);
  ASSERT_TRUE(pump([&] { return a.session.players().size() == 2; }));

  GameCharacter* mine = team ? a.manager->MakeMyGameCharacter_Team10vs10() : a.manager->MakeMyGameCharacter();
  ASSERT_NE(mine, nullptr);
  const int view = mine->ViewID();
  EXPECT_EQ(mine->currentPlayerType, PT::Player);

  // B's copy: another player's character, with A's name, clan, level, energy and team.
  ASSERT_TRUE(pump([&] {
    GameCharacter* c = b.copyOf(view);
    return c && c->NickName == "Ann" && c->StatusInfo->Name->text() == "Ann" && c->ClanName == "Owls" &&
           (!team || c->CurrentTeam == Team::Red);
  }));
  GameCharacter* copy = b.copyOf(view);
  EXPECT_EQ(copy->currentPlayerType, PT::OtherPlayer);
  EXPECT_EQ(copy->gameObject()->name(), "Player_" + std::to_string(view));
  EXPECT_EQ(copy->transform().parent(), &b.ctx.otherPlayerPos->transform());
  EXPECT_EQ(copy->RankLevel, 4);
  EXPECT_EQ(copy->StatusInfo->LevelCount->text(), "5");
  EXPECT_EQ(copy->StatusInfo->Name_clan->text(), "Owls");
  EXPECT_EQ(copy->maxEnergy, mine->maxEnergy);
  EXPECT_EQ(copy->currentEnergy, mine->maxEnergy);
  EXPECT_EQ(copy->goldLevel, 1);  // the gold level stays with its owner
  EXPECT_EQ(mine->goldLevel, 6);
  EXPECT_EQ(b.ctx.friends, std::vector<std::string>{"Ann/4/Owls"});
  EXPECT_EQ(b.ctx.messages, std::vector<std::string>{"Ann joined the battle!"});
  if (team) {
    EXPECT_EQ(copy->PlayerNum, 0);
    EXPECT_EQ(copy->StatusInfo->ProgressBarHighlight->color(), GameCharacterStatusInfo::kRed);
    EXPECT_EQ(b.ctx.cameraSize, -1);  // only the own character sets the camera
  } else {
    EXPECT_EQ(copy->CurrentTeam, Team::None);
    EXPECT_FALSE(copy->spinnerInfo->groundDecal->activeSelf());
  }

  // The owner's changes arrive; a copy that does not own the character changes nothing.
  mine->SetEnergy(37);
  mine->SetCurrentStarPoint(3);
  if (team) mine->SetTeamStarPoint(2);
  ASSERT_TRUE(pump([&] {
    return copy->currentEnergy == 37 && copy->currentStarPoint == 3 && copy->teamStarPoint == (team ? 2 : 0);
  }));
  EXPECT_EQ(copy->StatusInfo->StarCount->text(), team ? "2" : "3");
  copy->SetLevel(9);
  copy->SetEnergy(1);
  EXPECT_EQ(copy->RankLevel, 4);
  EXPECT_EQ(copy->currentEnergy, 37);

  // A call that claims to set A's energy from B's connection is refused everywhere.
  ASSERT_TRUE(b.session.rpc(view, GameCharacter::kSetEnergy, rt::RpcTarget::Others, {rt::Value(int32_t{5})}));
  ASSERT_TRUE(pump([&] { return a.net.RefusedCalls() == 1; }));
  EXPECT_EQ(mine->currentEnergy, 37);
  EXPECT_TRUE(a.ctx.warned("refused the call PunRPC_SetEnergy for view " + std::to_string(view) + " from actor " +
                           std::to_string(b.session.localActor())));
  EXPECT_EQ(b.net.RefusedCalls(), 0u);

  // C joins late and receives A's values from A, in the fixed order.
  GameClient& c = add("C", Profile("Cat", 2));
  enter(c, false);
  const size_t want = team ? 7 : 5;
  ASSERT_TRUE(pump([&] { return c.callsFor(view).size() >= want; }));
  settle();
  std::vector<std::string> order = {"PunRPC_SetNickName(Ann)", "PunRPC_SetClanName(Owls)", "PunRPC_SetEnergy(37)",
                                    "PunRPC_SetLevel(4)", "PunRPC_SetCurrentStarPoint(3)"};
  if (team) {
    order.push_back("PunRPC_SetTeam(0)");
    order.push_back("PunRPC_SetTeamStarPoint(2)");
  }
  EXPECT_EQ(c.callsFor(view), order);
  EXPECT_EQ(a.ctx.rankTexts.back(), std::to_string(c.session.localActor()) + ">Ann:3");
  GameCharacter* late = c.copyOf(view);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->currentPlayerType, PT::OtherPlayer);
  EXPECT_EQ(late->NickName, "Ann");
  EXPECT_EQ(late->StatusInfo->Name->text(), "Ann");
  EXPECT_EQ(late->currentEnergy, 37);
  EXPECT_EQ(late->StatusInfo->LevelCount->text(), "5");
  EXPECT_EQ(late->currentStarPoint, 3);
  EXPECT_EQ(late->CurrentTeam, team ? Team::Red : Team::None);
  EXPECT_EQ(late->teamStarPoint, team ? 2 : 0);
  EXPECT_EQ(c.net.RefusedCalls(), 0u);
  // B's copy is not the owner: B sends C nothing for A's character.
  for (const auto& call : c.calls) EXPECT_EQ(call.sender, a.session.localActor()) << call.method;
}

TEST_P(RoomCharacters, TheSignalMarkIsSentOnceWhileThePingStaysHigh) {
  GameClient& a = add("A", Profile("Ann", 4));
  GameClient& b = add("B", Profile("Ben", 1));
  a.ctx.texts["PingLimit"] = "0";  // every ping counts as no signal
  enter(a, true);
  enter(b, false);
  ASSERT_TRUE(pump([&] { return a.session.players().size() == 2; }));
  GameCharacter* mine = GetParam() == RoomTypes::RoomType::Team10v10 ? a.manager->MakeMyGameCharacter_Team10vs10()
                                                                     : a.manager->MakeMyGameCharacter();
  ASSERT_NE(mine, nullptr);
  const int view = mine->ViewID();
  ASSERT_TRUE(pump([&] { return b.copyOf(view) != nullptr; }));

  auto noWifiCalls = [&] {
    int n = 0;
    for (const auto& s : b.callsFor(view)) n += s.rfind(GameCharacter::kSetNoWifi, 0) == 0;
    return n;
  };
  // The first check comes 10 s after creation; two more checks follow while the ping stays high.
  ASSERT_TRUE(pump([&] { return noWifiCalls() == 1; }, 0.5));
  EXPECT_TRUE(mine->StatusInfo->NoWifiShown());
  pump([&] { return engine.time().time > 35; }, 0.5);
  settle();
  EXPECT_EQ(noWifiCalls(), 1);
  EXPECT_TRUE(b.copyOf(view)->StatusInfo->NoWifiShown());
  EXPECT_FALSE(a.copyOf(view)->isShield);  // the shield is long over on both copies
  EXPECT_FALSE(b.copyOf(view)->isShield);
}

INSTANTIATE_TEST_SUITE_P(RoomTypes, RoomCharacters,
                         ::testing::Values(RoomTypes::RoomType::FFA, RoomTypes::RoomType::Team10v10),
                         [](const auto& p) {
                           return p.param == RoomTypes::RoomType::FFA ? std::string("FreeForAll")
                                                                      : std::string("Team10vs10");
                         });

}  // namespace
