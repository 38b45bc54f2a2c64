// The upgrade page's menu script run by the game binary against the local backend process: each
// step prints what the page shows, and the levels the script bought reach the backend's database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

using gameproc::BackendProcess;
using gameproc::GameRun;
using gameproc::RunGame;

// The output of each command, by its echoed line, in order.
std::vector<std::pair<std::string, std::string>> Sections(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> s;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (line.rfind("> ", 0) == 0) s.emplace_back(line.substr(2), "");
    else if (!s.empty() && line.rfind("grumbleball: ", 0) != 0 && line.rfind("[", 0) != 0)
      s.back().second += line + "\n";
    at = end + 1;
  }
  return s;
}

std::string Section(const std::vector<std::pair<std::string, std::string>>& s, size_t i) {
  return i < s.size() ? s[i].second : std::string();
}

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

std::string StoredCategory(const std::string& db, const std::string& category) {
  return backenddb::StoredCategory(db, category).value_or("");
}

TEST(ScriptedGame, TheUpgradeScriptBuysAttackLevelsWithATapAndAHoldAndClosesThePage) {
  TempDir tmp;
  const std::string db = tmp.str() + "/backend.db";
  BackendProcess backend(db);
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  GameRun r = RunGame(
      env, "--headless --data '" + tmp.str() + "/game' --script '" + GRUMBLE_SOURCE_DIR + "/scripts/menu/upgrade.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);
  ASSERT_EQ(s.size(), 25u);
  EXPECT_TRUE(Has(Section(s, 4), "  Coin = 1000\n"));
  // The attack row: name, level, cost of the next level.
  const std::string row = Section(s, 6);
  EXPECT_TRUE(Has(row, "Text_Name \"Attack\"\n"));
  EXPECT_TRUE(Has(row, "Text_Level \"Lv. 1\"\n"));
  EXPECT_TRUE(Has(row, "Text_Gold_Enable \"66\"\n"));
  // The coins when the page opened (the menu's idle gold is banked when a tab opens).
  const std::string info = Section(s, 7);
  const size_t at = info.find("Text_Gold \"");
  ASSERT_NE(at, std::string::npos);
  std::string digits;
  for (size_t i = at + 11; i < info.size() && info[i] != '"'; ++i)
    if (info[i] != ',') digits += info[i];
  const int opened = std::stoi(digits);
  EXPECT_GE(opened, 1000);
  auto gold = [](int coins) {
    std::string t = std::to_string(coins);
    for (int i = static_cast<int>(t.size()) - 3; i > 0; i -= 3) t.insert(static_cast<size_t>(i), ",");
    return "  Menu_Text_Gold \"" + t + "\"\n";
  };
  // A tap: one level, its cost off the coins.
  EXPECT_TRUE(Has(Section(s, 9), "Text_Level \"Lv. 2\"\n"));
  EXPECT_EQ(Section(s, 10), gold(opened - 66));
  // Held 0.75 s: two more levels (114 and 194 coins), no ladder point for them.
  EXPECT_TRUE(Has(Section(s, 14), "Text_Level \"Lv. 4\"\n"));
  const int left = opened - 66 - 114 - 194;
  EXPECT_EQ(Section(s, 15), gold(left));
  EXPECT_TRUE(Has(Section(s, 16), "  Coin = " + std::to_string(left) + "\n"));
  // The spinner tab: its header and one row; the material tab: no rows.
  EXPECT_TRUE(Has(Section(s, 19), "Cell 0\n") && Has(Section(s, 19), "Cell 1\n"));
  EXPECT_FALSE(Has(Section(s, 21), "Cell 0"));
  // Back closes the page.
  EXPECT_FALSE(Has(Section(s, 24), "page open:"));
  EXPECT_EQ(StoredCategory(db, "UserUpgrade"), R"(["4","1","1","1","1","1","1","1","1","1","1","1","1","1","1"])");
  EXPECT_EQ(StoredCategory(db, "Goods").rfind("[\"" + std::to_string(left) + "\",", 0), 0u)
      << StoredCategory(db, "Goods");
}

}  // namespace
