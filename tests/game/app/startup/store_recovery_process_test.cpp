// Every file the game keeps in its data folder, lost or damaged between two runs of the game
// binary: the next start still reaches the main menu, an offline match plays to its result, at
// most one report reaches the error log of the local backend, and the start after that sends
// none.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"

namespace {

namespace fs = std::filesystem;

std::string Bin(const std::string& rel) { return std::string(GRUMBLE_BINARY_DIR) + "/" + rel; }

struct TempFolder {
  TempFolder() {
    char tmpl[] = "/tmp/grumble-recover-XXXXXX";
    const char* made = mkdtemp(tmpl);
    path = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  std::string path;
};

// The local backend on a free loopback port, stopped with the object; it keeps the error log.
class Backend {
 public:
  explicit Backend(std::string db) : db_(std::move(db)) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string exe = Bin("tools/local-backend/grumbleball-backend");
      execl(exe.c_str(), exe.c_str(), "--host", "127.0.0.1", "--port", "0", "--db", db_.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = std::atoi(line.c_str());
  }
  ~Backend() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  int port() const { return port_; }
  // Reports received so far.
  int Reports() const {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM error_logs", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
  }
  std::string LastReports(int count) const {
    std::string out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(db_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      const std::string q = "SELECT report FROM error_logs ORDER BY id DESC LIMIT " + std::to_string(count);
      if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "\n";
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }

 private:
  std::string db_;
  pid_t pid_ = -1;
  int port_ = 0;
};

struct GameRun {
  int status = -1;
  std::string out;
};

GameRun Game(int port, const std::string& args) {
  GameRun r;
  const std::string cmd = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(port) + " '" + Bin("src/grumbleball") + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  r.status = pclose(p);
  return r;
}

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

enum class Damage { Deleted, Truncated, FlippedByte, OtherPassword };

// How the game writes each file: the magic of its format and whether it is encrypted.
struct KeptFile {
  const char* name;
  const char* magic;
  bool encrypted;
};
const KeptFile kFiles[] = {
    {"SaveData_47.es", "GBSF", true},          {"LocalData_47.es", "GBSF", true},
    {"LocalizationData_47.es", "GBSF", false}, {"x12iG.es", "GBSF", true},
    {"playerprefs.bin", "GBPP", false},
};

void DamageFile(const fs::path& path, const KeptFile& f, Damage d) {
  const std::string bytes = eng::readWholeFile(path).value();
  switch (d) {
    case Damage::Deleted:
      fs::remove(path);
      return;
    case Damage::Truncated:
      eng::writeFileAtomic(path, bytes.substr(0, bytes.size() / 2));
      return;
    case Damage::FlippedByte: {
      std::string bad = bytes;
      bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x10);
      eng::writeFileAtomic(path, bad);
      return;
    }
    case Damage::OtherPassword: {
      const std::string password = eng::Settings::instance().get("save.password");
      const auto entries = f.encrypted ? eng::savefmt::decodeEncrypted(bytes, f.magic, password)
                                       : eng::savefmt::decodePlain(bytes, f.magic);
      eng::writeFileAtomic(path, eng::savefmt::encodeEncrypted(entries, f.magic, password + " but another", std::nullopt,
                                                               1000));
      return;
    }
  }
}

const char* DamageName(Damage d) {
  switch (d) {
    case Damage::Deleted: return "Deleted";
    case Damage::Truncated: return "Truncated";
    case Damage::FlippedByte: return "OneByteFlipped";
    case Damage::OtherPassword: return "OtherPassword";
  }
  return "?";
}

class KeptFileLoss : public ::testing::TestWithParam<std::tuple<int, Damage>> {};

}  // namespace

TEST_P(KeptFileLoss, TheNextStartPlaysAMatchWithAtMostOneReportAndTheOneAfterSendsNone) {
  const KeptFile& file = kFiles[std::get<0>(GetParam())];
  const Damage damage = std::get<1>(GetParam());
  TempFolder tmp;
  ASSERT_FALSE(tmp.path.empty());
  Backend backend(tmp.path + "/backend.db");
  ASSERT_GT(backend.port(), 0);
  const std::string data = tmp.path + "/game";
  // A player's folder: a first start that logs in, then a match.
  GameRun first = Game(backend.port(), "--frames 120 --data '" + data + "'");
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_TRUE(Has(first.out, "account: logged in")) << first.out;
  ASSERT_TRUE(fs::exists(data + "/" + file.name));
  ASSERT_EQ(backend.Reports(), 0) << backend.LastReports(5);

  DamageFile(data + "/" + file.name, file, damage);

  GameRun damaged = Game(backend.port(), "--headless --data '" + data + "' --offline-match --fast --match-seconds 3");
  SCOPED_TRACE(damaged.out);
  EXPECT_EQ(damaged.status, 0);
  EXPECT_TRUE(Has(damaged.out, "offline match: joined the offline room"));
  EXPECT_TRUE(Has(damaged.out, "result stored:"));
  EXPECT_TRUE(Has(damaged.out, "offline match: back at the menu"));
  EXPECT_TRUE(Has(damaged.out, "main menu:\n"));
  const int reports = backend.Reports();
  EXPECT_LE(reports, 1) << backend.LastReports(reports);
  if (damage != Damage::Deleted) {
    EXPECT_TRUE(fs::exists(data + "/" + file.name + eng::kDamagedSuffix));
  }

  GameRun after = Game(backend.port(), "--frames 120 --data '" + data + "'");
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_TRUE(Has(after.out, "account: logged in")) << after.out;
  EXPECT_EQ(backend.Reports(), reports) << backend.LastReports(backend.Reports() - reports);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, KeptFileLoss,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFiles))),
                                            ::testing::Values(Damage::Deleted, Damage::Truncated,
                                                              Damage::FlippedByte, Damage::OtherPassword)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Damage>>& p) {
                           std::string name = kFiles[std::get<0>(p.param)].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + DamageName(std::get<1>(p.param));
                         });
