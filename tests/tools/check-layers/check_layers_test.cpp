// scripts/check-layers on a small tree of its own: which includes it refuses, and that the
// allowlist of upward game includes can only shrink.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the real check-layers script in throwaway trees and judges it by its exit code and printed
// text. RunCheck writes a list of files into the caller's TempDir, copies the script in beside
// them and returns an Outcome. CleanTree is the shared baseline: one test runs it as it stands,
// the other lays one case's change over a new copy of it. A TempDir serves a single RunCheck,
// because copying the script onto an existing file throws.
struct File {
  std::string path;
  std::string text;
};

// A code of -1 means the shell did not exit normally, so it can't be taken for the script's own 0
// or 1.
struct Outcome {
  int code = -1;
  std::string output;
};

// Lays out the files (and the check itself) in a fresh tree and runs the check there.
Outcome RunCheck(const TempDir& dir, const std::vector<File>& files) {
  const fs::path root = dir.path();
  // Neither copy_file nor ofstream creates parent folders, so they are made before each write.
  fs::create_directories(root / "scripts");
  fs::copy_file(fs::path(GRUMBLE_SOURCE_DIR) / "scripts/check-layers", root / "scripts/check-layers");
  for (const File& f : files) {
    fs::create_directories((root / f.path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // script runs.
    std::ofstream(root / f.path) << f.text;
  }
  const fs::path out = root / "out.txt";
  // The order of the redirections matters: stdout goes to the file first, then stderr follows it
  // there, so both end up in output.
  const std::string command = "bash '" + (root / "scripts/check-layers").string() + "' >'" + out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  Outcome o;
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256
  // and is unpacked to 1 here.
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  o.output = text.str();
  return o;
}

// A tree that passes: each layer includes only downward, the game folders only their own and
// lower ones, and one upward include is allowlisted.
std::vector<File> CleanTree() {
  // The sources are never compiled, so an include may name a header the tree does not hold, such
  // as game/app/App.h. Login.cpp holds the upward include that the last entry allows.
  return {
      {"src/engine/core/A.h", "#pragma once\n"},
      {"src/protocol/P.h", "#include \"engine/core/A.h\"\n"},
      {"src/game/types/T.h", "#pragma once\n"},
      {"src/game/app/App.cpp", "#include \"game/types/T.h\"\n#include \"protocol/P.h\"\n"},
      {"src/game/menu/Menu.h", "#include \"game/app/App.h\"\n"},
      {"src/game/backend/Login.cpp", "#include \"game/menu/Menu.h\"\n"},
      {"src/driver/Run.cpp", "#include \"game/menu/Menu.h\"\n"},
      {"tools/local-backend/Server.cpp", "#include \"protocol/P.h\"\n"},
      {"tests/game/menu_test.cpp", "#include \"game/menu/Menu.h\"\n"},
      {"scripts/game-upward-includes.txt", "# allowed\nsrc/game/backend/Login.cpp game/menu/Menu.h\n"},
  };
}

TEST(CheckLayers, ACleanTreePassesAndSaysWhatIsLeft) {
  TempDir dir;
  Outcome o = RunCheck(dir, CleanTree());
  EXPECT_EQ(o.code, 0) << o.output;
  // The space after "types" pins it as a whole folder name, printed first and so lowest.
  EXPECT_NE(o.output.find("game folders, low to high: types "), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("1 allowlisted upward includes remain"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("layer check: ok"), std::string::npos) << o.output;
}

TEST(CheckLayers, EachBrokenRuleFailsWithItsReason) {
  struct Case {
    const char* what;
    std::vector<File> change;  // added to the clean tree, replacing a file of the same path
    const char* reason;
  };
  // Each reason is a piece of the expected output. The Login.cpp case swaps the include away but
  // keeps its allowlist line, which makes that line stale.
  const std::vector<Case> cases = {
      {"an upward game include not allowlisted",
       {{"src/game/app/Share.cpp", "#include \"game/menu/Menu.h\"\n"}},
       "src/game/app/Share.cpp includes game/menu/Menu.h upward"},
      {"an allowlist entry whose include is gone",
       {{"src/game/backend/Login.cpp", "#include \"game/app/App.h\"\n"}},
       "lists 'src/game/backend/Login.cpp game/menu/Menu.h', which is gone"},
      {"a game folder outside the order",
       {{"src/game/extra/X.h", "#pragma once\n"}},
       "src/game/extra is not in the game folder order"},
      {"a tool that reaches the game",
       {{"tools/local-backend/Db.cpp", "#include \"game/app/App.h\"\n"}},
       "tools/local-backend (tool) must not include game/"},
      {"a protocol header that reaches the platform",
       {{"src/protocol/Q.h", "#include <platform/http/HttpClient.h>\n"}},
       "src/protocol (protocol) must not include platform/"},
      {"the game reaching the drivers",
       {{"src/game/menu/M.cpp", "#include \"driver/Run.h\"\n"}},
       "src/game (game) must not include driver/"},
      {"an engine test reaching the game",
       {{"tests/engine/e_test.cpp", "#include \"game/app/App.h\"\n"}},
       "tests/engine (engine) must not include game/"},
      {"a benchmark folder without a layer", {{"bench/newbench/b.cpp", "int x;\n"}}, "bench/newbench has no layer"},
  };
  for (const Case& c : cases) {
    // A new copy per case keeps one case's change out of the next.
    std::vector<File> files = CleanTree();
    for (const File& f : c.change) {
      bool replaced = false;
      // Replacing by path keeps the tree at ten files for Login.cpp, while a new path such as
      // Share.cpp makes it eleven.
      for (File& old : files)
        if (old.path == f.path) old = f, replaced = true;
      if (!replaced) files.push_back(f);
    }
    TempDir dir;
    Outcome o = RunCheck(dir, files);
    // Exactly 1 is asked for, so a script that could not be started (bash gives 127) does not
    // count as a refusal.
    EXPECT_EQ(o.code, 1) << c.what << "\n" << o.output;
    EXPECT_NE(o.output.find(c.reason), std::string::npos) << c.what << "\n" << o.output;
    EXPECT_EQ(o.output.find("layer check: ok"), std::string::npos) << c.what << "\n" << o.output;
  }
}

}  // namespace
