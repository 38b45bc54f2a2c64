#pragma once
// The whole game start-up against the local backend: the backend runs in this process on a free
// loopback port with a store of its own; each device is a fresh data folder, and starting the
// game on one runs the splash, the start-up scene (with the account managers installed on the
// root) and the main menu, whose last step logs in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/StartupTrace.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/compose/AccountSetup.h"
#include "game/compose/GameScenes.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "support/Seams.h"
#include "support/ServerStops.h"

namespace logintest {

// A fresh folder, removed with the object.
class Folder {
 public:
  Folder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "grumble-login-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ReportLine {
  ZarqErrorManager::ErrorTitle title;
  std::string message;
};

// Servers of finished tests stop in the background (tests/support/ServerStops.h).
inline void BuryServer(std::unique_ptr<localbackend::BackendServer> server,
                       std::unique_ptr<localbackend::LocalBackend> backend) {
  testsupport::ServerStops::Get().Stop(std::shared_ptr<localbackend::BackendServer>(std::move(server)),
                                       {std::shared_ptr<localbackend::LocalBackend>(std::move(backend))});
}

// 2024-03-05 10:00 UTC, a Tuesday.
inline constexpr eng::Ticks kNow = 638452296000000000LL;

class AccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    StartupTrace::Clear();
    clock = std::make_shared<eng::FakeClock>(kNow);
    eng::SetClock(clock);
    auto& settings = eng::Settings::instance();
    for (const char* key : {"backend.scheme", "backend.host", "backend.port", "backend.path", "data.folder",
                            "reachability.force", "device.free_disk_mb"})
      savedSettings[key] = settings.get(key);
    localbackend::BackendConfig config;
    config.dbPath = ":memory:";
    config.errorLogPassword = settings.get("save.password");
    config.clock = [c = clock] { return c->UtcNow(); };
    backend = std::make_unique<localbackend::LocalBackend>(config);
    server = std::make_unique<localbackend::BackendServer>(*backend, localbackend::ServerOptions{});
    server->Start();
    settings.set("backend.scheme", "http");
    settings.set("backend.host", "127.0.0.1");
    settings.set("backend.port", std::to_string(server->port()));
    settings.set("backend.path", "");
    settings.set("reachability.force", "online");
    settings.set("device.free_disk_mb", "");
    RecordReports();
  }

  void TearDown() override {
    StopGame();
    backend->SetInterceptor(nullptr);
    BuryServer(std::move(server), std::move(backend));
    auto& settings = eng::Settings::instance();
    for (const auto& [key, value] : savedSettings) settings.set(key, value);
    ResetSeams();
    eng::SetClock(nullptr);
  }

  // Reports of the account managers go to `reports` (set again after ResetSeams).
  void RecordReports() {
    Seam<AccountLinks>().report = [this](ZarqErrorManager::ErrorTitle t, const std::string& m,
                                         const std::vector<std::string>&) {
      reports.push_back({t, m});
    };
  }
  bool Reported(const std::string& part) const {
    for (const auto& r : reports)
      if (r.message.find(part) != std::string::npos) return true;
    return false;
  }

  // Starts the game on a device's data folder and runs it to the main menu, as a fresh process
  // would: no request class holds a callback yet.
  void StartGame(const Folder& device) {
    StopGame();
    // A fresh process's request classes and screens, with the account links the test set.
    const AccountLinks links = Seam<AccountLinks>();
    ResetSeams();
    Seam<AccountLinks>() = links;
    eng::Settings::instance().set("data.folder", device.path().string());
    storage = std::make_unique<LocalStorage>(device.path(), eng::Settings::instance());
    GameScenes::SetStorage(storage.get());
    engine = std::make_unique<eng::Engine>();
    GameScenes::Boot(*engine);
    for (int i = 0; i < 60 && !(Main::Instance() && Main::Instance()->Started()); ++i) {
      engine->RunFrames(1, 1.0 / 60);
      // These tests look at the login's own requests and grants; the attendance check that ends a
      // login (a request and jewels of its own) is played through in the menu rewards' tests.
      if (Main::Instance() && !attendance) Seam<AccountLinks>().checkDailyReward = [] {};
      GameStart* root = GameStart::Instance();
      if (root && !AccountSetup::Installed(*root) && root->localDataManager) AccountSetup::Install(*root);
    }
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
  }

  void StopGame() {
    engine.reset();
    GameScenes::SetStorage(nullptr);
    storage.reset();
  }

  // Frames (with a short real pause each) until pred() holds; false after `seconds` of wall clock.
  bool RunUntil(const std::function<bool()>& pred, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine->RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Until nothing waits in the request queue and nothing is in flight.
  bool Settle(double seconds = 10) {
    return RunUntil(
        [this] {
          NetworkManager* n = Root()->networkManager.get();
          return n && !n->IsNetwork && !n->CurrentRecord() && n->Queue().IsEmpty();
        },
        seconds);
  }
  bool LoggedIn(int count = 1) {
    return RunUntil([this, count] { return Root()->loginManager->LoginCount() >= count; });
  }

  GameStart* Root() const { return GameStart::Instance(); }
  LocalDataManager& Local() const { return *Root()->localDataManager; }
  UIPopUp* PopUp(UIPopUpManager::PopUpType type) const {
    Main* m = Main::Instance();
    return m && m->uiPopUpManager ? m->uiPopUpManager->Cached(type) : nullptr;
  }
  bool PopUpOpen(UIPopUpManager::PopUpType type) const {
    UIPopUp* p = PopUp(type);
    return p && p->IsOpen();
  }

  // The kind names the backend received, in order.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& r : backend->Received()) out.push_back(r.kindName);
    return out;
  }

  // Answers requests of one kind with a chosen reply (or HTTP answer); others go to the rules.
  void Intercept(const std::string& kindName, std::function<localbackend::HttpAnswer()> answer) {
    backend->SetInterceptor(
        [kindName, answer](const localbackend::ReceivedRequest& r) -> std::optional<localbackend::HttpAnswer> {
          if (r.kindName != kindName) return std::nullopt;
          return answer();
        });
  }
  static localbackend::HttpAnswer ReplyWith(DefineType::ResponseCode code, const std::string& json) {
    Protocol_Response_Root root;
    root.rCode = code;
    root.JSONProtocol = json;
    return localbackend::LocalBackend::Reply(root);
  }

  std::shared_ptr<eng::FakeClock> clock;
  std::unique_ptr<localbackend::LocalBackend> backend;
  std::unique_ptr<localbackend::BackendServer> server;
  std::unique_ptr<LocalStorage> storage;
  std::unique_ptr<eng::Engine> engine;
  std::map<std::string, std::string> savedSettings;
  std::vector<ReportLine> reports;
  // Whether a login's attendance check runs (off: see StartGame).
  bool attendance = false;
};

}  // namespace logintest
