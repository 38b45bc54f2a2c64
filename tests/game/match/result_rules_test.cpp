// Game over once per match with its clean-up order, the last-one-standing check, and the result
// panel's formulas (flight gaps, box gold, the coins of a match).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/compose/MatchSetup.h"
#include "game/match/GameStartManager.h"
#include "game/match/MatchLinks.h"
#include "support/Seams.h"

namespace {

using State = GameTimelineManager::State;

TEST(ResultFormulas, FlightsLeaveATenthApartOrAllWithinTwoSeconds) {
  struct Case {
    int honey;
    double gap;
  };
  for (Case c : {Case{1, 0.1}, Case{10, 0.1}, Case{11, 2.0 / 11}, Case{20, 0.1}, Case{40, 0.05}})
    EXPECT_DOUBLE_EQ(Result_Panel::FlightGap(c.honey), c.gap) << c.honey;
}

TEST(ResultFormulas, BoxGoldDrawsAMultiplierPerBox) {
  eng::Rng rng(11);
  EXPECT_EQ(Result_Panel::BoxGold(3, 0, 1.1, 10, 21, rng), 0.0);  // no counted levels, no gold

  const double ratio = 1.100000023841858;  // "1.1" read as a single
  eng::Rng a(42), replay(42);
  double want = 0;
  for (int i = 0; i < 4; ++i) want += 8.0 / ratio * replay.Range(10, 21);
  EXPECT_DOUBLE_EQ(Result_Panel::BoxGold(4, 8, ratio, 10, 21, a), want);
}

TEST(ResultFormulas, TheMatchAddsItsGainToTheCoinsStoredNow) {
  // 1000 at the start, 1200 at the end, and a reward of 500 that arrived meanwhile: 1700 stay.
  EXPECT_DOUBLE_EQ(Result_Panel::CoinsAfterMatch(1500, 1000, 1200), 1700);
  EXPECT_DOUBLE_EQ(Result_Panel::CoinsAfterMatch(1000, 1000, 1000), 1000);
}

// A battle root with the match installed, without a menu: the result panel is a bare one and
// every link records what it is asked for.
class GameOverRules : public ::testing::Test {
 protected:
  eng::Engine engine;
  GamePlay* root = nullptr;
  GameClearManager* clear = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    ResetSeams();
    MatchLinks& links = Seam<MatchLinks>();
    links.logEvent = [this](const std::string& e) { calls.push_back("event " + e); };
    links.showChestResult = [this] { calls.push_back("link: chest result"); };
    links.showRatingPrompt = [this] { calls.push_back("link: rating prompt"); };
    links.showLastSurvivorPanel = [this] { calls.push_back("last survivor panel"); };
    links.saveFriendHistory = [this] { calls.push_back("link: friend history"); };
    links.isInternetReachable = [] { return false; };
    links.report = [](ZarqErrorManager::ErrorTitle, const std::string&, const std::vector<std::string>*) {};
    root = BuildBattleRoot();
    ASSERT_TRUE(InstallMatch(*root));
    clear = root->gameClearManager.get();
    clear->onStep = [this](const std::string& s) { calls.push_back(s); };
    root->gameStartManager->CurrentGameStartType = GameStartManager::GameStartType::Offline;
    root->gameTimelineManager->SetState(State::GamePlay);
  }
  void TearDown() override { ResetSeams(); }

  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 8 + 0.5); ++i) engine.Step(0.125);
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c == what;
    return n;
  }
};

TEST_F(GameOverRules, OnlyTheFirstRequestCountsAndTheCleanUpRunsInOrderAfterItsDelay) {
  clear->GameOver();        // the own spinner died: 3 s
  clear->GameOver_Force();  // a forced end right after changes nothing
  EXPECT_EQ(root->gameTimelineManager->CurrentState(), State::GameClear_GameOver);
  EXPECT_EQ(count("event GameOver"), 1);
  seconds(2.75);
  EXPECT_EQ(count("disconnect"), 0);
  seconds(0.5);
  const std::vector<std::string> order = {"stop ground items", "disconnect", "save friend history", "rating prompt",
                                          "result panel"};
  std::vector<std::string> seen;
  for (const auto& c : calls)
    for (const auto& o : order)
      if (c == o) seen.push_back(c);
  EXPECT_EQ(seen, order);
  seconds(5);
  EXPECT_EQ(count("disconnect"), 1);

  // Collected chests open the chest screen instead of the rating prompt and the panel.
  clear->Reset();
  calls.clear();
  root->gameScoreManager->ChestBoxList = {1001};
  clear->GameOver_Force();
  seconds(0.25);
  EXPECT_EQ(count("link: chest result"), 1);
  EXPECT_EQ(count("link: rating prompt"), 0);
  EXPECT_EQ(count("result panel"), 0);
}

TEST_F(GameOverRules, TheMatchResetCancelsAPendingCleanUp) {
  const int before = eng::Timer::ActiveCount();
  clear->GameOver();
  EXPECT_EQ(eng::Timer::ActiveCount(), before + 1);
  clear->Reset();
  EXPECT_EQ(eng::Timer::ActiveCount(), before);
  seconds(4);
  EXPECT_EQ(count("disconnect"), 0);
  EXPECT_FALSE(clear->onlyOneGameOver);
}

TEST_F(GameOverRules, LastOneStandingEndsAnOfflineMatchAtOnceAndShowsThePanelOnline) {
  clear->CheckOnePlayer(2);
  EXPECT_FALSE(clear->isCheckOnePlayer);
  clear->CheckOnePlayer(1);
  seconds(0.25);
  EXPECT_EQ(count("disconnect"), 1);
  EXPECT_EQ(count("last survivor panel"), 0);

  clear->Reset();
  calls.clear();
  root->gameTimelineManager->SetState(State::GamePlay);
  root->gameStartManager->CurrentGameStartType = GameStartManager::GameStartType::Online;
  clear->CheckOnePlayer(1);
  clear->CheckOnePlayer(1);  // once per match
  seconds(1);
  EXPECT_EQ(count("last survivor panel"), 1);
  EXPECT_FALSE(clear->onlyOneGameOver);
  EXPECT_EQ(count("disconnect"), 0);
}

}  // namespace
