// The journaled stores (save files, plain and keyed, and player preferences): a crash at any byte
// of the last record keeps everything acknowledged before it and nothing of it, a garbled record
// is an error, older whole-file stores are read and migrated, and the files stay small however
// often they are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveFile.h"
#include "support/TempDir.h"

using eng::SaveError;
using eng::SaveErrorKind;
using eng::SaveFiles;
using eng::SaveSettings;

namespace {

using Values = std::map<std::string, std::string>;

const SaveSettings kKeyed = SaveSettings::Encrypted("correct horse battery", 1000);

// One store under test, opened afresh for every read and write, as a restart does.
struct Store {
  std::string name;
  std::filesystem::path (*file)(const std::filesystem::path& folder);
  // Sets (or, with an empty value, deletes) one key.
  std::function<void(const std::filesystem::path& folder, const std::string& key, const std::string& value)> write;
  // Everything a fresh object reads, and the error it reports.
  std::function<Values(const std::filesystem::path& folder, std::string* error)> read;
  const std::string* password = nullptr;  // the journal's key, null for a plain one
};

Store SaveFileStore(const std::string& name, const SaveSettings& settings) {
  Store s;
  s.name = name;
  s.file = [](const std::filesystem::path& folder) { return folder / "game.es"; };
  if (settings.encrypt) s.password = &settings.password;
  s.write = [settings](const std::filesystem::path& folder, const std::string& key, const std::string& value) {
    SaveFiles files(folder);
    if (value.empty()) files.deleteKey(key, "game.es", settings);
    else files.saveString(key, value, "game.es", settings);
  };
  s.read = [settings](const std::filesystem::path& folder, std::string* error) {
    Values out;
    try {
      SaveFiles files(folder);
      for (const auto& tag : files.keys("game.es", settings)) out[tag] = files.loadString(tag, "game.es", settings);
    } catch (const SaveError& e) {
      if (error) *error = e.what();
    }
    return out;
  };
  return s;
}

std::vector<Store> Stores() {
  Store prefs;
  prefs.name = "player preferences";
  prefs.file = [](const std::filesystem::path& folder) { return folder / eng::PlayerPrefs::kFileName; };
  prefs.write = [](const std::filesystem::path& f, const std::string& k, const std::string& v) {
    eng::PlayerPrefs p(f);
    if (v.empty()) p.deleteKey(k);
    else p.setString(k, v);
  };
  prefs.read = [](const std::filesystem::path& folder, std::string* error) {
    Values out;
    eng::PlayerPrefs p(folder);
    for (const auto& key : p.stringKeysWithPrefix("")) out[key] = p.getString(key);
    if (p.loadError() && error) *error = *p.loadError();
    return out;
  };
  return {SaveFileStore("plain save file", SaveSettings::Plain()), SaveFileStore("keyed save file", kKeyed), prefs};
}

std::string Bytes(const std::filesystem::path& p) { return eng::readWholeFile(p).value_or(""); }

// Where the last good record of a journal ends (zeros reserved for later appends may follow).
size_t ValidEnd(const Store& s, const std::string& bytes) {
  return eng::savefmt::readJournal(bytes, bytes.substr(0, 4), s.password).validEnd;
}

bool AllZero(std::string_view s) { return s.find_first_not_of('\0') == std::string_view::npos; }

constexpr size_t kSector = 512;
size_t SectorAfter(size_t at) { return (at + kSector - 1) / kSector * kSector; }

// Writes a few changes (a set, an overwrite, a delete, a long value) and answers the bytes of the
// file before and after the last one, with what each holds.
struct History {
  std::string before, after;
  Values acknowledged, last;
};
History WriteHistory(const Store& s, const std::filesystem::path& folder) {
  s.write(folder, "name", "Spinner \xEC\x95\x88");
  s.write(folder, "coins", "100");
  s.write(folder, "coins", "250");
  s.write(folder, "gone", "soon");
  s.write(folder, "gone", "");
  History h;
  h.before = Bytes(s.file(folder));
  h.acknowledged = s.read(folder, nullptr);
  // Long enough to span a sector boundary.
  s.write(folder, "queued", std::string(700, 'q'));
  h.after = Bytes(s.file(folder));
  h.last = s.read(folder, nullptr);
  return h;
}

}  // namespace

TEST(Journal, ACrashAtEveryByteOfTheLastRecordKeepsWhatWasAcknowledgedAndNothingHalfWritten) {
  for (const Store& s : Stores()) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    const History h = WriteHistory(s, dir.path());
    ASSERT_EQ(h.acknowledged, (Values{{"coins", "250"}, {"name", "Spinner \xEC\x95\x88"}}));
    ASSERT_EQ(h.last.size(), 3u);
    const size_t start = ValidEnd(s, h.before), end = ValidEnd(s, h.after);
    ASSERT_EQ(h.after.substr(0, start), h.before.substr(0, start)) << "the last change was not an append";
    ASSERT_TRUE(AllZero(std::string_view(h.after).substr(end)));
    ASSERT_GT(h.after.size(), end) << "no zeros reserved for the next appends";
    ASSERT_LT(SectorAfter(start + 8), end);

    const std::filesystem::path file = s.file(dir.path());
    // The store goes on from a crash: the cut-off bytes never sit in front of a new record.
    auto goesOn = [&](const Values& kept) {
      s.write(dir.path(), "after", "crash");
      Values expected = kept;
      expected["after"] = "crash";
      std::string error;
      EXPECT_EQ(s.read(dir.path(), &error), expected);
      EXPECT_EQ(error, "");
    };
    // Cut short at every byte (a file system that kept no reserve, or a full disk).
    for (size_t cut = start; cut <= end; ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(end));
      eng::writeFileAtomic(file, h.after.substr(0, cut));
      std::string error;
      EXPECT_EQ(s.read(dir.path(), &error), cut == end ? h.last : h.acknowledged);
      EXPECT_EQ(error, "");
      goesOn(cut == end ? h.last : h.acknowledged);
    }

    // Written into the reserved zeros and left unfinished: zeros from a sector's start, or the
    // whole record, or its rest (a block the file system left unwritten).
    std::vector<size_t> froms = {start, start + 8, start + 20, end - 8};
    for (size_t at = SectorAfter(start); at < end; at += kSector) froms.push_back(at);
    for (size_t from : froms) {
      SCOPED_TRACE("zeros from " + std::to_string(from));
      std::string torn = h.after;
      std::fill(torn.begin() + static_cast<long>(from), torn.begin() + static_cast<long>(end), '\0');
      eng::writeFileAtomic(file, torn);
      std::string error;
      EXPECT_EQ(s.read(dir.path(), &error), h.acknowledged);
      EXPECT_EQ(error, "");
      goesOn(h.acknowledged);
    }
  }
}

// A changed byte anywhere, a record that lost its place, or a file that is not a store: a clear
// error through the store's error path, never wrong data and never a crash.
TEST(Journal, AGarbledRecordIsAnErrorWhereverItIs) {
  for (const Store& s : Stores()) {
    SCOPED_TRACE(s.name);
    TempDir dir;
    const History h = WriteHistory(s, dir.path());
    const std::filesystem::path file = s.file(dir.path());
    const size_t start = ValidEnd(s, h.before), end = ValidEnd(s, h.after);
    // Every byte of the records and of the reserve's first sector (the rest of it is alike).
    for (size_t at = 0; at < std::min(h.after.size(), end + kSector); ++at) {
      std::string bad = h.after;
      bad[at] = static_cast<char>(bad[at] ^ 0x20);
      eng::writeFileAtomic(file, bad);
      std::string error;
      const Values got = s.read(dir.path(), &error);
      if (at >= end && at < SectorAfter(end) && SectorAfter(end) < end + 8) {
        // In the reserve, before a sector's start that cuts the next record's head: what a crash
        // in that append leaves. Nothing is lost.
        EXPECT_EQ(error, "") << "flip at " << at;
        EXPECT_EQ(got, h.last) << "flip at " << at;
        continue;
      }
      EXPECT_NE(error, "") << "flip at " << at;
      EXPECT_TRUE(got.empty()) << "flip at " << at;
      std::filesystem::remove(std::filesystem::path(file.string() + eng::kDamagedSuffix));
    }
    // The last record repeated: it no longer matches its place.
    const std::string last = h.after.substr(start, end - start);
    eng::writeFileAtomic(file, h.after.substr(0, end) + last);
    std::string error;
    EXPECT_TRUE(s.read(dir.path(), &error).empty());
    EXPECT_NE(error.find("record"), std::string::npos) << error;
  }
  // Save files report it as Damaged, naming the file; with recovery on the file is set aside.
  TempDir dir;
  SaveFiles files(dir.path());
  files.saveString("a", "1", "x.es", kKeyed);
  files.saveString("b", "2", "x.es", kKeyed);
  files.saveString("c", "3", "x.es", kKeyed);
  std::string bytes = Bytes(dir.path() / "x.es");
  bytes[bytes.size() / 2] ^= 0x01;
  eng::writeFileAtomic(dir.path() / "x.es", bytes);
  try {
    (void)files.loadString("a", "x.es", kKeyed);
    ADD_FAILURE() << "no error";
  } catch (const SaveError& e) {
    EXPECT_EQ(e.kind(), SaveErrorKind::Damaged);
    EXPECT_NE(std::string(e.what()).find("save file x.es"), std::string::npos) << e.what();
  }
  std::vector<std::string> heard;
  files.recoverDamagedFiles([&](const std::string& f, const SaveError&) { heard.push_back(f); });
  EXPECT_FALSE(files.tryLoadString("a", "x.es", kKeyed));
  EXPECT_EQ(heard, std::vector<std::string>{"x.es"});
  EXPECT_EQ(Bytes(dir.path() / "x.es.damaged"), bytes);
}

// Files in the whole-file form the stores wrote before they kept journals: read as they are,
// migrated by the first write, and read alike afterwards.
TEST(Journal, AWholeFileStoreIsReadAndMigratedByItsFirstWrite) {
  TempDir dir;
  const eng::savefmt::Entries saved = {{"coins", {"int", std::string("\x39\x30\x00\x00", 4)}},
                                       {"name", {"string", "Spinner"}},
                                       {"0", {"string", "queued"}}};
  eng::writeFileAtomic(dir.path() / "old.es",
                       eng::savefmt::encodeEncrypted(saved, "GBSF", kKeyed.password, std::nullopt, kKeyed.iterations));
  eng::writeFileAtomic(dir.path() / "plain.es", eng::savefmt::encodePlain(saved, "GBSF"));
  eng::writeFileAtomic(dir.path() / eng::PlayerPrefs::kFileName,
                       eng::savefmt::encodePlain(
                           {{"level", {"i", std::string("\x0c\x00\x00\x00", 4)}}, {"nick", {"s", "Ann"}}}, "GBPP"));
  for (const auto& [file, settings] : {std::pair{"old.es", kKeyed}, std::pair{"plain.es", SaveSettings::Plain()}}) {
    SCOPED_TRACE(file);
    SaveFiles files(dir.path());
    EXPECT_EQ(files.loadInt("coins", file, settings), 12345);
    EXPECT_EQ(files.loadString("name", file, settings), "Spinner");
    files.saveString("name", "Spinner 2", file, settings);
    const std::string migrated = Bytes(dir.path() / file);
    EXPECT_EQ(eng::savefmt::formatOf(migrated, "GBSF"), settings.encrypt ? 'K' : 'J');
    SaveFiles again(dir.path());
    EXPECT_EQ(again.loadInt("coins", file, settings), 12345);
    EXPECT_EQ(again.loadString("name", file, settings), "Spinner 2");
    EXPECT_EQ(again.loadString("0", file, settings), "queued");
    EXPECT_EQ(eng::savefmt::readAny(migrated, "GBSF", settings.encrypt ? &settings.password : nullptr).size(), 3u);
  }
  {
    eng::PlayerPrefs prefs(dir.path());
    EXPECT_EQ(prefs.getInt("level"), 12);
    EXPECT_EQ(prefs.getString("nick"), "Ann");
    EXPECT_FALSE(prefs.loadError());
    prefs.setInt("level", 13);
  }
  EXPECT_EQ(eng::savefmt::formatOf(Bytes(dir.path() / eng::PlayerPrefs::kFileName), "GBPP"), 'J');
  eng::PlayerPrefs prefs(dir.path());
  EXPECT_EQ(prefs.getInt("level"), 13);
  EXPECT_EQ(prefs.getString("nick"), "Ann");
}

// Each change is one appended record; the journal is compacted as it grows, so a store written
// all the time stays about the size of what it holds.
TEST(Journal, AStoreWrittenOftenStaysSmallAndAppendsOneRecordPerChange) {
  TempDir dir;
  SaveFiles files(dir.path());
  eng::PlayerPrefs prefs(dir.path());
  for (int i = 0; i < 50; ++i) {
    files.saveString(std::to_string(i), "first", "ring.es", kKeyed);
    prefs.setString("slot" + std::to_string(i), "first");
  }
  int fileWrites = 0, prefWrites = 0;
  files.setWriteHook([&](const std::filesystem::path&) { ++fileWrites; });
  prefs.setWriteHook([&](const std::filesystem::path&) { ++prefWrites; });
  size_t largestFile = 0, largestPrefs = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string slot = std::to_string(i % 50);
    files.saveString(slot, std::string(200, 'a' + i % 26), "ring.es", kKeyed);
    prefs.setString("slot" + slot, std::string(200, 'a' + i % 26));
    prefs.setInt("point", i);
    if (i % 7 == 0) {
      files.deleteKey(std::to_string((i + 25) % 50), "ring.es", kKeyed);
      prefs.deleteKey("slot" + std::to_string((i + 25) % 50));
    }
    largestFile = std::max<size_t>(largestFile, std::filesystem::file_size(dir.path() / "ring.es"));
    largestPrefs = std::max<size_t>(largestPrefs, std::filesystem::file_size(prefs.path()));
  }
  EXPECT_EQ(fileWrites, 3000 + 3000 / 7 + 1);
  EXPECT_EQ(prefWrites, 2 * 3000 + 3000 / 7 + 1);
  // 50 values of about 250 bytes each: twice that and the slack, never the 3000 writes.
  EXPECT_LT(largestFile, 64u * 1024);
  EXPECT_LT(largestPrefs, 64u * 1024);

  SaveFiles again(dir.path());
  eng::PlayerPrefs prefsAgain(dir.path());
  EXPECT_EQ(prefsAgain.getInt("point"), 2999);
  EXPECT_EQ(again.keys("ring.es", kKeyed).size(), prefsAgain.stringKeysWithPrefix("slot").size());
  for (const auto& key : prefsAgain.stringKeysWithPrefix("slot"))
    EXPECT_EQ(again.loadString(key.substr(4), "ring.es", kKeyed), prefsAgain.getString(key)) << key;
}

// What was read stays in memory, but a file changed behind the store's back is read again.
TEST(Journal, AFileReplacedBehindTheStoreIsReadAgain) {
  TempDir dir;
  SaveFiles files(dir.path());
  files.saveString("v", "mine", "f.es", kKeyed);
  {
    SaveFiles other(dir.path());
    other.saveString("v", "theirs", "f.es", kKeyed);
  }
  EXPECT_EQ(files.loadString("v", "f.es", kKeyed), "theirs");
  eng::writeFileAtomic(dir.path() / "f.es", eng::savefmt::encodeEncrypted({{"v", {"string", "put back"}}}, "GBSF",
                                                                          kKeyed.password, std::nullopt, 1000));
  EXPECT_EQ(files.loadString("v", "f.es", kKeyed), "put back");
  std::filesystem::remove(dir.path() / "f.es");
  EXPECT_FALSE(files.keyExists("v", "f.es", kKeyed));
  files.saveString("w", "new", "f.es", kKeyed);
  EXPECT_EQ(SaveFiles(dir.path()).keys("f.es", kKeyed), std::vector<std::string>{"w"});
}
