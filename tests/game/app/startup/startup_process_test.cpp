// Runs the game binary as the player would and reads what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string Binary() { return std::string(GRUMBLE_BINARY_DIR) + "/src/grumbleball"; }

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

struct GameRun {
  int status = -1;
  std::string out;
};

GameRun RunGame(const std::string& env, const std::string& args) {
  GameRun r;
  std::string cmd = env + " '" + Binary() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  r.status = pclose(p);
  return r;
}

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

TEST(GameBinary, TracesTheStartUpAndShowsTheMenu) {
  TempFolder tmp;
  const std::string& dir = tmp.path;
  ASSERT_FALSE(dir.empty());
  GameRun r = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=", "--headless --frames 10 --trace --data '" + dir + "'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(Has(r.out, "[frame 1] splash scene loaded"));
  EXPECT_TRUE(Has(r.out, "[frame 3] GameStart.ManagedStart"));
  EXPECT_TRUE(Has(r.out, "[frame 4] LocalDataManager.ReadyGameStart"));
  EXPECT_TRUE(Has(r.out, "[frame 6] Main.ManagedStart"));
  EXPECT_TRUE(Has(r.out, "[frame 6] main menu up"));
  EXPECT_TRUE(Has(r.out, "ran 10 frames headless"));
  EXPECT_TRUE(Has(r.out, "Text_Version: 1.1.0"));
  EXPECT_TRUE(Has(r.out, "busy overlay: hidden"));
  EXPECT_TRUE(Has(r.out, "[frame 4] built-in balance set: installed (fast path)"));
  const std::string gold = DefaultGold();
  EXPECT_TRUE(Has(r.out, "[frame 4] first coins: " + gold + " granted"));
  EXPECT_TRUE(Has(r.out, "equipped spinner: Spinner_80000 (grade 0)"));

  // A second process on the same folder finds everything in place.
  GameRun again = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=", "--headless --frames 10 --trace --data '" + dir + "'");
  SCOPED_TRACE(again.out);
  ASSERT_EQ(again.status, 0);
  EXPECT_TRUE(Has(again.out, "built-in balance set: already installed"));
  EXPECT_TRUE(Has(again.out, "first coins: none granted"));
  EXPECT_TRUE(Has(again.out, "default spinner: spinners already stored"));
  EXPECT_FALSE(Has(again.out, "long-loading text shown"));
  EXPECT_TRUE(Has(again.out, "first coins: none granted"));
}

TEST(GameBinary, LowStorageShowsOnlyThePanel) {
  TempFolder tmp;
  const std::string& dir = tmp.path;
  GameRun r = RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=49", "--headless --frames 10 --trace --data '" + dir + "'");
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
