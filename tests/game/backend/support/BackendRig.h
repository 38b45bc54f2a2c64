#pragma once
// Test rig of the backend client: a data folder, the preference and save-file stores on it, the
// queue, the transport and an installed request context, with a recorder for reports and hooks.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveFile.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolContext.h"
#include "game/backend/ProtocolRequests.h"

namespace backendtest {

// A fresh folder (in memory-backed /dev/shm when there is one, so fsyncs are cheap), removed
// with the object unless keep() was called.
class DataFolder {
 public:
  DataFolder() {
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "grumble-backend-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline constexpr const char* kSavePassword = "gRb7Lq2xVp9Tz4Wm8KcN";
// Few key-derivation rounds keep the tests quick; the format is the same.
inline eng::SaveSettings QueueFileSettings() { return eng::SaveSettings::Encrypted(kSavePassword, 1000); }

struct Report {
  BackendErrorTitle title;
  std::string message;
  std::vector<std::string> hints;
};

// The client side on one data folder. Building a second rig on the same folder is a restart.
class ClientRig {
 public:
  ClientRig(const std::filesystem::path& folder, plat::HttpClient& http, std::string serverURL)
      : prefs(folder), files(folder) {
    auto reporter = [this](BackendErrorTitle t, const std::string& m, const std::vector<std::string>& h) {
      reports.push_back(Report{t, m, h});
    };
    queue = std::make_unique<NetworkDataQueue>(prefs, files, QueueFileSettings(), reporter);
    NetworkManager::Options o;
    o.serverURL = std::move(serverURL);
    o.timeoutSeconds = 5;
    network = std::make_unique<NetworkManager>(http, *queue, o);
    network->Report = reporter;
    network->GetUniqueID = [this] { return info.UniqueID; };
    network->SetLoadingView = [this](bool on) { overlay.push_back(on); };
    network->OnNetworkLost = [this](const std::string& state) { lost.push_back(state); };
    info.DeviceID = "device-1";
    info.RealDeviceID = "real-device-1";
    info.PackageName = "com.tovix.grumbleball";
    info.AppVersionCode = 7;
    Install();
  }
  ~ClientRig() {
    if (Seam<ProtocolContext>().network == network.get()) Seam<ProtocolContext>() = ProtocolContext{};
  }

  void Install() {
    ProtocolContext c;
    c.network = network.get();
    c.ClientInfo = [this] { return info; };
    c.SetUserDatas = [this](const std::string& k, const std::string& v) { stored.emplace_back(k, v); };
    c.GetJewel = [this] { return jewels; };
    c.SetJewel = [this](int j) { jewels = j; };
    c.GetCoin = [this] { return coins; };
    c.SetCoin = [this](double v) { coins = v; };
    c.UtcNowTicks = [] { return int64_t{638400000000000000}; };
    Seam<ProtocolContext>() = std::move(c);
  }

  // One frame: the game clock moves 0.1 s, so every frame is one look at the exchange.
  void Frame() {
    now += NetworkManager::kPollSeconds;
    network->Poll(now);
  }
  // Frames until pred() holds (true) or the wall-clock limit passes (false).
  bool RunUntil(const std::function<bool()>& pred, double seconds = 10, bool realWait = true) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      if (realWait) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  bool Idle() const { return !network->IsNetwork && !network->CurrentRecord(); }

  eng::PlayerPrefs prefs;
  eng::SaveFiles files;
  std::unique_ptr<NetworkDataQueue> queue;
  std::unique_ptr<NetworkManager> network;
  ProtocolClientInfo info;
  double now = 1000;
  int jewels = 0;
  double coins = 0;
  std::vector<Report> reports;
  std::vector<bool> overlay;
  std::vector<std::string> lost;
  std::vector<std::pair<std::string, std::string>> stored;
};

}  // namespace backendtest
