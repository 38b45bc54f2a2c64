// The persistent request queue: ring arithmetic, the duplicate test, the two stored copies and
// what happens when one of them is missing or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"

using backendtest::DataFolder;
using backendtest::Report;

namespace {

NetworkData Rec(const std::string& name, int n) { return NetworkData{name, "{\"n\":" + std::to_string(n) + "}"}; }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  void Open() {
    queue.reset();
    prefs = std::make_unique<eng::PlayerPrefs>(folder.path());
    files = std::make_unique<eng::SaveFiles>(folder.path());
    queue = std::make_unique<NetworkDataQueue>(
        *prefs, *files, backendtest::QueueFileSettings(),
        [this](BackendErrorTitle t, const std::string& m, const std::vector<std::string>& h) {
          reports.push_back({t, m, h});
        });
  }
  int Int(const char* key) { return prefs->getInt(key, 0); }
  void SetPoints(int load, int loadRewind, int save, int saveRewind) {
    prefs->setInt(NetworkDataQueue::kLoadPointKey, load);
    prefs->setInt(NetworkDataQueue::kLoadRewindKey, loadRewind);
    prefs->setInt(NetworkDataQueue::kSavePointKey, save);
    prefs->setInt(NetworkDataQueue::kSaveRewindKey, saveRewind);
  }
  // Writes a slot directly, as an earlier run would have left it (both copies).
  void WriteSlot(int slot, const NetworkData& d) {
    prefs->setString(NetworkDataQueue::SlotKey(slot),
                     Tovix::ProtocolUtil::EncryptString(eng::json::write(d, eng::json::EnumStyle::Name)));
    files->save(std::to_string(slot), d, NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings());
  }

  DataFolder folder;
  std::unique_ptr<eng::PlayerPrefs> prefs;
  std::unique_ptr<eng::SaveFiles> files;
  std::unique_ptr<NetworkDataQueue> queue;
  std::vector<Report> reports;
};

TEST_F(QueueTest, RingOf1001SlotsWrapsOnceAndRefusesTheNextWithoutOverwritingTheHead) {
  for (int i = 0; i < 1001; ++i) ASSERT_TRUE(queue->Put(Rec("Protocol_FreeBox", i)));
  EXPECT_EQ(queue->GetSavePoint(), 0);
  EXPECT_EQ(Int(NetworkDataQueue::kSaveRewindKey), 1);
  EXPECT_EQ(queue->WaitingCount(), 1001);
  EXPECT_TRUE(reports.empty());

  // Slot 1000 holds the 1001st record; a 1002nd is refused and reported, the head stays.
  prefs->setInt(NetworkDataQueue::kLoadPointKey, 1000);
  EXPECT_EQ(queue->Get()->JSONString, "{\"n\":1000}");
  prefs->setInt(NetworkDataQueue::kLoadPointKey, 0);
  EXPECT_FALSE(queue->Put(Rec("Protocol_FreeBox", 1001)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].title, BackendErrorTitle::NetworkManager);
  EXPECT_EQ(queue->Get()->JSONString, "{\"n\":0}");
  EXPECT_EQ(queue->GetSavePoint(), 0);

  // Consuming the head makes room for exactly one more.
  queue->Next();
  EXPECT_TRUE(queue->Put(Rec("Protocol_FreeBox", 1001)));
  EXPECT_EQ(queue->GetSavePoint(), 1);
}

TEST_F(QueueTest, NextCrossesTheWrapAndNeverPassesTheSavePoint) {
  SetPoints(1000, 0, 0, 1);
  WriteSlot(1000, Rec("Protocol_GetRank", 1));
  queue->Next();
  EXPECT_EQ(queue->GetLoadPoint(), 0);
  EXPECT_EQ(Int(NetworkDataQueue::kLoadRewindKey), 1);
  EXPECT_FALSE(queue->Get().has_value());
  EXPECT_TRUE(queue->IsEmpty());

  // On an empty queue Next only rewrites the empty record.
  queue->Next();
  EXPECT_EQ(queue->GetLoadPoint(), 0);
  EXPECT_EQ(Int(NetworkDataQueue::kLoadRewindKey), 1);

  // A fresh install has nothing at the head.
  DataFolder fresh;
  eng::PlayerPrefs p(fresh.path());
  eng::SaveFiles f(fresh.path());
  NetworkDataQueue q(p, f, backendtest::QueueFileSettings());
  EXPECT_FALSE(q.Get().has_value());
}

TEST_F(QueueTest, ExsistLooksAt501SlotsFromTheHeadWithoutWrapping) {
  struct Case {
    int load;
    int target;  // slot of the only "Protocol_Gift" record
    int last;    // last slot written (records fill load..last, wrapping)
    bool found;
  };
  const Case cases[] = {
      {10, 10, 600, true},    // the head itself
      {10, 510, 600, true},   // 500 behind the head
      {10, 511, 600, false},  // 501 behind
      {900, 3, 5, false},     // behind the wrap: only 900..1000 are looked at
      {900, 1000, 5, true},
  };
  for (const auto& c : cases) {
    DataFolder f;
    eng::PlayerPrefs p(f.path());
    eng::SaveFiles s(f.path());
    NetworkDataQueue q(p, s, backendtest::QueueFileSettings());
    p.setAutoSave(false);  // kept in memory: this case only reads
    for (int slot = c.load, i = 0;; ++i) {
      NetworkData d = Rec(slot == c.target ? "Protocol_Gift" : "Protocol_Friend", i);
      p.setString(NetworkDataQueue::SlotKey(slot),
                  Tovix::ProtocolUtil::EncryptString(eng::json::write(d, eng::json::EnumStyle::Name)));
      if (slot == c.last) break;
      slot = slot == 1000 ? 0 : slot + 1;
    }
    p.setInt(NetworkDataQueue::kLoadPointKey, c.load);
    p.setInt(NetworkDataQueue::kSavePointKey, c.last + 1);
    p.setInt(NetworkDataQueue::kSaveRewindKey, c.last < c.load ? 1 : 0);
    EXPECT_EQ(q.Exsist("Protocol_Gift"), c.found) << "load " << c.load << " target " << c.target;
    EXPECT_FALSE(q.Exsist("protocol_gift"));  // exact, case-sensitive
  }
  Open();
}

TEST_F(QueueTest, IdenticalTestComparesNameAndRecord) {
  queue->Put(Rec("Protocol_Clan", 1));
  queue->Put(Rec("Protocol_FreeBox", 2));
  EXPECT_TRUE(queue->ExsistIdentical(Rec("Protocol_Clan", 1)));
  EXPECT_TRUE(queue->ExsistIdentical(Rec("Protocol_FreeBox", 2)));
  EXPECT_FALSE(queue->ExsistIdentical(Rec("Protocol_Clan", 5)));  // same class, other record
  EXPECT_TRUE(queue->Exsist("Protocol_Clan"));
  queue->Next();
  EXPECT_FALSE(queue->ExsistIdentical(Rec("Protocol_Clan", 1)));  // consumed
}

TEST_F(QueueTest, RecordsSurviveARestartAndEitherCopyIsEnough) {
  queue->Put(Rec("Protocol_Login", 1));
  queue->Put(Rec("Protocol_GetRank", 2));
  queue->Next();

  // A restart: new stores on the same folder.
  Open();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 2));

  // Without the save file the preference copies carry the queue.
  ASSERT_TRUE(std::filesystem::remove(folder.path() / NetworkDataQueue::kSaveFile));
  Open();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 2));
  EXPECT_TRUE(queue->Exsist("Protocol_GetRank"));
  queue->Put(Rec("Protocol_Gift", 3));
  queue->Next();
  EXPECT_EQ(queue->Get(), Rec("Protocol_Gift", 3));
  EXPECT_TRUE(reports.empty());

  // Without the preference copies the save file carries it.
  queue->Put(Rec("Protocol_Friend", 4));
  prefs->deleteKey(NetworkDataQueue::SlotKey(queue->GetLoadPoint()));
  EXPECT_EQ(queue->Get(), Rec("Protocol_Gift", 3));
}

TEST_F(QueueTest, ADamagedSaveFileIsReportedOnceAndSetAside) {
  queue->Put(Rec("Protocol_Login", 1));
  queue->Put(Rec("Protocol_GetRank", 2));
  {
    std::ofstream out(folder.path() / NetworkDataQueue::kSaveFile, std::ios::binary | std::ios::trunc);
    out << "not a save file at all";
  }
  Open();
  EXPECT_EQ(queue->Get(), Rec("Protocol_Login", 1));
  EXPECT_TRUE(queue->Exsist("Protocol_GetRank"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].title, BackendErrorTitle::SaveFileStore);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / (std::string(NetworkDataQueue::kSaveFile) + ".damaged")));

  // New writes start a fresh file, rebuilt from the preference copies; the consumed slot goes.
  queue->Next();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 2));
  EXPECT_FALSE(files->keyExists("0", NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings()));
  EXPECT_TRUE(files->keyExists("1", NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings()));
}

TEST_F(QueueTest, AWaitingSlotThatNeitherCopyGivesBackIsUnreadable) {
  queue->Put(Rec("Protocol_Login", 1));
  queue->Put(Rec("Protocol_GetRank", 2));
  std::filesystem::remove(folder.path() / NetworkDataQueue::kSaveFile);
  prefs->setString(NetworkDataQueue::SlotKey(0), "%%% not base64");
  Open();
  EXPECT_THROW(queue->Get(), NetworkDataQueue::UnreadableSlot);
  EXPECT_TRUE(queue->Exsist("Protocol_GetRank"));  // the search steps over it

  // Deciphers, but is not a record.
  prefs->setString(NetworkDataQueue::SlotKey(0), Tovix::ProtocolUtil::EncryptString("{\"JSONString\":\"x\"}"));
  EXPECT_THROW(queue->Get(), NetworkDataQueue::UnreadableSlot);

  // Missing altogether while it should wait.
  prefs->deleteKey(NetworkDataQueue::SlotKey(0));
  EXPECT_THROW(queue->Get(), NetworkDataQueue::UnreadableSlot);

  queue->Next();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 2));
}

}  // namespace

// Each Put and each Next is one durable change of each store, consumed slots leave both, and
// however many requests pass, the files stay about the size of what waits.
TEST_F(QueueTest, EachStateChangeIsOneAppendPerStoreAndConsumedSlotsLeaveBoth) {
  int fileWrites = 0, prefWrites = 0;
  files->setWriteHook([&](const std::filesystem::path&) { ++fileWrites; });
  prefs->setWriteHook([&](const std::filesystem::path&) { ++prefWrites; });
  const auto file = folder.path() / NetworkDataQueue::kSaveFile;
  size_t largest = 0;
  for (int i = 0; i < 2500; ++i) {
    ASSERT_TRUE(queue->Put(Rec("Protocol_UpdateRank", i)));
    ASSERT_TRUE(queue->Put(Rec("Protocol_GetRank", i)));
    ASSERT_EQ(queue->Get(), Rec("Protocol_UpdateRank", i));
    queue->Next();
    ASSERT_EQ(queue->Get(), Rec("Protocol_GetRank", i));
    queue->Next();
    largest = std::max({largest, std::filesystem::file_size(file), std::filesystem::file_size(prefs->path())});
  }
  EXPECT_EQ(fileWrites, 4 * 2500);
  EXPECT_EQ(prefWrites, 4 * 2500);
  EXPECT_LT(largest, 48u * 1024);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(files->keys(NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings()).empty());
  EXPECT_TRUE(prefs->stringKeysWithPrefix(NetworkDataQueue::kSlotKeyPrefix).empty());
  Open();
  EXPECT_TRUE(queue->IsEmpty());
  EXPECT_FALSE(queue->Get().has_value());
  EXPECT_EQ(queue->GetSavePoint(), 5000 % NetworkDataQueue::kSlotCount);
}

// The stores as an earlier version left them, whole-file form, with consumed slots holding the
// empty record: the waiting requests come out in order, the consumed ones are stepped over as
// before, and the first writes move both stores to their journals.
TEST_F(QueueTest, AQueueLeftByAnEarlierVersionLoadsAndMigrates) {
  queue.reset();
  files.reset();
  prefs.reset();
  const auto pref = [](const NetworkData& d) {
    return eng::savefmt::Entry{"s",
                               Tovix::ProtocolUtil::EncryptString(eng::json::write(d, eng::json::EnumStyle::Name))};
  };
  const auto point = [](int v) { return eng::savefmt::Entry{"i", std::string{char(v), 0, 0, 0}}; };
  eng::savefmt::Entries prefEntries = {{NetworkDataQueue::kLoadPointKey, point(2)},
                                       {NetworkDataQueue::kSavePointKey, point(4)},
                                       {NetworkDataQueue::kLoadRewindKey, point(0)},
                                       {NetworkDataQueue::kSaveRewindKey, point(0)}};
  eng::savefmt::Entries fileEntries;
  const NetworkData slots[] = {NetworkData{}, NetworkData{}, Rec("Protocol_Login", 2), Rec("Protocol_GetRank", 3)};
  for (int slot = 0; slot < 4; ++slot) {
    prefEntries[NetworkDataQueue::SlotKey(slot)] = pref(slots[slot]);
    fileEntries[std::to_string(slot)] = eng::SaveFiles::encodeValue(slots[slot]);
  }
  eng::writeFileAtomic(folder.path() / eng::PlayerPrefs::kFileName, eng::savefmt::encodePlain(prefEntries, "GBPP"));
  const auto settings = backendtest::QueueFileSettings();
  eng::writeFileAtomic(
      folder.path() / NetworkDataQueue::kSaveFile,
      eng::savefmt::encodeEncrypted(fileEntries, "GBSF", settings.password, std::nullopt, settings.iterations));
  Open();
  // The consumed slots are gone from both copies at once.
  EXPECT_EQ(files->keys(NetworkDataQueue::kSaveFile, settings), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(prefs->stringKeysWithPrefix(NetworkDataQueue::kSlotKeyPrefix),
            (std::vector<std::string>{NetworkDataQueue::SlotKey(2), NetworkDataQueue::SlotKey(3)}));
  EXPECT_EQ(queue->WaitingCount(), 2);
  EXPECT_EQ(queue->Get(), Rec("Protocol_Login", 2));
  EXPECT_TRUE(queue->Exsist("Protocol_GetRank"));
  queue->Next();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 3));
  for (const char* name : {eng::PlayerPrefs::kFileName, NetworkDataQueue::kSaveFile}) {
    const std::string bytes = eng::readWholeFile(folder.path() / name).value();
    EXPECT_TRUE(eng::savefmt::formatOf(bytes, "GBPP") == 'J' || eng::savefmt::formatOf(bytes, "GBSF") == 'K') << name;
  }
  Open();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 3));
  queue->Next();
  EXPECT_TRUE(queue->IsEmpty());
  EXPECT_TRUE(reports.empty());
}

// The file copy is appended without a flush of its own, so after a power cut it may hold what a
// slot held a turn before; the preference copy, flushed with the points, is the one that counts.
TEST_F(QueueTest, APreferenceCopyWinsOverAFileCopyThatFellBehind) {
  ASSERT_TRUE(queue->Put(Rec("Protocol_GetRank", 2)));
  ASSERT_TRUE(queue->Put(Rec("Protocol_Gift", 3)));
  files->save("0", Rec("Protocol_Login", 1), NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings());
  files->deleteKey("1", NetworkDataQueue::kSaveFile, backendtest::QueueFileSettings());
  Open();
  EXPECT_EQ(queue->Get(), Rec("Protocol_GetRank", 2));
  EXPECT_FALSE(queue->Exsist("Protocol_Login"));
  queue->Next();
  EXPECT_EQ(queue->Get(), Rec("Protocol_Gift", 3));
  EXPECT_TRUE(reports.empty());
}
