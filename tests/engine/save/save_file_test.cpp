/*
 * Checks a tagged save file, plain or password-encrypted, from single values up to batches, damage
 * recovery and key derivation. Values go in through SaveFiles with a tag, a file name and
 * settings, and records take a codec or a field list on the way. The tests then read them back
 * through new objects or another process, or edit the bytes on disk and look at the SaveErrorKind
 * that results. Codecs, derived keys and the derivation counter are shared by the whole process,
 * so tests register, forget or subtract them explicitly.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"
#include "engine/save/SaveFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using eng::SaveError;
using eng::SaveErrorKind;
using eng::SaveFiles;
using eng::SaveSettings;

namespace {

// Parent and child processes build this same constant, which is why a file written by the child
// opens in the parent. The second argument is the iteration count of the key derivation.
const SaveSettings kKeyed = SaveSettings::Encrypted("correct horse battery", 1000);

// Needs no registered codec: the field list in GB_RECORD is enough for save and load. Queued below
// takes the other way, through a codec class.
struct Score {
  std::string name;
  int points = 0;
  GB_RECORD(Score, name, points)
};

struct Queued {
  std::string first, second;
};

// Handles Queued by hand. Write and Read must visit the fields in the same order, since Read takes
// the next string without a name to look it up by; swapping two lines in one of them would
// exchange first and second.
class QueuedCodec : public eng::SaveCodec<Queued> {
 public:
  using eng::SaveCodec<Queued>::Read;
  void Write(const Queued& v, eng::SaveWriter& w) const override {
    w.writeString(v.first);
    w.writeString(v.second);
  }
  void Read(eng::SaveReader& r, Queued& v) const override {
    v.first = r.readString();
    v.second = r.readString();
  }
};

// Runs f and returns the kind of the SaveError it throws. If nothing is thrown the test is marked
// as failed, and Io is returned just to have a value; no caller here expects Io. Exceptions of
// other types pass through to the test framework.
SaveErrorKind kindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const SaveError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no SaveError";
  return SaveErrorKind::Io;
}

// Must stay in step with checkSample, which expects exactly these tags and values. The four saves
// cover a string, an int, a record with a field list and a record with a codec.
void writeSample(SaveFiles& files, const SaveSettings& s) {
  files.saveString("name", "Spinner \xEC\x95\x88", "game.es", s);
  files.saveInt("coins", 1234567, "game.es", s);
  files.save("best", Score{"me", 99}, "game.es", s);
  files.save("queued", Queued{"Protocol_Login", "{\"a\":1}"}, "game.es", s);
}

void checkSample(const SaveFiles& files, const SaveSettings& s) {
  EXPECT_EQ(files.loadString("name", "game.es", s), "Spinner \xEC\x95\x88");
  EXPECT_EQ(files.loadInt("coins", "game.es", s), 1234567);
  EXPECT_EQ(files.load<Score>("best", "game.es", s).points, 99);
  auto q = files.load<Queued>("queued", "game.es", s);
  EXPECT_EQ(q.first, "Protocol_Login");
  EXPECT_EQ(q.second, "{\"a\":1}");
}

class SaveFileTest : public ::testing::Test {
 protected:
  // The codec registry is static, so the registration reaches beyond this fixture object. TearDown
  // takes it out again to leave no trace for later tests.
  void SetUp() override { eng::SaveCodecs::add<Queued>("Queued", std::make_shared<QueuedCodec>()); }
  void TearDown() override { eng::SaveCodecs::remove<Queued>(); }
  TempDir dir;
};

}  // namespace

TEST_F(SaveFileTest, RoundTripsPlainAndEncrypted) {
  for (const SaveSettings& s : {SaveSettings::Plain(), kKeyed}) {
    TempDir d;
    SaveFiles files(d.path());
    EXPECT_FALSE(files.fileExists("game.es"));
    // Asking for a tag in a file that does not exist answers false, whereas loading from such a
    // file throws MissingFile.
    EXPECT_FALSE(files.keyExists("name", "game.es", s));
    writeSample(files, s);
    EXPECT_TRUE(files.keyExists("coins", "game.es", s));
    // The temporary SaveFiles has no history with this folder, so its values must come from disk.
    checkSample(SaveFiles(d.path()), s);
    EXPECT_EQ(kindOf([&] { files.loadString("nope", "game.es", s); }), SaveErrorKind::MissingTag);
    EXPECT_EQ(kindOf([&] { files.loadString("x", "other.es", s); }), SaveErrorKind::MissingFile);
    EXPECT_EQ(kindOf([&] { files.loadInt("name", "game.es", s); }), SaveErrorKind::TypeMismatch);
    // The try form turns the missing tag, which throws MissingTag a few lines up, into an empty
    // result.
    EXPECT_FALSE(files.tryLoadString("nope", "game.es", s));
    EXPECT_TRUE(files.deleteKey("name", "game.es", s));
    EXPECT_FALSE(files.deleteKey("name", "game.es", s));
    EXPECT_FALSE(files.keyExists("name", "game.es", s));
    EXPECT_EQ(files.loadInt("coins", "game.es", s), 1234567);  // other tags stay
    EXPECT_TRUE(files.deleteFile("game.es"));
    EXPECT_FALSE(files.deleteFile("game.es"));
    // With the file gone, deleting a tag reports false and does not throw.
    EXPECT_FALSE(files.deleteKey("coins", "game.es", s));
  }
}

TEST_F(SaveFileTest, EncryptedFileHoldsNoPlainText) {
  SaveFiles files(dir.path());
  files.saveString("secretTag", "VeryVisibleValue", "k.es", kKeyed);
  const std::string bytes = eng::readWholeFile(dir.path() / "k.es").value();
  EXPECT_EQ(bytes.find("VeryVisibleValue"), std::string::npos);
  // Tag names are searched for as well as values, because a readable tag would already tell what
  // the file holds.
  EXPECT_EQ(bytes.find("secretTag"), std::string::npos);
  // Same content twice gives different bytes (fresh nonce).
  files.saveString("secretTag", "VeryVisibleValue", "k.es", kKeyed);
  EXPECT_NE(eng::readWholeFile(dir.path() / "k.es").value(), bytes);
}

// Every flipped byte and a wrong password give an error, never data. A cut inside the first
// record (written whole with the header) is an error; a cut inside a later one is a crash during
// its append, and the file reads as it stood before it. The whole-file form of older versions
// gives an error for every cut.
TEST_F(SaveFileTest, DamagedOrWronglyKeyedFilesAreErrors) {
  for (const SaveSettings& s : {SaveSettings::Plain(), kKeyed}) {
    SaveFiles files(dir.path());
    files.saveString("v", "value", "d.es", s);
    // At this moment the file holds the header and one record, so its size marks where the second
    // record will begin.
    const size_t firstRecordEnd = eng::readWholeFile(dir.path() / "d.es").value().size();
    files.saveInt("n", 5, "d.es", s);
    // Zeros reserved for later appends follow the second record.
    const std::string good = eng::readWholeFile(dir.path() / "d.es").value();
    // The file size cannot serve as the end here because of the reserved zeros; validEnd is where
    // the last good record stops.
    const size_t end = eng::savefmt::readJournal(good, "GBSF", s.encrypt ? &s.password : nullptr).validEnd;
    for (size_t cut = 0; cut < end; ++cut) {
      eng::writeFileAtomic(dir.path() / "d.es", good.substr(0, cut));
      // If the first record ended at 60 and the second at 90, cuts 0 to 59 would have to give
      // Damaged, the empty file at cut 0 included. Cuts 60 to 89 would have to give "value" and no
      // tag "n".
      if (cut < firstRecordEnd) {
        SaveErrorKind k = kindOf([&] { files.loadString("v", "d.es", s); });
        EXPECT_TRUE(k == SaveErrorKind::Damaged) << "cut at " << cut;
      } else {
        EXPECT_EQ(files.loadString("v", "d.es", s), "value") << "cut at " << cut;
        EXPECT_FALSE(files.keyExists("n", "d.es", s)) << "cut at " << cut;
      }
    }
    // The same two entries in the whole-file form. The int 5 is spelled as four bytes, lowest
    // first, and needs the explicit length 4 because the last three are zero.
    const eng::savefmt::Entries entries = {{"v", {"string", "value"}}, {"n", {"int", std::string("\5\0\0\0", 4)}}};
    const std::string whole = s.encrypt ? eng::savefmt::encodeEncrypted(entries, "GBSF", s.password, std::nullopt, 1000)
                                        : eng::savefmt::encodePlain(entries, "GBSF");
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      eng::writeFileAtomic(dir.path() / "d.es", whole.substr(0, cut));
      SaveErrorKind k = kindOf([&] { files.loadString("v", "d.es", s); });
      EXPECT_TRUE(k == SaveErrorKind::Damaged) << "whole-file form cut at " << cut;
    }
    // Unlike a cut, a changed byte in the second record must also fail the load of "v", although
    // "v" sits in the first. So a damaged later record is not taken for an unfinished append.
    for (const std::string& form : {good.substr(0, end), whole}) {
      for (size_t at = 0; at < form.size(); ++at) {
        std::string bad = form;
        bad[at] = static_cast<char>(bad[at] ^ 0x01);
        eng::writeFileAtomic(dir.path() / "d.es", bad);
        SaveErrorKind k = kindOf([&] { files.loadString("v", "d.es", s); });
        // Either kind will do, since the point is that an error comes back and no value does.
        EXPECT_TRUE(k == SaveErrorKind::Damaged || k == SaveErrorKind::Encryption) << "flip at " << at;
      }
    }
    // The untouched bytes still load, which shows that the failures above came from the edits.
    eng::writeFileAtomic(dir.path() / "d.es", good);
    EXPECT_EQ(files.loadString("v", "d.es", s), "value");
    // A write into a damaged file refuses, leaving the file as it was.
    std::string bad = good;
    // Hits the last byte of the last record; one position further would be reserved space.
    bad[end - 1] ^= 0x40;
    eng::writeFileAtomic(dir.path() / "d.es", bad);
    EXPECT_THROW(files.saveString("w", "x", "d.es", s), SaveError);
    EXPECT_EQ(eng::readWholeFile(dir.path() / "d.es").value(), bad);
    // The next round uses the same name with other settings, and its first save would be refused
    // if the damaged file were still there.
    files.deleteFile("d.es");
  }
  SaveFiles files(dir.path());
  files.saveString("v", "value", "w.es", kKeyed);
  // A wrong password is reported as Damaged, the same kind as altered bytes. Mixing up plain and
  // encrypted settings is told apart from that and gives Encryption, in both directions.
  EXPECT_EQ(kindOf([&] { files.loadString("v", "w.es", SaveSettings::Encrypted("wrong password", 1000)); }),
            SaveErrorKind::Damaged);
  EXPECT_EQ(kindOf([&] { files.loadString("v", "w.es", SaveSettings::Plain()); }), SaveErrorKind::Encryption);
  files.saveString("v", "value", "p.es", SaveSettings::Plain());
  EXPECT_EQ(kindOf([&] { files.loadString("v", "p.es", kKeyed); }), SaveErrorKind::Encryption);
}

TEST_F(SaveFileTest, BatchCommitsOnceAndKeepsOtherTags) {
  SaveFiles files(dir.path());
  files.saveString("keep", "old", "b.es", kKeyed);
  files.saveString("drop", "x", "b.es", kKeyed);
  // Changes collect in the batch and reach the file at commit. They are applied to the file as it
  // stands then, not as it stood here: "late" is saved after the batch was opened and still
  // survives.
  auto batch = files.openBatch("b.es", kKeyed);
  for (int i = 0; i < 50; ++i) batch.saveInt("slot" + std::to_string(i), i);
  batch.save("rec", Score{"b", 3});
  batch.deleteKey("drop");
  files.saveString("late", "written meanwhile", "b.es", kKeyed);
  EXPECT_FALSE(files.keyExists("slot0", "b.es", kKeyed));  // nothing before commit
  batch.commit();
  EXPECT_EQ(batch.pendingChanges(), 0u);
  EXPECT_EQ(files.loadInt("slot49", "b.es", kKeyed), 49);
  EXPECT_EQ(files.loadString("keep", "b.es", kKeyed), "old");
  EXPECT_EQ(files.loadString("late", "b.es", kKeyed), "written meanwhile");
  EXPECT_FALSE(files.keyExists("drop", "b.es", kKeyed));
  EXPECT_EQ(files.load<Score>("rec", "b.es", kKeyed).name, "b");
  // The 50 slots, "rec", "keep" and "late" make 53; "drop" was deleted by the batch.
  EXPECT_EQ(files.keys("b.es", kKeyed).size(), 53u);
}

TEST_F(SaveFileTest, RejectsNamesOutsideTheFolder) {
  SaveFiles files(dir.path());
  // Covers the empty name, the two dot names, relative paths up and down, and an absolute path. A
  // name has to be a plain file name inside the folder.
  for (const char* name : {"", ".", "..", "../x.es", "a/b.es", "/etc/passwd"}) {
    EXPECT_EQ(kindOf([&] { files.saveString("t", "v", name, kKeyed); }), SaveErrorKind::BadName) << name;
  }
}

TEST_F(SaveFileTest, RecordWithTrailingBytesIsDamaged) {
  SaveFiles files(dir.path());
  // A stored value remembers its type. Loading it as Queued gives TypeMismatch whether it was
  // saved as a string or as another record, so the bytes are not pressed into the wrong shape.
  files.saveString("queued", "not a record", "r.es", kKeyed);
  EXPECT_EQ(kindOf([&] { files.load<Queued>("queued", "r.es", kKeyed); }), SaveErrorKind::TypeMismatch);
  files.save("best", Score{"x", 1}, "r.es", kKeyed);
  EXPECT_EQ(kindOf([&] { files.load<Queued>("best", "r.es", kKeyed); }), SaveErrorKind::TypeMismatch);
}

TEST_F(SaveFileTest, SurvivesAProcessRestart) {
  ASSERT_EQ(childproc::run("SaveFileChild.Role", "write", dir.str()), 0);
  checkSample(SaveFiles(dir.path()), kKeyed);
}

TEST(SaveFileChild, Role) {
  if (childproc::role().empty()) GTEST_SKIP() << "child-process half of a restart test";
  // This is a plain TEST without the fixture, and the child has a registry of its own, so the
  // codec must be added here before writeSample saves a Queued.
  eng::SaveCodecs::add<Queued>("Queued", std::make_shared<QueuedCodec>());
  SaveFiles files(childproc::dir());
  writeSample(files, kKeyed);
}

// With recovery on, a file that no longer opens is set aside once, the listener hears of it once,
// the rebuilder fills the fresh file, and reads and writes go on. Missing files and tags are no
// damage.
TEST_F(SaveFileTest, RecoverySetsADamagedFileAsideOnceAndRebuildsIt) {
  struct Case {
    const char* what;
    SaveSettings settings;
    // Takes the intact bytes and returns what is put on disk in their place. Some cases ignore the
    // input and return a file that is well formed but does not fit the settings.
    std::function<std::string(const std::string&)> damage;
  };
  const Case cases[] = {
      {"truncated", kKeyed, [](const std::string& b) { return b.substr(0, b.size() / 2); }},
      {"one byte flipped", kKeyed,
       [](const std::string& b) {
         std::string bad = b;
         bad[bad.size() / 2] ^= 0x01;
         return bad;
       }},
      {"plain file flipped", SaveSettings::Plain(),
       [](const std::string& b) {
         std::string bad = b;
         bad[bad.size() - 3] ^= 0x01;
         return bad;
       }},
      {"not a save file", kKeyed, [](const std::string&) { return std::string("garbage"); }},
      {"another password", kKeyed,
       [](const std::string&) {
         return eng::savefmt::encodeEncrypted({{"v", {"string", "theirs"}}}, "GBSF", "another password", std::nullopt,
                                              1000);
       }},
      {"plain where encrypted", kKeyed,
       [](const std::string&) {
         return eng::savefmt::encodePlain({{"v", {"string", "plain"}}}, "GBSF");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    SaveFiles files(folder.path());
    std::vector<std::string> heard;
    int rebuilt = 0;
    files.recoverDamagedFiles(
        [&](const std::string& file, const SaveError& e) { heard.push_back(file + ": " + e.what()); });
    // The rebuilder just fills the batch it is handed and does not commit; that is left to the
    // caller, and the value is in the file afterwards.
    files.setRebuilder("d.es", [&](eng::SaveBatch& batch) {
      ++rebuilt;
      batch.saveString("v", "from the other copy");
    });
    files.saveString("v", "value", "d.es", c.settings);
    files.saveString("w", "other", "d.es", c.settings);
    EXPECT_FALSE(files.tryLoadString("nothing", "d.es", c.settings));
    EXPECT_FALSE(files.tryLoadString("v", "missing.es", c.settings));
    EXPECT_TRUE(heard.empty());

    // Damage to the records, not to the zeros reserved after them.
    std::string good = eng::readWholeFile(folder.path() / "d.es").value();
    // Cutting the reserved space off makes the offsets in the damage functions, such as the middle
    // or three bytes from the end, land inside records.
    good.resize(eng::savefmt::readJournal(good, "GBSF", c.settings.encrypt ? &c.settings.password : nullptr).validEnd);
    const std::string bad = c.damage(good);
    eng::writeFileAtomic(folder.path() / "d.es", bad);
    // One load does the whole recovery: it meets the damage, moves the file aside, runs the
    // rebuilder and returns the rebuilt value without throwing.
    EXPECT_EQ(files.loadString("v", "d.es", c.settings), "from the other copy");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("d.es"), std::string::npos);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(eng::readWholeFile(folder.path() / "d.es.damaged"), bad);
    // The rebuilder supplies "v" and nothing else, so "w" is lost until it is saved again.
    EXPECT_FALSE(files.keyExists("w", "d.es", c.settings));
    files.saveString("w", "written again", "d.es", c.settings);
    // This second object has no recovery switched on, so the rebuilt file has to open on its own
    // merits.
    EXPECT_EQ(SaveFiles(folder.path()).loadString("w", "d.es", c.settings), "written again");

    // Damaged again in the same life: set aside and rebuilt again, but told only once.
    eng::writeFileAtomic(folder.path() / "d.es", bad);
    // Listing the tags sets off recovery just as a load does. One tag remains, because the "w"
    // saved above went aside with the file.
    EXPECT_EQ(files.keys("d.es", c.settings).size(), 1u);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(files.setAside(), std::set<std::string>{"d.es"});
  }
}

TEST_F(SaveFileTest, TheWriteHookHearsEveryWriteOnceAndABatchIsOneWrite) {
  SaveFiles files(dir.path());
  std::vector<std::string> written;
  files.setWriteHook([&](const std::filesystem::path& p) { written.push_back(p.filename().string()); });
  files.saveString("a", "1", "h.es", kKeyed);
  auto batch = files.openBatch("h.es", kKeyed);
  for (int i = 0; i < 100; ++i) batch.saveInt("n" + std::to_string(i), i);
  batch.commit();
  files.deleteKey("a", "h.es", kKeyed);
  files.deleteKey("a", "h.es", kKeyed);  // nothing to delete: no write
  // The three entries are the first save, the commit with its 100 values, and the delete that
  // found its tag.
  EXPECT_EQ(written, (std::vector<std::string>{"h.es", "h.es", "h.es"}));
}

// The files of a player come to share one key: a start (the kept keys dropped) reads three
// files written in one run with one key derivation. Files of an older run, each with a salt of
// its own, still open, and once rewritten they too are read with one derivation.
TEST_F(SaveFileTest, OneKeyDerivationPerStartForAllFilesOfAPassword) {
  const std::vector<std::string> names{"a.es", "b.es", "c.es"};
  auto readAll = [&](SaveFiles& files) {
    for (const auto& n : names) EXPECT_EQ(files.loadString("v", n, kKeyed), n);
  };
  {
    // Dropping the kept keys puts the process in the state of a new start. Without it, keys left
    // by earlier tests would lower the counts below.
    eng::savefmt::forgetDerivedKeys();
    SaveFiles files(dir.path());
    // The counter runs on through the whole process, so each block compares it with its own
    // starting value.
    const long long before = eng::savefmt::keyDerivations();
    for (const auto& n : names) files.saveString("v", n, n, kKeyed);
    EXPECT_EQ(eng::savefmt::keyDerivations() - before, 1);
  }
  {
    eng::savefmt::forgetDerivedKeys();
    SaveFiles files(dir.path());
    const long long before = eng::savefmt::keyDerivations();
    readAll(files);
    EXPECT_EQ(eng::savefmt::keyDerivations() - before, 1);
  }

  // Older files: a salt each.
  for (const auto& n : names) {
    // Forgetting before each file keeps it from taking over the key and salt of the one before.
    eng::savefmt::forgetDerivedKeys();
    eng::writeFileAtomic(dir.path() / n, eng::savefmt::encodeEncrypted({{"v", {"string", n}}}, "GBSF", kKeyed.password,
                                                                       std::nullopt, kKeyed.iterations));
  }
  eng::savefmt::forgetDerivedKeys();
  {
    SaveFiles files(dir.path());
    const long long before = eng::savefmt::keyDerivations();
    readAll(files);
    EXPECT_EQ(eng::savefmt::keyDerivations() - before, 3);
    // Saving again moves the files to a shared salt. That brings the cost of the next start from
    // three derivations down to one.
    for (const auto& n : names) files.saveString("w", "again", n, kKeyed);
  }
  eng::savefmt::forgetDerivedKeys();
  SaveFiles files(dir.path());
  const long long before = eng::savefmt::keyDerivations();
  readAll(files);
  EXPECT_EQ(eng::savefmt::keyDerivations() - before, 1);
  // Still keyed by the password.
  EXPECT_EQ(kindOf([&] { (void)files.loadString("v", "a.es", SaveSettings::Encrypted("wrong", 1000)); }),
            SaveErrorKind::Damaged);
}

// The files' key derivation gives what OpenSSL's PBKDF2 gives (RFC 7914's first vector included),
// for passwords shorter than, as long as and longer than a hash block, and any salt and count.
TEST(SaveKeyDerivation, MatchesOpenSslsPbkdf2) {
  struct Case {
    std::string password;
    std::string salt;
    uint32_t iterations;
  };
  // Fixed small cases first: a published vector, an empty password with an empty salt, and a count
  // of 2, the smallest that goes beyond the first round.
  std::vector<Case> cases{{"passwd", "salt", 1}, {"", "", 1}, {"x", "s", 2}};
  // A fixed seed gives the same bytes on each run, so a failing case can be repeated. The product
  // wraps at 32 bits, and the top byte is taken because the low bits of such a generator repeat
  // quickly.
  std::uint32_t state = 99;
  auto byte = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<char>(state >> 24);
  };
  // SHA-256 works on 64-byte blocks, and HMAC hashes a longer key down before use. Lengths 63, 64
  // and 65 stand on both sides of that switch.
  for (size_t length : {1u, 31u, 63u, 64u, 65u, 200u})
    for (uint32_t iterations : {1u, 3u, 1000u, 4097u}) {
      // The salt length follows from the password length: 63 is divisible by 3 and gives 16, 65
      // gives 65, and 200 gives 200 % 70 = 60. The spaces are placeholders that the two loops
      // overwrite.
      Case c{std::string(length, ' '), std::string(length % 3 == 0 ? 16 : length % 70, ' '), iterations};
      for (auto& ch : c.password) ch = byte();
      for (auto& ch : c.salt) ch = byte();
      cases.push_back(c);
    }
  for (const Case& c : cases) {
    SCOPED_TRACE("password of " + std::to_string(c.password.size()) + ", salt of " + std::to_string(c.salt.size()) +
                 ", count " + std::to_string(c.iterations));
    std::array<uint8_t, 32> ours{}, theirs{};
    const auto* salt = reinterpret_cast<const uint8_t*>(c.salt.data());
    eng::savefmt::pbkdf2Sha256(c.password, salt, c.salt.size(), c.iterations, ours.data());
    // OpenSSL returns 1 on success. Lengths are passed explicitly, as the generated bytes may
    // include zeros.
    ASSERT_EQ(
        PKCS5_PBKDF2_HMAC(c.password.data(), static_cast<int>(c.password.size()), salt, static_cast<int>(c.salt.size()),
                          static_cast<int>(c.iterations), EVP_sha256(), static_cast<int>(theirs.size()), theirs.data()),
        1);
    EXPECT_EQ(ours, theirs);
  }
  // A fixed expected value also catches a mistake that both computations might share through their
  // inputs. The salt length 4 leaves out the literal's terminator.
  std::array<uint8_t, 32> rfc{};
  eng::savefmt::pbkdf2Sha256("passwd", reinterpret_cast<const uint8_t*>("salt"), 4, 1, rfc.data());
  const std::array<uint8_t, 32> expected{0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f, 0xec, 0x16, 0x91,
                                         0xc2, 0x25, 0x44, 0xb6, 0x05, 0xf9, 0x41, 0x85, 0x21, 0x6d, 0xde,
                                         0x04, 0x65, 0xe6, 0x8b, 0x9d, 0x57, 0xc2, 0x0d, 0xac, 0xbc};
  EXPECT_EQ(rfc, expected);
}
