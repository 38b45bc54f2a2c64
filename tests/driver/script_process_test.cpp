// Scripted runs of the game binary as the player would start them: the sample script of the
// bottom bar against the local backend, and scripts that stop at a bad line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using gameproc::BackendProcess;
using gameproc::GameRun;
using gameproc::RunGame;
using scriptout::Has;

scriptout::Sections Sections(const std::string& out) { return scriptout::Split(out); }

TEST(ScriptedGame, TheBottomBarScriptPressesEachTabAndTheBackKey) {
  TempDir tmp;
  BackendProcess backend(tmp.str() + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  GameRun r = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + GRUMBLE_SOURCE_DIR +
                               "/docs/scripts/bottom-bar.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);
  ASSERT_EQ(s.size(), 20u);

  EXPECT_EQ(s[0].first, "menu");
  EXPECT_EQ(s[1].first, "press Main_Mail_RewardJewel/Button_OK") << "the attendance jewels of the first login";
  EXPECT_TRUE(Has(s[3].second, "account: logged in, user 1")) << "menu waits for the login";
  EXPECT_FALSE(Has(s[3].second, "page open:"));
  EXPECT_TRUE(Has(s[3].second, "panel open: Main_SetNickName \"Guest\"")) << "the first login asks for a name";
  EXPECT_EQ(s[4].first, "back") << "echoed without its comment";
  EXPECT_TRUE(Has(s[5].second, "  LastPlayGameMode: (none)\n"));
  EXPECT_TRUE(Has(s[6].second, "    BottomButton_1 [button]\n      Text \"Shop\"\n"));
  EXPECT_TRUE(Has(s[6].second, "    BottomButton_4 [button]\n      Text \"Settings\"\n"));

  // After the shop tab: its page shows, the other three do not.
  EXPECT_EQ(s[7].first, "press BottomButton_1");
  const std::string& shop = s[8].second;
  EXPECT_TRUE(Has(shop, "    Main_Shop_Panel\n"));
  for (const char* closed : {"Main_UpGrade_Panel", "Main_Settings_Out_Panel", "Main_Social"})
    EXPECT_TRUE(Has(shop, std::string("    ") + closed + " (inactive)\n")) << closed;
  EXPECT_TRUE(Has(shop, "    Main_SetNickName (inactive)\n")) << "the back key closed the nickname popup";
  EXPECT_TRUE(Has(shop, "      Text_Version \"1.1.0\"\n"));

  // Each other tab: one page open, its own.
  const std::pair<size_t, const char*> opened[] = {
      {10, "Main_UpGrade_Panel"}, {12, "Main_Social"}, {14, "Main_Settings_Out_Panel"}};
  for (auto [at, page] : opened) {
    ASSERT_EQ(s[at].first, "show");
    EXPECT_EQ(s[at].second.find("page open: "), s[at].second.rfind("page open: ")) << "one page at a time";
    EXPECT_TRUE(Has(s[at].second, std::string("  page open: ") + page + "\n")) << page;
  }

  // The back key closes the settings page: no page open, the bar still there.
  EXPECT_EQ(s[15].first, "back") << "echoed without its comment";
  const std::string& after = s[16].second;
  for (const char* closed : {"Main_Shop_Panel", "Main_UpGrade_Panel", "Main_Settings_Out_Panel", "Main_Social"})
    EXPECT_TRUE(Has(after, std::string("    ") + closed + " (inactive)\n")) << closed;
  EXPECT_TRUE(Has(after, "    Main_Bottom_Panel\n"));
  EXPECT_TRUE(Has(after, "    Main_Exit_Panel (inactive)\n")) << "the back key closed the page, not the game";

  // A press that stores: the game mode button and the stored key it wrote.
  EXPECT_TRUE(Has(s[18].second, "    FreeForAll (inactive)\n    TeamBattle\n      Text \"10 vs 10\"\n"));
  EXPECT_EQ(s[19].second, "  LastPlayGameMode = 1\n");
  EXPECT_TRUE(Has(r.out, "grumbleball: script done, 20 commands,"));

  // What the game stored is there for the next run too.
  std::ofstream(tmp.str() + "/again.txt") << "menu\nstored LastPlayGameMode\n";
  GameRun again = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + tmp.str() + "/again.txt'");
  EXPECT_EQ(again.exitCode(), 0) << again.out;
  EXPECT_TRUE(Has(again.out, "> stored LastPlayGameMode\n  LastPlayGameMode = 1\n")) << again.out;
}

// The main page's panels as a player meets them, against the local backend: the first login asks
// for a name, "Ann" is registered and shown on the settings page, music is switched off, the level
// label's stage list starts an offline match, and the rankings list Ann's row afterwards. A second
// start keeps the name and the switch and does not ask again.
TEST(ScriptedGame, TheMenuPanelsScriptRegistersANameAndPlaysAStage) {
  TempDir tmp;
  BackendProcess backend(tmp.str() + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  GameRun r = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + GRUMBLE_SOURCE_DIR +
                               "/docs/scripts/menu-panels.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);
  ASSERT_EQ(s.size(), 29u);
  auto at = [&](const std::string& command, size_t from = 0) {
    for (size_t i = from; i < s.size(); ++i)
      if (s[i].first == command) return i;
    return s.size();
  };

  const std::string& first = s[at("show")].second;
  EXPECT_TRUE(Has(first, "  panel open: Main_SetNickName \"Guest\"\n"));
  EXPECT_TRUE(Has(first, "  level bar: LV. 1 "));
  const std::string& named = s[at("settle") + 1].second;
  EXPECT_TRUE(Has(named, "  nickname: Ann\n"));
  EXPECT_FALSE(Has(named, "Main_SetNickName")) << "a registered name closes the popup";
  EXPECT_TRUE(Has(s[at("tree Main_Settings_Out_Panel")].second, "    InputField_SetNickName [field \"Ann\"]\n"));
  EXPECT_TRUE(
      Has(s[at("tree Button_BGM")].second, "    Button_Sound_On (inactive) [button]\n    Button_Sound_Off [button]\n"));
  const std::string& stages = s[at("tree Main_Stage_Panel")].second;
  EXPECT_TRUE(Has(stages, "        Cell 0\n          Button_Open_A [button]\n            Text \"1\"\n"));
  EXPECT_TRUE(Has(stages, "          Button_Close_B [button]\n            Text \"2\"\n"));
  const std::string& ranks = s.back().second;
  EXPECT_TRUE(Has(ranks, "  panel open: Main_Rank_Panel, top ranks\n")) << "the match ended back at the menu";
  EXPECT_TRUE(Has(ranks, "    own rank: 1 Ann ")) << "the match's score";
  EXPECT_TRUE(Has(ranks, "    rank 1: Ann ")) << "the backend's list carries the registered name";
  EXPECT_FALSE(Has(ranks, "    rank 2:")) << "one player, one row";

  // The next start: the name and the switch are kept, the popup is not offered again.
  std::ofstream(tmp.str() + "/again.txt") << "menu\nshow\npress BottomButton_4\ntree Button_BGM\n";
  GameRun again = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + tmp.str() + "/again.txt'");
  ASSERT_EQ(again.exitCode(), 0) << again.out;
  auto t = Sections(again.out);
  ASSERT_EQ(t.size(), 4u) << again.out;
  EXPECT_TRUE(Has(t[1].second, "  nickname: Ann\n")) << again.out;
  EXPECT_FALSE(Has(t[1].second, "Main_SetNickName")) << again.out;
  EXPECT_TRUE(Has(t[3].second, "    Button_Sound_On (inactive) [button]\n    Button_Sound_Off [button]\n"))
      << again.out;
}

// A script with a bad line: a line that does not read stops before anything runs (exit 2), a
// command that cannot be carried out stops the run there (exit 1); both name the file and line.
TEST(ScriptedGame, ABadLineStopsTheRunWithItsLineNumber) {
  TempDir tmp;
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(gameproc::ClosedPort());
  struct Case {
    const char* script;
    int exit;
    const char* error;
    bool ran;  // whether the first command ran
  };
  const Case cases[] = {
      {"menu\n# the tabs\npresss BottomButton_1\n", 2, "line 3: unknown command \"presss\"", false},
      {"menu\n\nwait 1 2\n", 2, "line 3: usage: wait SECONDS", false},
      {"menu\npress BottomButton_1\npress BottomButton_9\nshow\n", 1, "line 3: no widget \"BottomButton_9\"", true},
      {"menu\npress Main_Exit_Panel\n", 1, "line 2: cannot press \"Main_Exit_Panel\": not shown", true},
  };
  for (const Case& c : cases) {
    const std::string file = tmp.str() + "/bad.txt";
    std::ofstream(file) << c.script;
    GameRun r = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + file + "'");
    EXPECT_EQ(r.exitCode(), c.exit) << c.script << r.out;
    EXPECT_TRUE(Has(r.out, "grumbleball: script " + file + ", " + c.error)) << c.script << r.out;
    EXPECT_EQ(Has(r.out, "> menu\n"), c.ran) << c.script << r.out;
    EXPECT_FALSE(Has(r.out, "> show")) << "nothing after the bad line runs";
  }
  GameRun missing = RunGame(env, "--headless --script '" + tmp.str() + "/none.txt'");
  EXPECT_EQ(missing.exitCode(), 2);
  EXPECT_TRUE(Has(missing.out, "line 0: cannot read the script")) << missing.out;
  GameRun mixed = RunGame(env, "--headless --frames 10 --script '" + tmp.str() + "/bad.txt'");
  EXPECT_EQ(mixed.exitCode(), 2) << "a script runs alone";
}

// Low on storage the start-up stops at its panel; "menu" says so, and the panel's OK button quits.
TEST(ScriptedGame, TheLowDiskPanelStopsTheMenuAndItsButtonQuits) {
  TempDir tmp;
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB=49 GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(gameproc::ClosedPort());
  std::ofstream(tmp.str() + "/menu.txt") << "menu\n";
  GameRun menu = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + tmp.str() + "/menu.txt'");
  EXPECT_EQ(menu.exitCode(), 1) << menu.out;
  EXPECT_TRUE(Has(menu.out, "line 1: the start-up stopped: low-disk panel:")) << menu.out;

  std::ofstream(tmp.str() + "/ok.txt") << "wait 0.2\ntree CheckDiskSpace\npress CheckDiskSpace/Button_OK\n";
  GameRun ok = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + tmp.str() + "/ok.txt'");
  EXPECT_EQ(ok.exitCode(), 0) << ok.out;
  EXPECT_TRUE(Has(ok.out, "    Button_OK [button]\n      Text \"OK\"\n")) << ok.out;
  EXPECT_TRUE(Has(ok.out, "> press CheckDiskSpace/Button_OK\n  the game quit\n")) << ok.out;
}

}  // namespace
