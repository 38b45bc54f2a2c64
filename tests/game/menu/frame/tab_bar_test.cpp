/*
 * Presses the bottom tabs one after another and compares the full call log, so a missing, extra or
 * misplaced call fails. The log is cleared before each press, while the open page carries over
 * from case to case.
 */
#include <gtest/gtest.h>

#include "game/menu/backkey/MenuFrameFixture.h"

namespace {

TEST_F(MenuFrameTest, EachTabBanksTheIdleGoldThenCallsThePagesInTheirOrder) {
  struct Case {
    int tab;
    const char* shown;
  };
  // The last case presses the open tab again: its Show and the other three Hides run again.
  const Case cases[] = {{1, "shop"}, {2, "upgrade"}, {3, "social"}, {4, "settings"}, {4, "settings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    pageLog.clear();
    switch (c.tab) {
      case 1: bar->Click_BottomButton_1(); break;
      case 2: bar->Click_BottomButton_2(); break;
      case 3: bar->Click_BottomButton_3(); break;
      default: bar->Click_BottomButton_4(); break;
    }
    std::vector<std::string> expected = {"SaveLocalCoin"};
    // The pages are called in this fixed order, not in button order: tab 3 gives shop.Hide,
    // upgrade.Hide, settings.Hide, social.Show.
    for (const char* p : {"shop", "upgrade", "settings", "social"})
      expected.push_back(std::string(p) + (std::string(p) == c.shown ? ".Show" : ".Hide"));
    EXPECT_EQ(pageLog, expected);
    EXPECT_EQ(on({"tab:shop", "tab:upgrade", "tab:settings", "tab:social"}),
              (std::set<std::string>{std::string("tab:") + c.shown}));
  }
}

}  // namespace
