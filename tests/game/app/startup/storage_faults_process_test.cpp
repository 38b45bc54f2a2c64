// The game binary on a data folder in trouble: temporary files left by a killed writer, a full
// file system.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// A small tmpfs of its own, unmounted with the object; mounted() is false where the test may not
// mount one.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& at, const char* size) : at_(at) {
    std::filesystem::create_directories(at_);
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Writes a filler file until the file system is full.
  void Fill() {
    const std::string path = at_ + "/filler";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::vector<char> block(64 * 1024, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    for (size_t n = 4096; n > 0; n /= 2)
      while (::write(fd, block.data(), n) > 0) {
      }
    ::close(fd);
  }
  void Free() { std::filesystem::remove(at_ + "/filler"); }

 private:
  std::string at_;
  bool mounted_ = false;
  std::string why_;
};

std::vector<std::string> Reports(const std::string& dbPath) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT report FROM error_logs ORDER BY id", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// The line of the menu description that starts with `what`.
std::string Line(const std::string& out, const std::string& what) {
  const size_t at = out.find(what);
  if (at == std::string::npos) return {};
  return out.substr(at, out.find('\n', at) - at);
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

// A full data folder: the start-up stops at the low-disk panel; where the reading lets play go on,
// the result panel says the result was not saved (one report per failing file, not one per
// write), and once space is back a restart shows exactly what was on disk before the match.
TEST(StorageFaultsProcess, FullDataFolder) {
  TempDir dir;
  SmallFileSystem fs(dir.str() + "/mnt", "64m");  // just over the gate's 50 MB
  if (!fs.mounted())
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << fs.why() << "); the full-disk run is skipped";
  const std::string db = dir.str() + "/backend.db";
  gameproc::BackendProcess backend(db);
  ASSERT_GT(backend.port(), 0);
  const std::string data = dir.str() + "/mnt/data";
  const std::string to = "GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend.port());

  gameproc::GameRun first =
      gameproc::RunGame("GRUMBLE_DEVICE_FREE_DISK_MB= " + to, "--frames 120 --data '" + data + "'");
  ASSERT_EQ(first.exitCode(), 0) << first.out;
  ASSERT_TRUE(Has(first.out, "account: logged in")) << first.out;
  const std::string coins = Line(first.out, "  coins: ");
  ASSERT_FALSE(coins.empty()) << first.out;
  const size_t reportsBefore = Reports(db).size();

  fs.Fill();
  // The real reading of a full file system is 0 MB, and that fails the gate.
  gameproc::GameRun gate =
      gameproc::RunGame("GRUMBLE_DEVICE_FREE_DISK_MB= " + to, "--headless --frames 10 --trace --data '" + data + "'");
  EXPECT_EQ(gate.exitCode(), 0) << gate.out;
  EXPECT_TRUE(Has(gate.out, "disk gate: 0 MB free, fail")) << gate.out;
  EXPECT_TRUE(Has(gate.out, "low-disk panel:")) << gate.out;
  EXPECT_FALSE(Has(gate.out, "ManagedStart")) << gate.out;

  // A reading that lets play go on while every write fails.
  gameproc::GameRun play =
      gameproc::RunGame("GRUMBLE_DEVICE_FREE_DISK_MB=500 " + to,
                        "--headless --data '" + data + "' --offline-match --fast --match-seconds 3");
  {
    SCOPED_TRACE(play.out);
    EXPECT_EQ(play.exitCode(), 0);
    EXPECT_TRUE(Has(play.out, "offline match: joined the offline room"));
    EXPECT_TRUE(Has(play.out, "result not saved: The result could not be saved"));
    EXPECT_FALSE(Has(play.out, "result stored:"));
    EXPECT_TRUE(Has(play.out, "offline match: back at the menu"));
  }
  const auto reports = Reports(db);
  std::string lines;
  for (size_t i = reportsBefore; i < reports.size(); ++i) lines += reports[i] + "\n";
  EXPECT_LE(reports.size() - reportsBefore, 8u) << lines;

  fs.Free();
  gameproc::GameRun after =
      gameproc::RunGame("GRUMBLE_DEVICE_FREE_DISK_MB= " + to, "--frames 120 --data '" + data + "'");
  SCOPED_TRACE(after.out);
  EXPECT_EQ(after.exitCode(), 0);
  EXPECT_TRUE(Has(after.out, "account: logged in"));
  EXPECT_EQ(Line(after.out, "  coins: "), coins);
}
