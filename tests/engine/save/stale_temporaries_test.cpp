// Temporary files of the atomic writer that a killed writer left behind are removed; files of
// running writers and files that only look alike stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/save/AtomicFile.h"
#include "support/TempDir.h"

namespace {

// The pid of a process that has ended.
pid_t EndedPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

void Touch(const std::filesystem::path& p) { std::ofstream(p) << "partial"; }

}  // namespace

TEST(StaleTemporaries, OnlyFilesOfEndedWritersGo) {
  TempDir dir;
  const std::string dead = std::to_string(EndedPid());
  const std::string self = std::to_string(getpid());
  const std::string parent = std::to_string(getppid());
  std::filesystem::create_directories(dir.path() / "images");
  struct Case {
    std::string name;
    bool removed;
  };
  const Case cases[] = {
      {"SaveData_47.es.tmp-" + dead + "-0", true},
      {"prefs.json.tmp-" + dead + "-17", true},
      {"images/x.png.tmp-" + dead + "-3", true},
      {"SaveData_47.es.tmp-" + self + "-0", false},    // this process is writing it
      {"SaveData_47.es.tmp-" + parent + "-0", false},  // a running process is writing it
      {"SaveData_47.es", false},
      {"notes.tmp-" + dead, false},  // no counter
      {"notes.tmp-x-1", false},
      {"notes.tmp-" + dead + "-1.bak", false},
      {".tmp-" + dead + "-1", false},  // no file name before the mark
  };
  for (const Case& c : cases) Touch(dir.path() / c.name);
  size_t expected = 0;
  for (const Case& c : cases) expected += c.removed;
  EXPECT_EQ(eng::removeStaleTemporaries(dir.path()), expected);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !c.removed) << c.name;
  // A second pass finds nothing; a missing folder is not an error.
  EXPECT_EQ(eng::removeStaleTemporaries(dir.path()), 0u);
  EXPECT_EQ(eng::removeStaleTemporaries(dir.path() / "missing"), 0u);
}
