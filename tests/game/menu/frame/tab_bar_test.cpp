#include <gtest/gtest.h>

#include "game/menu/backkey/MenuFrameFixture.h"

namespace {

TEST_F(MenuFrameTest, EachTabBanksTheIdleGoldThenCallsThePagesInTheirOrder) {
  struct Case {
    void (Main_Bottom_Panel::*click)();
    const char* shown;
  };
  const Case cases[] = {{&Main_Bottom_Panel::Click_BottomButton_1, "shop"},
                        {&Main_Bottom_Panel::Click_BottomButton_2, "upgrade"},
                        {&Main_Bottom_Panel::Click_BottomButton_3, "social"},
                        {&Main_Bottom_Panel::Click_BottomButton_4, "settings"},
                        // The open tab again: its Show and the other three Hides run again.
                        {&Main_Bottom_Panel::Click_BottomButton_4, "settings"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    pageLog.clear();
    (bar->*c.click)();
    std::vector<std::string> expected = {"SaveLocalCoin"};
    for (const char* p : {"shop", "upgrade", "settings", "social"})
      expected.push_back(std::string(p) + (std::string(p) == c.shown ? ".Show" : ".Hide"));
    EXPECT_EQ(pageLog, expected);
    EXPECT_EQ(on({"tab:shop", "tab:upgrade", "tab:settings", "tab:social"}),
              (std::set<std::string>{std::string("tab:") + c.shown}));
  }
}

}  // namespace
