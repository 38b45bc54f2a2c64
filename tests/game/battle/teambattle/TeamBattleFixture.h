#pragma once
// One game in a 3 vs 3 offline room: the battle root with the team battle parts and the 3 vs 3 map,
// the own character (made through the characters' network), a fake clock that moves with the
// frames, fixed balance values, and recorders for game over, the victory panel and the picks.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/timing/Clock.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/CharacterFixture.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemNetwork.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleClock.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/TeamBattleNetwork.h"
#include "game/battle/world/TeamBattleScene.h"
#include "game/match/TeamBattleManager.h"
#include "realtime/RoomSession.h"
#include "support/Seams.h"

struct TestTeamContext : TeamBattleContext {
  explicit TestTeamContext(eng::GameObject* holder) { balance = holder->AddComponent<GameBalanceManager>(); }

  const GameBalanceManager& Balance() override { return *balance; }
  // Scripted picks first, then the shared generator; every pick is counted.
  int PickIndex(int n) override {
    ++picks;
    if (!scriptedPicks.empty()) {
      const int p = scriptedPicks.front();
      if (!keepLastPick || scriptedPicks.size() > 1) scriptedPicks.pop_front();
      return p;
    }
    return TeamBattleContext::PickIndex(n);
  }
  // A game without the battle root names its own parts.
  CrownUI* Crowns() override { return crownUI ? crownUI : TeamBattleContext::Crowns(); }
  Text_EndTime* Clock() override { return endTime ? endTime : TeamBattleContext::Clock(); }
  TeamBattleManager* Manager() override { return manager ? manager : TeamBattleContext::Manager(); }
  // What the parts of the game around the team battle answer; each set one stands in for its default.
  GameCharacter* OwnCharacter() override { return ownCharacter ? ownCharacter() : TeamBattleContext::OwnCharacter(); }
  void StopController(GameCharacter& gc) override {
    stopController ? stopController(gc) : TeamBattleContext::StopController(gc);
  }
  void GameOver() override { gameOver ? gameOver() : TeamBattleContext::GameOver(); }
  void ShowVictoryPanel() override { showVictoryPanel ? showVictoryPanel() : TeamBattleContext::ShowVictoryPanel(); }
  void MapSpeedUp(GameCharacter& gc) override { mapSpeedUp ? mapSpeedUp(gc) : TeamBattleContext::MapSpeedUp(gc); }
  void ResetGame() override { resetGame ? resetGame() : TeamBattleContext::ResetGame(); }
  int UpgradeLevel(int index) override {
    return upgradeLevel ? upgradeLevel(index) : TeamBattleContext::UpgradeLevel(index);
  }
  std::function<GameCharacter*()> ownCharacter;
  std::function<void(GameCharacter&)> stopController;
  std::function<void()> gameOver;
  std::function<void()> showVictoryPanel;
  std::function<void(GameCharacter&)> mapSpeedUp;
  std::function<void()> resetGame;
  std::function<int(int index)> upgradeLevel;
  void Warn(const std::string& line) override { warnings.push_back(line); }
  void Log(const std::string& line) override { logs.push_back(line); }
  bool warned(const std::string& part) const {
    for (const auto& w : warnings)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  GameBalanceManager* balance;
  CrownUI* crownUI = nullptr;
  Text_EndTime* endTime = nullptr;
  TeamBattleManager* manager = nullptr;
  std::deque<int> scriptedPicks;
  bool keepLastPick = false;
  int picks = 0;
  std::vector<std::string> warnings, logs;
};

// The team values of the tests: 120 + 30 s, 30 s overtime, guide at 10 s, crowns every 20 s (10 s
// in boost), heal 15 s, stars 10 s, respawn 5 s, 3 crowns to win, a victory reward of 7.
inline void SetTeamValues(GameBalanceManager& b) {
  b.Team_Time_Base = 120;
  b.Team_Time_Boost = 30;
  b.Team_Time_Add = 30;
  b.Team_Time_TimeGuide = 10;
  b.Team_CrownCoolTime = 20;
  b.Team_CrownCoolTime_B = 10;
  b.Team_HealCoolTime = 15;
  b.Team_StarCoolTime = 10;
  b.Team_ResurrectionCoo = 5;
  b.Team_VictoryReqCrown = 3;
  b.Team_Reward = 7;
}

class TeamBattleGame : public ::testing::Test {
 protected:
  eng::Engine engine;
  std::shared_ptr<eng::FakeClock> clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2024, 6, 1, 12));
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  // Refused calls are written down with the game's warnings.
  NetRegistry registry{session, [this](const std::string& line) { ctx->Warn(line); }};
  GamePlay* root = nullptr;
  std::unique_ptr<TestContext> chars;
  std::unique_ptr<CharacterNetwork> charNet;
  std::unique_ptr<TestTeamContext> ctx;
  GroundItemContext items;
  std::unique_ptr<GroundItemNetwork> itemNet;
  std::unique_ptr<TeamBattleNetwork> net;
  Map_TeamBattle3vs3* map = nullptr;
  int gameOvers = 0;
  int victoryPanels = 0;
  int controllerStops = 0;

  void SetUp() override {
    ResetSeams();
    eng::SetClock(clock);
    eng::Random::Seed(20240601);
    RegisterCharacterTemplates();
    engine.RegisterScene("TeamBattleTest", [this](eng::Scene&) { root = BuildBattleRoot(); });
    engine.LoadSceneNow("TeamBattleTest");
    chars = std::make_unique<TestContext>("Characters");
    chars->room = &session;
    chars->profile = AnnProfile();
    charNet = std::make_unique<CharacterNetwork>(*chars);
    ctx = std::make_unique<TestTeamContext>(root->gameObject());
    ctx->room = &session;
    SetTeamValues(*ctx->balance);
    items.room = &session;
    items.joinRoomType = [] { return RoomTypes::RoomType::Team3v3; };
    itemNet = std::make_unique<GroundItemNetwork>(items);
    net = std::make_unique<TeamBattleNetwork>(*ctx);
    AddTeamBattle3vs3(*root, ctx.get());
    map = LoadTeamBattle3vs3Map(*root, ctx.get());
    manager = chars->root->AddComponent<GameCharacterManager>();
    manager->context = chars.get();
    ctx->ownCharacter = [this] { return manager->gameCharacter.get(); };
    ctx->gameOver = [this] { ++gameOvers; };
    ctx->showVictoryPanel = [this] {
      ++victoryPanels;
      root->gameScoreManager->AddStarPoint(ctx->Balance().Team_Reward);
    };
    ctx->stopController = [this](GameCharacter&) { ++controllerStops; };
    charNet->Attach(registry);
    itemNet->Attach(registry);
    net->Attach(registry);
    ASSERT_TRUE(session.setOfflineMode(true));
    session.service();
    ASSERT_TRUE(session.joinRandomRoom());
    session.service();
    ASSERT_TRUE(session.inRoom());
  }

  void TearDown() override {
    net->Detach();
    itemNet->Detach();
    charNet->Detach();
    eng::SetClock(nullptr);
    ResetSeams();
  }

  // The own character, created in the 3 vs 3 room.
  GameCharacter* makeOwnCharacter() {
    chars->roomType = RoomTypes::RoomType::Team3v3;
    return manager->MakeMyGameCharacter();
  }

  // Frames of 0.1 s; the wall clock moves with them and the room is serviced.
  void seconds(double s) {
    const int n = static_cast<int>(s * 10 + 0.5);
    for (int i = 0; i < n; ++i) {
      clock->AdvanceSeconds(0.1);
      session.service();
      engine.Step(0.1);
    }
  }

  CrownUI& crowns() { return *root->crownUI; }
  Text_EndTime& endTime() { return *root->text_EndTime; }
  TeamBattleManager& teams() { return *root->teamBattleManager; }

  // The crowns of the room, by view id.
  std::vector<Crown*> roomCrowns() {
    std::vector<Crown*> out;
    for (rt::NetObject* o : session.objects())
      if (Crown* c = net->CrownOf(o->viewId())) out.push_back(c);
    return out;
  }

  GameCharacterManager* manager = nullptr;
};
