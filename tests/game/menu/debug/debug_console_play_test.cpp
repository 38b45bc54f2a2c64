// The debug console as a player with console logging on reaches it: the menu's debug button opens
// the console's entries, and the store and ad entries buy a jewel pack through the store (granted
// by the local backend), show a rewarded video that pays its gold, and count interstitial
// opportunities until one shows. With logging off the console is not offered.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using scriptout::Has;
using scriptout::Of;

double Stored(const std::string& section, const std::string& key) {
  const size_t at = section.find(key + " = ");
  return at == std::string::npos ? -1 : std::atof(section.c_str() + at + key.size() + 3);
}

// Lines of the game's event log holding every one of the texts.
int Events(const std::string& file, std::initializer_list<const char*> texts) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    bool all = true;
    for (const char* t : texts) all = all && line.find(t) != std::string::npos;
    n += all;
  }
  return n;
}

// "Interstitial" is drawn from 2 to 4: four opportunities show at least one, once the scheduler has
// loaded an interstitial (its first check after the balance set is in).
constexpr const char* kScript = R"(menu
back
press Button_DebugConsole
tree DebugConsole
press BottomButton_1
settle
stored Jewel Coin
press Test_Inapp_002
settle
stored Jewel
press ShowRewardVideo
wait 0.2
settle
stored Coin
wait 11
press ShowInterstitial
press ShowInterstitial
press ShowInterstitial
press ShowInterstitial
press ShowchartBoost
press DebugConsole/Button_Close
tree DebugConsoleView
)";

TEST(DebugConsolePlay, TheStoreAndAdEntriesBuyShowAndCountThroughTheGamesManagers) {
  TempDir tmp;
  const std::string db = tmp.str() + "/backend.db", script = tmp.str() + "/console.txt";
  std::ofstream(script) << kScript;
  gameproc::BackendProcess backend(db);
  ASSERT_GT(backend.port(), 0);
  const std::string env =
      "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_LOG_ENABLED=true GRUMBLE_BACKEND_HOST=127.0.0.1 "
      "GRUMBLE_BACKEND_PORT=" +
      std::to_string(backend.port());
  gameproc::GameRun r = gameproc::RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + script + "'");
  SCOPED_TRACE(r.out.size() > 20000 ? r.out.substr(r.out.size() - 20000) : r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = scriptout::Split(r.out, true);

  // Every entry of the console is a button of the panel, in the console's order.
  const std::string panel = Of(s, "tree DebugConsole");
  size_t at = 0;
  for (const char* entry : {"Test_Inapp_001", "Test_Inapp_002", "Test_Inapp_003", "Test_Inapp_004", "Test_Inapp_005",
                            "Test_Inapp_006", "ShowRewardVideo", "ShowInterstitial", "ShowchartBoost"}) {
    const size_t found = panel.find(std::string(entry) + " [button]", at);
    EXPECT_NE(found, std::string::npos) << entry;
    if (found != std::string::npos) at = found;
  }

  // Pack 2 through the store: its 550 jewels, granted once by the backend.
  const std::string before = Of(s, "stored Jewel Coin");
  EXPECT_EQ(Stored(Of(s, "stored Jewel"), "Jewel") - Stored(before, "Jewel"), 550);
  EXPECT_EQ(backenddb::Count(db, "SELECT count(*) FROM purchases WHERE product_id = 'item_002'"), 1);
  // The rewarded video, watched, pays the video gold as the block's own video does.
  EXPECT_NEAR(Stored(Of(s, "stored Coin"), "Coin") - Stored(before, "Coin"), 727.2727, 1e-3);
  EXPECT_EQ(backenddb::Count(db, "SELECT count FROM counters WHERE kind = 'Video'"), 3);  // 4 in the batch, 1 used
  const std::string events = tmp.str() + "/game/events.jsonl";
  EXPECT_EQ(Events(events, {"\"ad_show\"", "\"rewarded\"", "\"watched\""}), 1);
  EXPECT_GE(Events(events, {"\"ad_show\"", "\"interstitial\""}), 1);
  EXPECT_LE(Events(events, {"\"ad_show\"", "\"interstitial\""}), 2);
  // Closed, the panel leaves its button.
  EXPECT_EQ(
      Of(s, "tree DebugConsoleView"),
      "  DebugConsoleView\n    Button_DebugConsole [button]\n      Text \"Debug\"\n    DebugConsole (inactive)\n");

  // Logging off: no button, so nothing of the console is reachable.
  std::ofstream(script) << "menu\ntree all DebugConsoleView\npress Button_DebugConsole\n";
  gameproc::GameRun off = gameproc::RunGame(
      "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_LOG_ENABLED=false GRUMBLE_BACKEND_HOST=127.0.0.1 "
      "GRUMBLE_BACKEND_PORT=" +
          std::to_string(gameproc::ClosedPort()),
      "--headless --data '" + tmp.str() + "/off' --script '" + script + "'");
  EXPECT_EQ(off.exitCode(), 1) << off.out;
  EXPECT_TRUE(Has(off.out, "Button_DebugConsole (inactive)")) << off.out;
  EXPECT_TRUE(Has(off.out, "line 3: cannot press \"Button_DebugConsole\": not shown")) << off.out;
}

}  // namespace
