#pragma once
// The running game with its chest slots, against the local backend served on a loopback port, the
// game and the backend on one fake clock that only the test moves. The backend serves the
// built-in data sets, with an attendance table that pays no jewels (so that a player's jewels are
// only what the test gives), and may seed every account's slots.
#include <memory>
#include <string>
#include <vector>

#include "BackendServer.h"
#include "DataSets.h"
#include "LocalBackend.h"
#include "engine/timing/Clock.h"
#include "game/app/LocalDataManager.h"
#include "game/chests/slots/MainChest_X.h"
#include "game/chests/slots/MainMenuSlotManager.h"
#include "game/equipment/EquipmentGame.h"
#include "support/ServerStops.h"

namespace slottest {

class SlotBackend {
 public:
  SlotBackend(std::shared_ptr<eng::FakeClock> clock, const std::vector<std::string>& slots) {
    localbackend::BackendConfig config;
    config.dbPath = ":memory:";
    config.errorLogPassword = eng::Settings::instance().get("save.password");
    config.clock = [clock] { return clock->UtcNow(); };
    config.utcOffset = [](int64_t) { return int64_t{0}; };
    backend_ = std::make_shared<localbackend::LocalBackend>(config);
    localbackend::DataSetOptions sets;
    sets.slots = slots;
    localbackend::InstallDataSets(*backend_, sets);
    // No attendance jewels, in a set newer than the game's own so that the game takes it too.
    auto balance = eng::json::parse(*backend_->GetServerState("BalanceData"));
    balance["BalanceDataVersion"] = balance["BalanceDataVersion"].get<int>() + 1;
    for (auto& row : balance["BalanceDataList"])
      if (row["KeyData"] == "Attendance") row["ValueData"] = eng::json::Json(std::vector<std::string>(28, "0")).dump();
    backend_->SetServerState("BalanceData", balance.dump());
    server_ = std::make_shared<localbackend::BackendServer>(*backend_, localbackend::ServerOptions{});
    server_->Start();
  }
  ~SlotBackend() { testsupport::ServerStops::Get().Stop(server_, {backend_}); }
  SlotBackend(const SlotBackend&) = delete;
  SlotBackend& operator=(const SlotBackend&) = delete;
  int port() const { return server_->port(); }
  localbackend::LocalBackend* operator->() { return backend_.get(); }

 private:
  std::shared_ptr<localbackend::LocalBackend> backend_;
  std::shared_ptr<localbackend::BackendServer> server_;
};

class SlotGame : public equiptest::EquipmentGame {
 protected:
  void SetUp() override {
    EquipmentGame::SetUp();
    eng::SetClock(clock);
  }
  void TearDown() override {
    EquipmentGame::TearDown();
    eng::SetClock(nullptr);
  }
  void StartWith(const std::vector<std::string>& slots) {
    backend = std::make_unique<SlotBackend>(clock, slots);
    temp.PointBackendAt(backend->port());
    Boot();
    ASSERT_TRUE(RunUntil([] { return Main::Instance() && Main::Instance()->Started(); })) << "no menu";
    ASSERT_TRUE(Settle());
  }
  MainMenuSlotManager& Slots() { return *Main::Instance()->mainMenuSlotManager; }
  MainChest_X& View(int i) { return *Slots().MainChestList[static_cast<size_t>(i)]; }
  // The look a view shows: "none", "waiting", "time", "locked", "open" or "" (none shown).
  static std::string Look(MainChest_X& v) {
    std::string out;
    const std::pair<const char*, eng::GameObject*> looks[] = {{"none", v.ChestNone.get()},
                                                              {"waiting", v.ChestWaiting.get()},
                                                              {"time", v.ChestTime.get()},
                                                              {"locked", v.ChestLocked.get()},
                                                              {"open", v.ChestOpen.get()}};
    for (auto [name, g] : looks)
      if (g && g->activeSelf()) out += (out.empty() ? "" : "+") + std::string(name);
    return out;
  }
  std::string Looks() {
    std::string out;
    for (int i = 0; i < 5; ++i) out += (i ? " " : "") + Look(View(i));
    return out;
  }
  std::string StoredStates() {
    std::string out;
    if (auto stored = MainMenuSlotManager::Stored())
      for (const auto& s : stored->ItemList) out += (out.empty() ? "" : " ") + std::to_string(s.State);
    return out;
  }

  std::shared_ptr<eng::FakeClock> clock =
      std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2026, 12, 29, 8, 0, 0));
  std::unique_ptr<SlotBackend> backend;
};

}  // namespace slottest
