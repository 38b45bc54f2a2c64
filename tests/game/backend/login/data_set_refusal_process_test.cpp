// A backend that serves a newer balance set whose values the game cannot use: the login refuses
// it (one report), the stored set stays, and an offline match still plays to its result.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Reports(const std::string& dbPath) {
  return backenddb::Column(dbPath, "SELECT report FROM error_logs ORDER BY id");
}

size_t CountWith(const std::vector<std::string>& v, const std::string& part) {
  size_t n = 0;
  for (const auto& s : v) n += s.find(part) != std::string::npos;
  return n;
}

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

}  // namespace

TEST(DataSetRefusalProcess, UnusableNewerBalanceSetIsRefusedAndTheNextOfflineMatchPlays) {
  TempDir dir;
  // The built-in set, ten versions newer, with every value "x".
  std::ifstream in(std::string(GRUMBLE_SOURCE_DIR) + "/data/balance.json");
  nlohmann::json set = nlohmann::json::parse(in);
  set["BalanceDataVersion"] = set["BalanceDataVersion"].get<int>() + 10;
  for (auto& item : set["BalanceDataList"]) item["ValueData"] = "x";
  const std::string setFile = dir.str() + "/bad-balance.json";
  std::ofstream(setFile) << set.dump();

  const std::string db = dir.str() + "/backend.db";
  gameproc::BackendProcess backend(db, {"--balance", setFile});
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  const std::string data = dir.str() + "/game";

  gameproc::GameRun first = gameproc::RunGame(env, "--frames 120 --trace --data '" + data + "'");
  ASSERT_EQ(first.exitCode(), 0) << first.out;
  ASSERT_TRUE(Has(first.out, "account: logged in")) << first.out;
  EXPECT_TRUE(Has(first.out, "was refused; the stored set stays")) << first.out;
  EXPECT_EQ(CountWith(Reports(db), "balance set"), 1u);

  gameproc::GameRun match =
      gameproc::RunGame(env, "--headless --data '" + data + "' --offline-match --fast --match-seconds 3");
  SCOPED_TRACE(match.out);
  EXPECT_EQ(match.exitCode(), 0);
  EXPECT_TRUE(Has(match.out, "offline match: joined the offline room"));
  EXPECT_TRUE(Has(match.out, "result stored:"));
  EXPECT_TRUE(Has(match.out, "offline match: back at the menu"));
  // At most one more report: the run that logs in again hears of the same set once.
  EXPECT_LE(CountWith(Reports(db), "balance set"), 2u);
}
