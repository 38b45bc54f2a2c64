#pragma once
// Loopback servers that the game's process-wide HTTP client has talked to. Stopping one waits out
// the keep-alive of the connection the client keeps open, which no test should wait for, so each
// stops on a thread of its own. Once every test has run (before the program exits and its statics
// go), the client is closed, which ends those connections, and every stop is joined: no server
// thread outlives the test program.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "game/app/HttpService.h"

namespace testsupport {

class ServerStops : public ::testing::Environment {
 public:
  static ServerStops& Get() {
    static auto* stops = static_cast<ServerStops*>(::testing::AddGlobalTestEnvironment(new ServerStops));
    return *stops;
  }
  // Stops `server` (anything with Stop()) in the background; `keep` lives until the stop is joined.
  template <class Server>
  void Stop(std::shared_ptr<Server> server, std::vector<std::shared_ptr<void>> keep = {}) {
    keep.push_back(server);
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.insert(kept_.end(), keep.begin(), keep.end());
    threads_.emplace_back([server] { server->Stop(); });
  }
  void TearDown() override {
    HttpService::Close();
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    while (!kept_.empty()) kept_.pop_back();  // servers before the backends they serve
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace testsupport
