#pragma once
// Runs the game's start-up in-process, each test on a fresh data folder of its own and with the
// backend settings on a loopback port of its own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/app/LocalStorage.h"
#include "game/app/StartupTrace.h"
#include "game/compose/GameScenes.h"

namespace startup_test {

// A loopback socket on a port chosen by the system. Listening, it takes connections and never
// answers them (requests stay in flight); closed, the port refuses connections at once.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || (listening && ::listen(fd_, 64) != 0)) {
      Close();
      throw std::runtime_error("no loopback port");
    }
    port_ = ntohs(a.sin_port);
    if (!listening) Close();
  }
  ~LoopbackPort() { Close(); }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;
  int port() const { return port_; }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  int port_ = 0;
};

// Points the game's backend at http://127.0.0.1:<port>/ while it lives; the settings are put back
// after. No start-up test reaches whatever may listen on the default port.
class BackendSettings {
 public:
  explicit BackendSettings(int port) {
    auto& s = eng::Settings::instance();
    for (const char* key : {"backend.scheme", "backend.host", "backend.port", "backend.path", "reachability.force"})
      saved_[key] = s.get(key);
    s.set("backend.scheme", "http");
    s.set("backend.host", "127.0.0.1");
    s.set("backend.path", "");
    PointAt(port);
  }
  ~BackendSettings() {
    for (const auto& [key, value] : saved_) eng::Settings::instance().set(key, value);
  }
  BackendSettings(const BackendSettings&) = delete;
  BackendSettings& operator=(const BackendSettings&) = delete;
  void PointAt(int port) { eng::Settings::instance().set("backend.port", std::to_string(port)); }

 private:
  std::map<std::string, std::string> saved_;
};

// A fresh data folder with the stores' storage on it, used by the start-up scene while it lives.
// The backend is a loopback port that never answers unless the test points it elsewhere.
class TempStorage {
 public:
  TempStorage() : silent_(true), backend_(silent_.port()) {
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
  // The backend port of the next start (the silent one until then).
  void PointBackendAt(int port) { backend_.PointAt(port); }

 private:
  LoopbackPort silent_;
  BackendSettings backend_;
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
