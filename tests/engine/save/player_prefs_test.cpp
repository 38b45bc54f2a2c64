/*
 * Drives a persistent key-value store of strings and ints through setters, deletion, saving and
 * loading. Most checks write with one object and read with a second one on the same folder, so
 * what they see came from the file and not from the first object's memory. The restart test goes
 * further and lets a child process write, then check, the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/save/AtomicFile.h"
#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveError.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

// An absent result becomes an empty string, so a file that was not created shows up as a failed
// comparison.
std::string fileBytes(const std::filesystem::path& p) { return eng::readWholeFile(p).value_or(""); }

}  // namespace

TEST(PlayerPrefs, TypedValuesHasDeleteAndDeleteAll) {
  TempDir dir;
  eng::PlayerPrefs prefs(dir.path());
  EXPECT_FALSE(prefs.hasKey("a"));
  EXPECT_EQ(prefs.getString("a", "def"), "def");
  // The length 9 must be given: built from the bare literal, the string would end at the zero byte
  // after "bin".
  prefs.setString("a", std::string("bin\0ary \xFF", 9));
  prefs.setInt("n", -42);
  prefs.setString("empty", "");
  EXPECT_EQ(prefs.getString("a"), std::string("bin\0ary \xFF", 9));
  EXPECT_EQ(prefs.getInt("n"), -42);
  EXPECT_TRUE(prefs.hasKey("empty"));
  // A key read as the other type gives the default.
  EXPECT_EQ(prefs.getInt("a", 7), 7);
  EXPECT_EQ(prefs.getString("n", "x"), "x");
  prefs.deleteKey("a");
  EXPECT_FALSE(prefs.hasKey("a"));

  eng::PlayerPrefs again(dir.path());  // a fresh object reads the file
  EXPECT_EQ(again.getInt("n"), -42);
  EXPECT_FALSE(again.hasKey("a"));
  again.deleteAll();
  EXPECT_EQ(eng::PlayerPrefs(dir.path()).size(), 0u);
  // Nothing but the preferences file is left behind (no temp files).
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(PlayerPrefs, AutoSaveOffWritesOnSave) {
  TempDir dir;
  eng::PlayerPrefs prefs(dir.path());
  prefs.setAutoSave(false);
  prefs.setInt("k", 5);
  // The key is in the memory of prefs by now, but a new object sees the file, which has not been
  // written yet.
  EXPECT_FALSE(eng::PlayerPrefs(dir.path()).hasKey("k"));
  prefs.save();
  EXPECT_EQ(eng::PlayerPrefs(dir.path()).getInt("k"), 5);
}

TEST(PlayerPrefs, DamagedFileIsSetAsideAndReported) {
  // The returned bytes are built before p and d are destroyed, so they outlive the folder they
  // came from.
  const std::string good = [] {
    TempDir d;
    eng::PlayerPrefs p(d.path());
    p.setString("coins", "100");
    return fileBytes(p.path());
  }();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"bit flipped",
       [&] {
         std::string b = good;
         b[b.size() / 2] ^= 0x10;
         return b;
       }()},
      {"not ours", "hello"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    eng::writeFileAtomic(dir.path() / eng::PlayerPrefs::kFileName, c.bytes);
    eng::PlayerPrefs prefs(dir.path());
    EXPECT_FALSE(prefs.hasKey("coins")) << c.name;
    ASSERT_TRUE(prefs.loadError()) << c.name;
    EXPECT_EQ(fileBytes(dir.path() / (std::string(eng::PlayerPrefs::kFileName) + ".damaged")), c.bytes) << c.name;
    prefs.setInt("fresh", 1);  // the store goes on working
    EXPECT_EQ(eng::PlayerPrefs(dir.path()).getInt("fresh"), 1);
  }
}

TEST(PlayerPrefs, SurvivesAProcessRestart) {
  TempDir dir;
  ASSERT_EQ(childproc::run("PlayerPrefsChild.Role", "write", dir.str()), 0);
  // Must be constructed after the child has ended, so that it loads what the child wrote.
  eng::PlayerPrefs prefs(dir.path());
  EXPECT_EQ(prefs.getString("name"), "grumble \xEC\x95\x88");
  EXPECT_EQ(prefs.getInt("level"), 12);
  // No save() follows: the second child finds 13 because a set writes at once unless auto-save is
  // off.
  prefs.setInt("level", 13);
  EXPECT_EQ(childproc::run("PlayerPrefsChild.Role", "check", dir.str()), 0);
}

// Runs only inside a child process started by the test above.
TEST(PlayerPrefsChild, Role) {
  const std::string role = childproc::role();
  if (role.empty()) GTEST_SKIP() << "child-process half of a restart test";
  eng::PlayerPrefs prefs(childproc::dir());
  if (role == "write") {
    prefs.setString("name", "grumble \xEC\x95\x88");
    prefs.setInt("level", 12);
  } else {
    EXPECT_EQ(prefs.getInt("level"), 13);
    EXPECT_EQ(prefs.getString("name"), "grumble \xEC\x95\x88");
  }
}
