#pragma once
// Runs the game's start-up in-process, each test on a fresh data folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/app/GameScenes.h"
#include "game/app/LocalStorage.h"
#include "game/app/StartupTrace.h"

namespace startup_test {

// A fresh data folder with the stores' storage on it, used by the start-up scene while it lives.
class TempStorage {
 public:
  TempStorage() {
    char tmpl[] = "/tmp/grumble-startup-XXXXXX";
    const char* made = mkdtemp(tmpl);
    folder_ = made ? made : "/tmp/grumble-startup";
    oldFolder_ = eng::Settings::instance().get("data.folder");
    eng::Settings::instance().set("data.folder", folder_.string());
    storage_ = std::make_unique<LocalStorage>(folder_, eng::Settings::instance());
    GameScenes::SetStorage(storage_.get());
  }
  ~TempStorage() {
    GameScenes::SetStorage(nullptr);
    storage_.reset();
    eng::Settings::instance().set("data.folder", oldFolder_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TempStorage(const TempStorage&) = delete;
  TempStorage& operator=(const TempStorage&) = delete;

  LocalStorage& storage() { return *storage_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string oldFolder_;
  std::unique_ptr<LocalStorage> storage_;
};

class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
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

  TempStorage temp;
  eng::Engine engine;
};

}  // namespace startup_test
