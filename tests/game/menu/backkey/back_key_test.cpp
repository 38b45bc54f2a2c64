/*
 * Drives the back key's walk over a menu whose popups, pages and panels are opened by text tokens.
 * For each table case the frame is rebuilt, the tokens are put, and every press is checked twice:
 * by the step on which the walk ended and by the set of tokens whose state changed. Presses within
 * a case build on each other, so each one starts from what the last left open. The remaining tests
 * follow a close into the object's own Hide, a panel without a link, the game over behind the
 * lost-connection popup, and the device key read through engine frames.
 */
#include <gtest/gtest.h>

#include "MenuFrameFixture.h"
#include "engine/input/ScriptedInput.h"

namespace {

// One press: the step the walk ends on and what it switches (off, or on for the exit question).
struct Press {
  // Compared with LastStep(), which is where the walk stopped and not always where something
  // closed: the pause panel closes and the walk still goes on to stop at 48, 49 or 50.
  int step;
  std::set<std::string> switched;
};
// The order in open says nothing about the closing order: popup:40 is listed before popup:31 but
// closes after it.
struct Case {
  const char* what;
  std::vector<std::string> open;
  std::vector<Press> presses;
};

// Symmetric difference, so a token counts whether it went on or off. Before {popup:0, tab:shop}
// and after {tab:shop} give {popup:0}. The direction is lost, which is why opening and closing the
// exit question both read {"exit"}.
std::set<std::string> diff(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::set<std::string> out;
  for (const auto& x : a)
    if (!b.count(x)) out.insert(x);
  for (const auto& x : b)
    if (!a.count(x)) out.insert(x);
  return out;
}

// An empty switched set means that the press stopped at that step and changed nothing. Step 52,
// the exit question, is expected only where nothing open closes or stops the walk earlier.
const std::vector<Case> kCases = {
    {"the notice goes before the shop tab",
     {"popup:0", "tab:shop"},
     {{2, {"popup:0"}}, {25, {"tab:shop"}}, {52, {"exit"}}}},
    {"two chest-slot popups: the lower type first", {"popup:40", "popup:31"}, {{11, {"popup:31"}}, {11, {"popup:40"}}}},
    {"the chest result stops the walk whatever is open below it",
     {"popup:12", "popup:74", "tab:shop", "panel:gamePauseUI", "popup:11"},
     {{20, {}}, {20, {}}}},
    {"the shop's chest result is the same popup", {"popup:13", "popup:20"}, {{20, {}}}},
    {"popups above the chest result still close first", {"popup:12", "popup:0"}, {{2, {"popup:0"}}, {20, {}}}},
    {"nothing open: the exit question toggles", {}, {{52, {"exit"}}, {52, {"exit"}}, {52, {"exit"}}}},
    {"the pause panel closes and a hidden menu stops the walk",
     {"panel:gamePauseUI", "menu"},
     {{49, {"panel:gamePauseUI"}}, {49, {}}}},
    {"the pause panel closes and the stick stops the walk",
     {"panel:gamePauseUI", "joystick"},
     {{50, {"panel:gamePauseUI"}}, {50, {}}}},
    {"the result panel stops the walk after the pause panel closed",
     {"panel:gamePauseUI", "panel:result_Panel"},
     {{48, {"panel:gamePauseUI"}}}},
    {"the login-error popup is passed over", {"popup:14"}, {{52, {"exit"}}}},
    {"untested popups are passed over", {"popup:3", "popup:22", "popup:77", "popup:82"}, {{52, {"exit"}}}},
    {"every chest-slot popup closes at the slot step",
     {"popup:68", "popup:54", "popup:44", "popup:30"},
     {{11, {"popup:30"}}, {11, {"popup:44"}}, {11, {"popup:54"}}, {11, {"popup:68"}}, {52, {"exit"}}}},
    {"the offline reward goes before the rankings panel",
     {"panel:main_Rank_Panel", "panel:main_RewardGold_OffLine"},
     {{12, {"panel:main_RewardGold_OffLine"}}, {13, {"panel:main_Rank_Panel"}}}},
    {"the reward popup goes before the login reward",
     {"popup:17", "panel:main_RewardGold"},
     {{6, {"panel:main_RewardGold"}}, {7, {"popup:17"}}}},
    {"chest purchase popups in their own order", {"popup:52", "popup:26"}, {{16, {"popup:26"}}, {16, {"popup:52"}}}},
    {"the pages close in their own order",
     {"tab:social", "tab:upgrade", "tab:settings"},
     {{26, {"tab:settings"}}, {36, {"tab:upgrade"}}, {42, {"tab:social"}}}},
    {"spinner rank-up closes, parts rank-up is passed over",
     {"popup:21", "popup:78"},
     {{33, {"popup:21"}}, {52, {"exit"}}}},
    {"the result comments close before the friend history",
     {"popup:46", "panel:result_Comment_2_Panel", "panel:result_Comment_1_Panel"},
     {{44, {"panel:result_Comment_1_Panel"}}, {45, {"panel:result_Comment_2_Panel"}}, {46, {"popup:46"}}}},
    {"the cross-promotion popup is found once", {"crosspromo", "popup:0"}, {{1, {"crosspromo"}}, {2, {"popup:0"}}}},
};

TEST_F(MenuFrameTest, BackKeyWalkTable) {
  // Every token that could switch is watched, not just those a case opens, so a press that also
  // touches something unrelated fails the comparison.
  std::vector<std::string> all = {"exit", "joystick", "menu", "tab:shop", "tab:upgrade", "tab:settings", "tab:social"};
  for (int t = 0; t < UIPopUpManager::kTypeCount; ++t) all.push_back("popup:" + std::to_string(t));
  for (int p = 0; p < static_cast<int>(MenuPanel::Count); ++p)
    all.push_back(std::string("panel:") + MenuPanelName(static_cast<MenuPanel>(p)));

  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Some cases end with objects still open, such as popup:74 under the chest result, and these
    // would change the walk of the next case.
    Rebuild();
    for (const auto& token : c.open) put(token);
    std::vector<std::string> tokens = all;
    if (crossPromo) tokens.push_back("crosspromo");
    for (size_t i = 0; i < c.presses.size(); ++i) {
      // Taken anew for each press, so the expected set holds that press's change alone and not the
      // sum since the case began.
      auto before = on(tokens);
      backKey->CheckBackButton();
      EXPECT_EQ(backKey->LastStep(), c.presses[i].step) << "press " << i + 1 << ": " << backKey->LastAction();
      EXPECT_EQ(diff(before, on(tokens)), c.presses[i].switched) << "press " << i + 1;
    }
  }
}

TEST_F(MenuFrameTest, PopupsAndPanelsCloseThroughTheirOwnHide) {
  put("popup:30");
  put("panel:main_SetNickName");
  put("panel:gamePauseUI");
  backKey->CheckBackButton();
  // The counter rises only if the walk called the popup's Hide; switching its object off directly
  // would leave it at 0. The three presses take the three open things one at a time: slot popup,
  // nickname panel, pause panel.
  EXPECT_EQ(
      static_cast<CountingPopUp*>(popups->Cached(UIPopUpManager::PopUpType::Main_Shop_ChestBox_BType1004_1))->hides, 1);
  backKey->CheckBackButton();
  EXPECT_EQ(panelHides[MenuPanel::SetNickName], 1);
  backKey->CheckBackButton();
  EXPECT_EQ(panelHides[MenuPanel::GamePause], 1);
  // A page closes through its own Hide.
  put("tab:shop");
  // Drops whatever opening the tab logged, so the exact comparison below sees only the key press.
  pageLog.clear();
  backKey->CheckBackButton();
  EXPECT_EQ(pageLog, (std::vector<std::string>{"shop.Hide"}));
}

TEST_F(MenuFrameTest, APanelWhoseScreenIsNotThereIsPassedOver) {
  // The panel object stays active and only the link to it is removed. The walk then finds nothing
  // to close and falls through to the exit question.
  Seam<MenuLinks>().panel[static_cast<size_t>(MenuPanel::GamePause)] = nullptr;
  put("panel:gamePauseUI");
  backKey->CheckBackButton();
  EXPECT_EQ(backKey->LastStep(), 52);
  EXPECT_TRUE(panels[MenuPanel::GamePause]->activeSelf());
}

TEST_F(MenuFrameTest, TheLostConnectionPopupClosedByTheKeyForcesTheGameOverOnlyWhileAMatchRuns) {
  // Must be registered before the first put of popup:11, so that the popup is built with its real
  // class, whose closing can force the game over.
  realPopUps["Main_ServerError_Kill"] = [](eng::GameObject* g) { g->AddComponent<Main_ServerError_Kill>(); };
  int gameOvers = 0;
  bool running = true;
  Seam<MenuLinks>().forceGameOver = [&] { ++gameOvers; };
  Seam<MenuLinks>().matchRunning = [&] { return running; };
  // The frame is not rebuilt between the two passes; the popup is put again and the counter set
  // back to 0. Both passes close at step 43, and only the match state changes the count.
  for (bool inMatch : {true, false}) {
    SCOPED_TRACE(inMatch ? "in a match" : "at the menu");
    running = inMatch;
    gameOvers = 0;
    put("popup:11");
    // Showing it brings the menu back over the battle and hides the menu's own pages.
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(main->BackPanel->activeSelf());
    backKey->CheckBackButton();
    EXPECT_EQ(backKey->LastStep(), 43);
    EXPECT_FALSE(object("popup:11")->activeSelf());
    EXPECT_EQ(gameOvers, inMatch ? 1 : 0);
  }
}

TEST_F(MenuFrameTest, OnePressOfTheDeviceKeyRunsTheWalkOnce) {
  eng::Input::Scripted().PressBack();
  engine->Step(1.0 / 60);
  EXPECT_TRUE(object("exit")->activeSelf());
  engine->Step(1.0 / 60);
  // The exit question toggles, so a press counted again on the second frame would have closed it.
  EXPECT_TRUE(object("exit")->activeSelf());
  // Held down for several frames it still counts once.
  eng::Input::Scripted().HoldKey(eng::KeyCode::Escape);
  for (int i = 0; i < 5; ++i) engine->Step(1.0 / 60);
  eng::Input::Scripted().ReleaseKey(eng::KeyCode::Escape);
  engine->Step(1.0 / 60);
  EXPECT_FALSE(object("exit")->activeSelf());
}

}  // namespace
