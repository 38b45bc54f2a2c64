// The match runs' chest-screen player in the running game: after a game over with chests it opens
// them through the input layer, writes what the screen shows and presses OK; the result panel's
// main button then leads back to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "driver/ChestScreenRun.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/chests/Result_Chest.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "support/Seams.h"

namespace {

using startup_test::StartupRun;

// Searching backwards from position 0 can match only at the very start, so a line that merely
// contains the prefix further in adds 0.
int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
  return n;
}

class ChestScreenRunTest : public StartupRun {
 protected:
  void TearDown() override {
    ResetSeams();
    StartupRun::TearDown();
  }
};

TEST_F(ChestScreenRunTest, GameOverWithChestsIsPlayedThroughTheScreenTheResultPanelAndBackToTheMenu) {
  // The settings object is shared, so the forced value is held only through the boot and its eight
  // frames, then cleared before the match is set up.
  eng::Settings::instance().set("reachability.force", "offline");
  Boot();
  Frames(8);
  eng::Settings::instance().set("reachability.force", "");
  Main* main = Main::Instance();
  GamePlay* battle = GamePlay::Instance();
  LocalDataManager* store = GameStart::Instance()->localDataManager.get();
  ASSERT_TRUE(main && main->Started() && battle);
  store->SetCoin(1000);
  // The running gold includes the coins held at the start: 1025 - 1000 gives the 25 that the log
  // line and the final balance are checked for.
  battle->gameScoreManager->currentGold = 1025.0;
  main->result_Panel->coinsAtMatchStart = 1000;
  battle->gameScoreManager->ChestBoxList = {1000, 1102};
  battle->gameClearManager->GameOver_Force();

  std::vector<std::string> lines;
  // The callback holds a reference to the list, so the list is declared first and outlives the
  // runner.
  ChestScreenRun run([&](const std::string& l) { lines.push_back(l); });
  int frames = 0;
  // One step is taken before each frame. The cap of 3600 frames ends a run that never settles, and
  // the assertion below then fails because the state is not Closed.
  while (run.Step() != ChestScreenRun::State::Closed && run.state() != ChestScreenRun::State::Failed &&
         frames < 60 * 60) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(run.state(), ChestScreenRun::State::Closed) << run.failure();
  // The cast gives null for a missing popup or one of another type, and the assertion stops the
  // test before the pointer is used.
  auto* screen = dynamic_cast<Result_Chest*>(main->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Result_Chest));
  ASSERT_NE(screen, nullptr);
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  if (std::getenv("GRUMBLE_TEST_SHOW")) std::cerr << all;
  ASSERT_EQ(Count(lines, "online: credited coins "), 1) << all;
  // The expected counts come from the screen's own lists, so they hold however many items the
  // chests gave.
  EXPECT_EQ(Count(lines, "online: chest "), static_cast<int>(screen->PlacedChestIds().size())) << all;
  EXPECT_EQ(Count(lines, "online: opened "), static_cast<int>(screen->openItemList.size())) << all;
  EXPECT_EQ(Count(lines, "online: present box "), 1) << all;
  // The newline pins the end of the line, so a longer box name starting with Chest_0 would not
  // match.
  EXPECT_NE(all.find("online: chest 1000 box ChestBox/Chest_0\n"), std::string::npos) << all;
  EXPECT_NE(all.find("match gold 25.00"), std::string::npos) << all;
  // The screen covers the battle overlay and the menu's pages, and the back key leaves it up.
  EXPECT_NE(all.find("online: screen over battle overlay hidden, menu page hidden, tab bar hidden, result panel "
                     "hidden\n"),
            std::string::npos)
      << all;
  EXPECT_EQ(Count(lines, "online: back key kept the screen"), 1) << all;
  const double chestCoins = screen->CoinsCredited();

  // OK was pressed through the input layer: the rating prompt's turn and the result panel.
  Frames(3);
  EXPECT_FALSE(screen->IsOpen());
  Result_Panel* panel = main->result_Panel.get();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  // The balance is compared only once counting is done, with at most 1800 frames to get there.
  for (int i = 0; i < 60 * 30 && !panel->CountingDone(); ++i) Frames(1);
  ASSERT_TRUE(panel->CountingDone());
  // With 300 chest coins and 50 box gold, for example, the store must hold 1000 + 300 + 25 + 50 =
  // 1375.
  EXPECT_NEAR(store->GetCoin(), 1000 + chestCoins + 25 + panel->lastBoxGold, 0.001);
  eng::Input::Scripted().Tap(panel->Button_Main_Center.get());
  // Only the main panel is waited for, up to 600 frames; the bottom panel must be active by that
  // same frame.
  for (int i = 0; i < 60 * 10 && !main->Main_Panel->gameObject()->activeInHierarchy(); ++i) Frames(1);
  EXPECT_TRUE(main->Main_Panel->gameObject()->activeInHierarchy());
  EXPECT_TRUE(main->main_Bottom_Panel->gameObject()->activeInHierarchy());
}

}  // namespace
