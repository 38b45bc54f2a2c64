// The game binary on a data folder in trouble: temporary files left by a killed writer, a full
// file system.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace {

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

pid_t EndedPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace

// A writer killed mid-write leaves "<file>.tmp-<pid>-<n>"; the next start removes it before the
// stores read the folder, and the saved files themselves are untouched.
TEST(StorageFaultsProcess, StartUpRemovesTemporariesOfAKilledWriter) {
  TempDir dir;
  const std::string data = dir.str() + "/data";
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_PORT=" + std::to_string(gameproc::ClosedPort());
  gameproc::GameRun first = gameproc::RunGame(env, "--headless --frames 20 --data '" + data + "'");
  ASSERT_EQ(first.exitCode(), 0) << first.out;
  ASSERT_TRUE(std::filesystem::exists(data + "/SaveData_47.es")) << first.out;
  const std::string stale = data + "/SaveData_47.es.tmp-" + std::to_string(EndedPid()) + "-4";
  std::ofstream(stale) << std::string(21000, 'x');
  const auto kept = std::filesystem::file_size(data + "/SaveData_47.es");

  gameproc::GameRun second = gameproc::RunGame(env, "--headless --frames 20 --trace --data '" + data + "'");
  SCOPED_TRACE(second.out);
  ASSERT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(Has(second.out, "stale temporary files removed: 1"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_GE(std::filesystem::file_size(data + "/SaveData_47.es"), kept);
  EXPECT_TRUE(Has(second.out, "main menu:"));
}
