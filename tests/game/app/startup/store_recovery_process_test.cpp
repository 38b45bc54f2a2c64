// Every file the game keeps in its data folder, lost or damaged between two runs of the game
// binary: the next start still reaches the main menu, an offline match plays to its result, at
// most one report reaches the error log of the local backend, and the start after that sends
// none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"
#include "support/BackendDb.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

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

// The reports the local backend's error-log page has stored so far, newest first.
std::vector<std::string> Reports(const std::string& dbPath) {
  return backenddb::Column(dbPath, "SELECT report FROM error_logs ORDER BY id DESC");
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& line : v) s += line + "\n";
  return s;
}

gameproc::GameRun Game(int port, const std::string& args) {
  return gameproc::RunGame(
      "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(port), args);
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
    {"SaveData_47.es", "GBSF", true}, {"LocalData_47.es", "GBSF", true},  {"LocalizationData_47.es", "GBSF", false},
    {"x12iG.es", "GBSF", true},       {"playerprefs.bin", "GBPP", false},
};

void DamageFile(const fs::path& path, const KeptFile& f, Damage d) {
  const std::string bytes = eng::readWholeFile(path).value();
  switch (d) {
    case Damage::Deleted: fs::remove(path); return;
    // Cut inside the first record, which is written whole with the file's header: a crash can
    // cut only a later record short, and the journal tests cover that.
    case Damage::Truncated: eng::writeFileAtomic(path, bytes.substr(0, std::min<size_t>(bytes.size() / 2, 12))); return;
    case Damage::FlippedByte: {
      std::string bad = bytes;
      bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x10);
      eng::writeFileAtomic(path, bad);
      return;
    }
    case Damage::OtherPassword: {
      const std::string password = eng::Settings::instance().get("save.password");
      const auto entries = eng::savefmt::readAny(bytes, f.magic, f.encrypted ? &password : nullptr);
      eng::writeFileAtomic(
          path, eng::savefmt::encodeEncrypted(entries, f.magic, password + " but another", std::nullopt, 1000));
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
  const std::string db = tmp.path + "/backend.db";
  gameproc::BackendProcess backend(db);
  ASSERT_GT(backend.port(), 0);
  const std::string data = tmp.path + "/game";
  // A player's folder: a first start that logs in, then a match.
  gameproc::GameRun first = Game(backend.port(), "--frames 120 --data '" + data + "'");
  ASSERT_EQ(first.status, 0) << first.out;
  ASSERT_TRUE(Has(first.out, "account: logged in")) << first.out;
  ASSERT_TRUE(fs::exists(data + "/" + file.name));
  ASSERT_EQ(Reports(db).size(), 0u) << Lines(Reports(db));

  DamageFile(data + "/" + file.name, file, damage);

  gameproc::GameRun damaged =
      Game(backend.port(), "--headless --data '" + data + "' --offline-match --fast --match-seconds 3");
  SCOPED_TRACE(damaged.out);
  EXPECT_EQ(damaged.status, 0);
  EXPECT_TRUE(Has(damaged.out, "offline match: joined the offline room"));
  EXPECT_TRUE(Has(damaged.out, "result stored:"));
  EXPECT_TRUE(Has(damaged.out, "offline match: back at the menu"));
  EXPECT_TRUE(Has(damaged.out, "main menu:\n"));
  const auto reports = Reports(db);
  EXPECT_LE(reports.size(), 1u) << Lines(reports);
  if (damage != Damage::Deleted) {
    EXPECT_TRUE(fs::exists(data + "/" + file.name + eng::kDamagedSuffix));
  }

  gameproc::GameRun after = Game(backend.port(), "--frames 120 --data '" + data + "'");
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_TRUE(Has(after.out, "account: logged in")) << after.out;
  EXPECT_EQ(Reports(db), reports) << Lines(Reports(db));
}

INSTANTIATE_TEST_SUITE_P(EveryFile, KeptFileLoss,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kFiles))),
                                            ::testing::Values(Damage::Deleted, Damage::Truncated, Damage::FlippedByte,
                                                              Damage::OtherPassword)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Damage>>& p) {
                           std::string name = kFiles[std::get<0>(p.param)].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_" + DamageName(std::get<1>(p.param));
                         });
