// Whole offline matches in the running game (start-up to the menu, then the match), with a fixed
// seed and the autopilot: the bot fill, game over once with its clean-up in order, the result
// panel's stored values, the return to the menu, and a second match that starts clean. The engine
// runs frames of 0.05 s (the physics keeps its 0.02 s steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/StartupTrace.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/compose/MatchSetup.h"
#include "game/match/GameStartManager.h"
#include "game/match/MasterClientManager.h"
#include "game/match/MatchLinks.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/Main.h"
#include "realtime/RoomClient.h"
#include "support/Seams.h"

namespace {

constexpr double kFrame = 0.05;

struct Step {
  double at;
  std::string what;
};

class OfflineMatchTest : public ::testing::Test {
 protected:
  startup_test::TempStorage temp;
  eng::Engine engine;
  std::vector<Step> cleanUp;
  std::vector<std::string> said;
  struct Counters {
    double gold = 0;
    int ladder = 0, kills = 0, stars = 0;
  } atResult;

  void SetUp() override {
    ResetSeams();
    StartupTrace::Clear();
    GameScenes::Boot(engine);
    for (int i = 0; i < 60 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
    ASSERT_TRUE(InstallMatch());
    // Set once the scenes are built (their builders set links of their own).
    MatchLinks& links = Seam<MatchLinks>();
    links.isInternetReachable = [] { return false; };
    links.showRatingPrompt = [this] { said.push_back("rating prompt"); };
    links.commitResultCategories = [this] { said.push_back("commit Goods and UserExp"); };
    root()->gameClearManager->onStep = [this](const std::string& s) {
      cleanUp.push_back({eng::Time::time(), s});
      // The counters as the result panel read them (it has just been shown).
      if (s == "result panel") {
        GameScoreManager& score = *root()->gameScoreManager;
        atResult = {score.currentGold.value(), score.LadderScore, score.currentKillCount, score.currentStarPoint};
      }
    };
  }
  void TearDown() override { ResetSeams(); }

  static GamePlay* root() { return GamePlay::Instance(); }
  static LocalDataManager& store() { return *GameStart::Instance()->localDataManager; }
  static Result_Panel& panel() { return *Main::Instance()->result_Panel; }

  // Runs frames until the condition holds or the game time passes the limit.
  template <class F>
  bool until(F done, double seconds) {
    const double end = eng::Time::time() + seconds;
    while (!done()) {
      if (eng::Time::time() > end) return false;
      engine.Step(kFrame);
    }
    return true;
  }
  double stepAt(const std::string& what) const {
    for (const Step& s : cleanUp)
      if (s.what.rfind(what, 0) == 0) return s.at;
    return -1;
  }
  int stepCount(const std::string& what) const {
    return static_cast<int>(
        std::count_if(cleanUp.begin(), cleanUp.end(), [&](const Step& s) { return s.what.rfind(what, 0) == 0; }));
  }
  static int refreshes() {
    int n = 0;
    for (const auto& e : StartupTrace::Entries()) n += e.step.rfind("Main.ForceOnEnable 1/", 0) == 0;
    return n;
  }
  static int activeChildren(const eng::Ref<eng::GameObject>& container) {
    int n = 0;
    if (container)
      for (const auto& c : container->children()) n += c->activeSelf();
    return n;
  }
  // Nothing of a match is left: no character, no ground item out, no upkeep, no pending game over.
  void expectNothingLeft() {
    GamePlay& r = *root();
    EXPECT_EQ(r.CharacterPos->children().size(), 0u);
    EXPECT_EQ(r.AIPlayerPos->children().size(), 0u);
    EXPECT_EQ(r.OtherPlayerPos->children().size(), 0u);
    EXPECT_EQ(activeChildren(r.groundItemManager->StarPointPos), 0);
    for (const auto& jewels : r.groundItemManager->JewelPos) EXPECT_EQ(activeChildren(jewels), 0);
    EXPECT_FALSE(r.masterClientManager->CheckObjectsTimer.Active());
    EXPECT_FALSE(r.masterClientManager->CheckChestBoxTimer.Active());
    EXPECT_EQ(eng::RunningRoutineCount(r.masterClientManager.get()), 0);
    EXPECT_EQ(eng::RunningRoutineCount(r.groundItemManager.get()), 0);
    EXPECT_FALSE(r.gameClearManager->GameOverTimer.Active());
    EXPECT_FALSE(r.gameClearManager->onlyOneGameOver);
    EXPECT_FALSE(r.zarq_NetworkManager->Room().inRoom());
    EXPECT_TRUE(r.zarq_NetworkManager->Room().objects().empty());
  }
};

TEST_F(OfflineMatchTest, AMatchRunsToItsEndReturnsToTheMenuAndTheNextOneStartsClean) {
  const int killsBefore = store().GetKillCount();
  const double coinsBefore = store().GetCoin();

  OfflineMatchOptions o;
  o.seed = 20240615;
  o.playSeconds = 20;
  o.returnToMenu = false;
  o.print = [](const std::string&) {};
  OfflineMatch* run = OfflineMatch::Begin(o);
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Ending || run->Finished(); }, 120));
  ASSERT_FALSE(run->Finished()) << run->result.lines.back();

  // A second request in the same match changes nothing.
  root()->gameClearManager->GameOver_Force();
  ASSERT_TRUE(until([&] { return run->Finished(); }, 60)) << run->result.lines.back();
  const OfflineMatchResult& res = run->result;
  ASSERT_TRUE(res.ended);

  // The bot fill: 10 heads with the own spinner, so 9 bots, one every 0.5 s, 25 items each, with
  // offline names; later upkeep ticks replace the bots that died.
  ASSERT_GE(res.botsCreated, 9);
  ASSERT_EQ(res.botTimes.size(), static_cast<size_t>(res.botsCreated));
  for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(res.botTimes[i] - res.botTimes[i - 1], 0.5, kFrame + 1e-6);
  for (size_t n : res.botDataSizes) EXPECT_EQ(n, 25u);
  for (size_t i = 0; i < res.botNames.size(); ++i) EXPECT_EQ(res.botNames[i], "AI_" + std::to_string(i));

  // Game over once; the clean-up 3 s later, in order.
  EXPECT_EQ(stepCount("GameOver"), 1);
  EXPECT_NEAR(stepAt("destroy networked objects") - stepAt("GameOver"), 3.0, kFrame + 1e-6);
  const std::vector<std::string> order = {"destroy networked objects", "stop ground items", "disconnect",
                                          "save friend history",       "rating prompt",     "result panel"};
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LE(stepAt(order[i - 1]), stepAt(order[i])) << order[i];
  for (const auto& s : order) EXPECT_GE(stepAt(s), 0) << s;
  EXPECT_EQ(said, std::vector<std::string>{"rating prompt"});

  // The result panel stored the match.
  EXPECT_TRUE(panel().gameObject()->activeSelf());
  EXPECT_TRUE(panel().CountingDone());
  EXPECT_EQ(store().GetData("LadderScore"), std::to_string(atResult.ladder));
  EXPECT_EQ(res.ladderScore, store().GetLadderScore());
  EXPECT_EQ(store().GetKillCount(), killsBefore + atResult.kills);
  EXPECT_DOUBLE_EQ(store().GetCoin(), coinsBefore + (atResult.gold - coinsBefore) + panel().lastBoxGold);
  EXPECT_EQ(res.score, atResult.stars);

  // Back to the menu, refreshed, nothing left of the match.
  const int refreshed = refreshes();
  panel().Click_Main();
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_TRUE(Main::Instance()->Main_UI->activeSelf());
  EXPECT_FALSE(panel().gameObject()->activeSelf());
  EXPECT_EQ(refreshes(), refreshed + 1);
  EXPECT_EQ(said.back(), "commit Goods and UserExp");
  expectNothingLeft();

  // The second match: fresh objects, the bot names count on.
  cleanUp.clear();
  OfflineMatchOptions second = o;
  second.seed = 5;
  OfflineMatch* again = OfflineMatch::Begin(second);
  ASSERT_TRUE(until([&] { return again->result.botsCreated >= 9 || again->Finished(); }, 30));
  EXPECT_EQ(again->result.botNames.front(), "AI_" + std::to_string(res.botsCreated));
  ASSERT_EQ(root()->CharacterPos->children().size(), 1u);
  EXPECT_EQ(stepCount("GameOver"), 0);
  // The camera rig follows the new own spinner, with the battle camera under it.
  ASSERT_TRUE(root()->cameraFollow);
  EXPECT_EQ(root()->cameraFollow->target.get(), root()->CharacterPos->children().front().get());
  EXPECT_EQ(root()->gameStartManager->Camera_1->transform().parent(), &root()->cameraFollow->transform());
  EXPECT_TRUE(root()->gameStartManager->Camera_1->activeSelf());
  root()->gameClearManager->GameOver_Force();
  ASSERT_TRUE(until([&] { return again->Finished(); }, 30));
  EXPECT_TRUE(again->result.ended);
  EXPECT_NEAR(stepAt("destroy networked objects") - stepAt("GameOver"), 0.0, kFrame + 1e-6);
  panel().Click_Main_NoAds();
  engine.Step(kFrame);
  engine.Step(kFrame);
  expectNothingLeft();
}

// The benchmark's held item count: at every game second of a crowded match at least that many
// items lie on the ground, all inside the arena, though the spinners keep taking them and dropped
// stars sink after their time.
TEST_F(OfflineMatchTest, HeldGroundItemsStayAtTheirCountThroughTheMatch) {
  OfflineMatchOptions o;
  o.seed = 3;
  o.headCount = 20;
  o.invulnerable = true;
  o.groundItems = 150;
  o.playSeconds = 15;
  o.returnToMenu = false;
  std::vector<int> counts;
  float farthest = 0;
  o.print = [&](const std::string& line) {
    if (line.rfind("t=", 0) != 0) return;
    counts.push_back(OfflineMatch::ItemsOnTheGround());
    for (const auto& star : root()->groundItemManager->StarPointPos->children()) {
      const eng::Vector3 p = star->transform().position();
      if (star->activeSelf()) farthest = std::max({farthest, std::abs(p.x), std::abs(p.z)});
    }
  };
  OfflineMatch* run = OfflineMatch::Begin(o);
  ASSERT_TRUE(until([&] { return run->phase == OfflineMatch::Phase::Ending || run->Finished(); }, 120));
  ASSERT_GE(counts.size(), 14u);
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_GE(counts[i], 150) << "second " << i + 1;
  EXPECT_GT(farthest, 10.0f);
  EXPECT_LT(farthest, 30.0f);
}

TEST_F(OfflineMatchTest, ResultPanelCountsHoneyIntoBoxesAndPaysTheirGold) {
  // Box size 5 (the built-in "ResultCoinBox"), 3 honey left from before, 8 star points.
  store().SetHoney(3);
  store().SetCoin(1500);  // 500 arrived while the match ran
  GameScoreManager& score = *root()->gameScoreManager;
  score.currentStarPoint = 8;
  score.currentGold = 1200.0;
  panel().coinsAtMatchStart = 1000;

  std::vector<std::string> counter;
  panel().Show();
  EXPECT_EQ(store().GetHoney(), 1);  // stored at once: (3 + 8) mod 5
  EXPECT_EQ(panel().openItemCount, 2);
  EXPECT_EQ(panel().Text_Gold->text(), "1500");
  EXPECT_DOUBLE_EQ(store().GetCoin(), 1700);
  counter.push_back(panel().boxHoneyCount->text());
  ASSERT_TRUE(until(
      [&] {
        if (panel().boxHoneyCount->text() != counter.back()) counter.push_back(panel().boxHoneyCount->text());
        return panel().CountingDone();
      },
      10));
  EXPECT_EQ(counter, (std::vector<std::string>{"3", "4", "0", "1", "2", "3", "4", "0", "1"}));
  EXPECT_EQ(panel().honeyFlights, 8);
  EXPECT_GT(panel().lastBoxGold, 0);
  EXPECT_DOUBLE_EQ(store().GetCoin(), 1700 + panel().lastBoxGold);
  EXPECT_EQ(store().GetBestScore(), std::max(8, store().GetBestScore()));
  EXPECT_EQ(panel().text_Score->text(), "8");
}

}  // namespace
