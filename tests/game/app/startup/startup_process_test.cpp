// Runs the game binary as the player would and reads what it prints.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

using gameproc::BackendProcess;
using gameproc::ClosedPort;
using gameproc::GameRun;
using gameproc::RunGame;

// A fresh folder, removed with the object.
struct TempFolder {
  TempFolder() {
    char tmpl[] = "/tmp/grumble-play-XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

// "defaultGold" of the built-in balance source.
std::string DefaultGold() {
  std::ifstream in(std::string(GRUMBLE_SOURCE_DIR) + "/data/balance.json");
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_object() && j.contains("BalanceDataList"))
    for (const auto& item : j["BalanceDataList"])
      if (item.value("KeyData", "") == "defaultGold") return item.value("ValueData", "");
  return "?";
}

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

}  // namespace

// Against the local backend; the frames are paced on the wall clock (60 a second) so that the
// login replies arrive within the run.
TEST(GameBinary, TracesTheStartUpAndShowsTheMenu) {
  TempFolder tmp;
  const std::string& dir = tmp.path;
  ASSERT_FALSE(dir.empty());
  BackendProcess backend(dir + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  const std::string args = "--frames 120 --trace --data '" + dir + "/game'";
  GameRun r = RunGame(env, args);
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.out, "[frame 1] splash scene loaded"));
  EXPECT_TRUE(Has(r.out, "[frame 3] GameStart.ManagedStart"));
  EXPECT_TRUE(Has(r.out, "[frame 4] LocalDataManager.ReadyGameStart"));
  EXPECT_TRUE(Has(r.out, "[frame 6] Main.ManagedStart"));
  EXPECT_TRUE(Has(r.out, "[frame 6] LoginManager.FirstCheck: first run, create then login"));
  EXPECT_TRUE(Has(r.out, "[frame 6] main menu up"));
  EXPECT_TRUE(Has(r.out, "LoginManager: login applied, user 1"));
  EXPECT_TRUE(Has(r.out, "ran 120 frames"));
  EXPECT_TRUE(Has(r.out, "Text_Version: 1.1.0"));
  EXPECT_TRUE(Has(r.out, "busy overlay: hidden"));
  EXPECT_TRUE(Has(r.out, "account: logged in, user 1"));
  EXPECT_FALSE(Has(r.out, "long-loading text: shown"));
  // The first login of the day shows the attendance days and their jewels, nothing else.
  EXPECT_TRUE(Has(r.out, "  popup open: Main_Mail_RewardJewel\n  popup open: Main_AttendanceCheck\n"));
  EXPECT_EQ(r.out.find("popup open:"), r.out.find("popup open: Main_Mail_RewardJewel"));
  EXPECT_TRUE(Has(r.out, "[frame 4] built-in balance set: installed (fast path)"));
  const std::string gold = DefaultGold();
  EXPECT_TRUE(Has(r.out, "[frame 4] first coins: " + gold + " granted"));
  EXPECT_TRUE(Has(r.out, "equipped spinner: Spinner_80000 (grade 0)"));

  // A second process on the same folder finds everything in place and logs in to the same account.
  GameRun again = RunGame(env, args);
  SCOPED_TRACE(again.out);
  ASSERT_EQ(again.status, 0);
  EXPECT_TRUE(Has(again.out, "built-in balance set: already installed"));
  EXPECT_TRUE(Has(again.out, "first coins: none granted"));
  EXPECT_TRUE(Has(again.out, "default spinner: spinners already stored"));
  EXPECT_FALSE(Has(again.out, "long-loading text shown"));
  EXPECT_TRUE(Has(again.out, "LoginManager.FirstCheck: login then version check"));
  EXPECT_TRUE(Has(again.out, "account: logged in, user 1"));
  EXPECT_TRUE(Has(again.out, "busy overlay: hidden"));
}

// No backend on the port: the run ends with the menu up, the network-error panel offering the
// retry and no long-loading text.
TEST(GameBinary, FirstRunWithoutBackendShowsTheMenuAndTheNetworkError) {
  TempFolder tmp;
  GameRun r = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(ClosedPort()),
                      "--frames 30 --data '" + tmp.path + "'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.out, "main menu:\n"));
  EXPECT_TRUE(Has(r.out, "account: not logged in"));
  EXPECT_TRUE(Has(r.out, "network-error panel: shown"));
  EXPECT_FALSE(Has(r.out, "long-loading text: shown"));
  EXPECT_TRUE(Has(r.out, "busy overlay: hidden"));
}

TEST(GameBinary, LowStorageShowsOnlyThePanel) {
  TempFolder tmp;
  const std::string& dir = tmp.path;
  GameRun r = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=49 GRUMBLE_BACKEND_PORT=" + std::to_string(ClosedPort()),
                      "--headless --frames 10 --trace --data '" + dir + "'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.out, "disk gate: 49 MB free, fail"));
  EXPECT_TRUE(Has(r.out, "low-disk panel:"));
  EXPECT_FALSE(Has(r.out, "ManagedStart"));
  EXPECT_FALSE(Has(r.out, "main menu"));
}

TEST(GameBinary, RejectsUnknownArguments) {
  GameRun r = RunGame("", "--frames");
  EXPECT_NE(r.status, 0);
}

// The timed start stops on the frame the menu is up. A start on an existing folder replaces none
// of the files whose values it only reads back (level, XP, the store's open purchases, the data
// sets); a start held at the low-disk panel gives up with an error.
TEST(GameBinary, TimedStartStopsAtTheMenuAndRewritesNothingItOnlyReadBack) {
  TempFolder tmp;
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(ClosedPort());
  const std::string args = "--headless --until-menu --data '" + tmp.path + "'";
  GameRun first = RunGame(env, args);
  SCOPED_TRACE(first.out);
  ASSERT_EQ(first.status, 0);
  EXPECT_TRUE(Has(first.out, "grumbleball: main menu up at frame 6, ")) << "the first start";
  EXPECT_TRUE(Has(first.out, "ran 6 frames"));

  const char* files[] = {"SaveData_47.es", "LocalData_47.es", "LocalizationData_47.es", "store-purchases.json"};
  auto identity = [&](const char* name) {
    struct stat st {};
    if (::stat((tmp.path + "/" + name).c_str(), &st) != 0) return std::string("missing");
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  };
  std::vector<std::string> before;
  for (const char* f : files) before.push_back(identity(f));
  GameRun again = RunGame(env, args);
  SCOPED_TRACE(again.out);
  ASSERT_EQ(again.status, 0);
  EXPECT_TRUE(Has(again.out, "grumbleball: main menu up at frame 6, "));
  EXPECT_TRUE(Has(again.out, "level bar: LV. 1 90/100"));
  for (size_t i = 0; i < std::size(files); ++i) {
    EXPECT_NE(before[i], "missing") << files[i];
    EXPECT_EQ(identity(files[i]), before[i]) << files[i] << " was written again";
  }

  GameRun held = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=49 GRUMBLE_BACKEND_PORT=" + std::to_string(ClosedPort()), args);
  EXPECT_EQ(held.exitCode(), 1) << held.out;
  EXPECT_TRUE(Has(held.out, "grumbleball: the main menu did not come up")) << held.out;
}
