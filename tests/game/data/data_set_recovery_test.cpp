// Stored data sets that recover: a set whose store does not read back whole is installed again
// (reported once) with the version the store really holds, and the slow path writes each file
// once while it fills the same three layers that a store of every key one by one would.
#include <gtest/gtest.h>

#include <map>

#include "DataSetFixture.h"
#include "engine/save/AtomicFile.h"

using namespace data_test;

namespace {

enum class Damage { Deleted, Truncated, FlippedByte, OtherPassword };

const char* Name(Damage d) {
  switch (d) {
    case Damage::Deleted: return "deleted";
    case Damage::Truncated: return "truncated";
    case Damage::FlippedByte: return "one byte flipped";
    case Damage::OtherPassword: return "written under another password";
  }
  return "?";
}

// Damages one save file of the folder; `plain` says how the game writes it.
void DamageFile(LocalStorage& storage, const std::string& file, bool plain, Damage d) {
  const std::filesystem::path path = storage.dataFolder() / file;
  const std::string bytes = eng::readWholeFile(path).value();
  switch (d) {
    case Damage::Deleted: std::filesystem::remove(path); break;
    case Damage::Truncated: eng::writeFileAtomic(path, bytes.substr(0, bytes.size() / 2)); break;
    case Damage::FlippedByte: {
      std::string bad = bytes;
      bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x10);
      eng::writeFileAtomic(path, bad);
      break;
    }
    case Damage::OtherPassword: {
      const eng::SaveSettings mine = plain ? eng::SaveSettings::Plain() : storage.encrypted();
      eng::SaveFiles files(storage.dataFolder());
      std::map<std::string, std::string> values;
      for (const auto& tag : files.keys(file, mine)) values[tag] = files.loadString(tag, file, mine);
      files.deleteFile(file);
      auto batch = files.openBatch(file, eng::SaveSettings::Encrypted("another password", 1000));
      for (const auto& [tag, value] : values) batch.saveString(tag, value);
      batch.commit();
      break;
    }
  }
}

struct SetCase {
  const char* set;
  const char* file;
  bool plain;
};
const SetCase kSets[] = {{"balance", "LocalData_47.es", false}, {"localisation", "LocalizationData_47.es", true}};

int BuiltInBalanceVersion() {
  return BalanceDataManager::LoadBuiltInSet("QA46OqbmdA", "klyO538HMz").BalanceDataVersion;
}

}  // namespace

class DataSetRecovery : public DataSetTest {
 protected:
  void Clear() {
    run.reset();
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove_all(e.path());
    reports.clear();
  }
  void StartAndInstall(BuiltInInstall balance, BuiltInInstall texts) {
    GameRun& r = Start();
    // As the start-up does: the stored versions first, then the installs.
    r.balance->VersionCheck();
    r.texts->VersionCheck();
    EXPECT_EQ(r.InstallBalance(), balance);
    EXPECT_EQ(r.InstallLocalization(), texts);
  }
};

TEST_F(DataSetRecovery, ASetThatDoesNotReadBackWholeIsInstalledAgainAndReportedOnce) {
  for (const SetCase& c : kSets) {
    for (Damage d : {Damage::Deleted, Damage::Truncated, Damage::FlippedByte, Damage::OtherPassword}) {
      SCOPED_TRACE(std::string(c.set) + " file " + Name(d));
      Clear();
      StartAndInstall(BuiltInInstall::Fast, BuiltInInstall::Fast);
      // A login set raised the version: after the damage the store must not claim it any more.
      run->balance->SetData(BalanceDataManager::kVersionKey, "77");
      DamageFile(run->storage, c.file, c.plain, d);

      const bool balance = std::string(c.set) == "balance";
      StartAndInstall(balance ? BuiltInInstall::Again : BuiltInInstall::None,
                      balance ? BuiltInInstall::None : BuiltInInstall::Again);
      ASSERT_EQ(reports.size(), 1u) << reports[0] << (reports.size() > 1 ? "\n" + reports[1] : "");
      EXPECT_NE(reports[0].find(c.file), std::string::npos) << reports[0];
      EXPECT_EQ(run->balance->GetData("Heal").has_value(), true);
      EXPECT_TRUE(run->texts->GetData("English", "UserKill").has_value());
      EXPECT_EQ(run->root->staticSet->BalanceDataVersion.value(), balance ? BuiltInBalanceVersion() : 77);
      if (d != Damage::Deleted) {
        EXPECT_TRUE(std::filesystem::exists(folder.path() / (std::string(c.file) + eng::kDamagedSuffix)));
      }

      // The start after that finds everything in place and says nothing.
      reports.clear();
      StartAndInstall(BuiltInInstall::None, BuiltInInstall::None);
      EXPECT_TRUE(reports.empty()) << reports[0];
    }
  }
}

TEST_F(DataSetRecovery, TheSlowPathWritesEachFileOnceAndFillsAllThreeLayers) {
  PData_Balance set = BalanceDataManager::LoadBuiltInSet("QA46OqbmdA", "klyO538HMz");
  StartAndInstall(BuiltInInstall::Fast, BuiltInInstall::Fast);
  // The markers go missing from both layers of the local store.
  for (const char* marker : {"DataBalance", "DataLocalization"}) {
    run->storage.prefs().deleteKey(run->local->PrefKey(marker));
    ASSERT_TRUE(run->storage.DeleteFileTag(run->local->SaveFileName(), run->local->FileTag(marker)));
  }
  GameRun& slow = Start();
  std::map<std::string, int> writes;
  slow.storage.setWriteHook([&](const std::filesystem::path& p) { ++writes[p.filename().string()]; });
  EXPECT_EQ(slow.InstallBalance(), BuiltInInstall::Slow);
  EXPECT_EQ(slow.InstallLocalization(), BuiltInInstall::Slow);
  ASSERT_FALSE(writes.empty());
  for (const auto& [file, n] : writes) EXPECT_LE(n, 2) << file;  // one per install
  writes.clear();
  // Balance alone, after the marker goes again.
  slow.storage.prefs().deleteKey(slow.local->PrefKey("DataBalance"));
  ASSERT_TRUE(slow.storage.DeleteFileTag(slow.local->SaveFileName(), slow.local->FileTag("DataBalance")));
  writes.clear();
  GameRun& again = Start();
  again.storage.setWriteHook([&](const std::filesystem::path& p) { ++writes[p.filename().string()]; });
  EXPECT_EQ(again.InstallBalance(), BuiltInInstall::Slow);
  EXPECT_EQ(writes,
            (std::map<std::string, int>{{"LocalData_47.es", 1}, {"SaveData_47.es", 1}, {"playerprefs.bin", 1}}));
  EXPECT_TRUE(reports.empty()) << reports[0];

  // The three layers hold what SetData of every key gives: the value enciphered in memory and in
  // the preference, and plain in the file's tag.
  for (const auto& item : set.BalanceDataList) {
    const std::string tag = BalanceDataManager::kTagPrefix + item.KeyData;
    EXPECT_EQ(again.storage.GetPlayerPref_String(again.balance->PrefKey(item.KeyData)), item.ValueData) << item.KeyData;
    EXPECT_EQ(again.storage.ReadFileString("LocalData_47.es", tag), item.ValueData) << item.KeyData;
    ASSERT_EQ(again.balance->bufferData.count(item.KeyData), 1u) << item.KeyData;
    EXPECT_EQ(Tovix::ProtocolUtil::DecryptString(again.balance->bufferData.at(item.KeyData)), item.ValueData);
  }
  EXPECT_EQ(again.balance->GetData(BalanceDataManager::kVersionKey), std::to_string(set.BalanceDataVersion));
  EXPECT_EQ(again.storage.ReadFileString("LocalData_47.es", "DataBalance_Balance_Version"),
            std::to_string(set.BalanceDataVersion));
}
