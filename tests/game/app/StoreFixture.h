/*
 * Wires one storage object to the device id, player data, game data and session stores built over
 * it, and points its reporter and clock at variables the test owns. The test class keeps those
 * variables across restarts, so a value read after a restart has to come from the folder, while
 * reports and time carry on.
 */
#pragma once
// A complete set of local stores on a fresh data folder, with failures captured instead of sent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Settings.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/SessionManager.h"
#include "support/TempDir.h"

struct Stores {
  Stores(const std::filesystem::path& dir, eng::Settings& settings, std::vector<std::string>* reports, int64_t* ticks)
      : storage(dir, settings) {
    storage.setReporter([reports](ZarqErrorManager::ErrorTitle t, const std::string& msg) {
      if (reports) reports->push_back(std::string(ZarqErrorManager::TitleName(t)) + ": " + msg);
    });
    if (ticks) storage.setClock([ticks] { return *ticks; });
    device = std::make_unique<InstantDeviceID>(storage);
    // The id is looked up through the device object at call time, so an id made after construction
    // is seen. The raw pointer needs device to outlive local and game, which the member order
    // ensures.
    auto id = [d = device.get()] { return d->GetDeviceID(); };
    local = std::make_unique<LocalDataManager>(storage, id);
    game = std::make_unique<GameLocalDataManager>(storage, *local, id);
    session = std::make_unique<SessionManager>(storage);
  }
  LocalStorage storage;
  std::unique_ptr<InstantDeviceID> device;
  std::unique_ptr<LocalDataManager> local;
  std::unique_ptr<GameLocalDataManager> game;
  std::unique_ptr<SessionManager> session;
};

class StoreTest : public ::testing::Test {
 protected:
  // 2024-01-01 00:00:00 UTC in ticks.
  static constexpr int64_t kStartTicks = 638396640000000000LL;

  void SetUp() override { settings.set("device.id_source", "fixed:lnx1-test-device"); }
  // A fresh run: new objects (empty memory layers) over the same folder.
  Stores& restart() {
    // The new set is built before the old one is destroyed, and references from an earlier call
    // dangle afterwards.
    stores = std::make_unique<Stores>(dir.path(), settings, &reports, &ticks);
    return *stores;
  }
  bool reported(const std::string& part) const {
    for (const auto& r : reports)
      if (r.find(part) != std::string::npos) return true;
    return false;
  }

  TempDir dir;
  eng::Settings settings;
  std::vector<std::string> reports;
  int64_t ticks = kStartTicks;
  // Declared last so it is destroyed first, while the reports and ticks it points to still exist.
  std::unique_ptr<Stores> stores;
};
