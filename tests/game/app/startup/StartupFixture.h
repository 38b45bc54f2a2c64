#pragma once
// Runs the game's start-up in-process on a data folder of this test process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/app/GameScenes.h"
#include "game/app/StartupTrace.h"

namespace startup_test {

// One fresh folder per test process, set before anything reads the settings' data folder.
inline const std::string& DataFolder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/grumble-startup-XXXXXX";
    const char* made = mkdtemp(tmpl);
    std::string d = made ? made : "/tmp/grumble-startup";
    eng::Settings::instance().set("data.folder", d);
    static std::string removeAtExit = d;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removeAtExit, ec);
    });
    return d;
  }();
  return dir;
}

class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder();
    eng::Settings::instance().set("device.free_disk_mb", "");
    StartupTrace::Clear();
  }
  void TearDown() override { eng::Settings::instance().set("device.free_disk_mb", ""); }

  void Boot() { GameScenes::Boot(engine); }
  void Frames(int n) { engine.RunFrames(n, 1.0 / 60); }
  static long long FrameOf(const std::string& prefix) { return StartupTrace::FrameOf(prefix); }
  // Index of the first trace entry starting with prefix, or -1.
  static int IndexOf(const std::string& prefix) {
    const auto& e = StartupTrace::Entries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].step.compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
  }

  eng::Engine engine;
};

}  // namespace startup_test
