#pragma once
// The local backend started in this process on a free loopback port, with a client rig on a data
// folder of its own talking to it over real HTTP.
#include <gtest/gtest.h>

#include <memory>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "support/BackendRig.h"
#include "support/Seams.h"

namespace backendtest {

class LocalBackendFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSeams();
    localbackend::BackendConfig config;
    config.dbPath = (serverFolder.path() / "backend.db").string();
    config.errorLogPassword = kSavePassword;
    backend = std::make_unique<localbackend::LocalBackend>(config);
    server = std::make_unique<localbackend::BackendServer>(*backend, serverOptions());
    server->Start();
    http = plat::makeCurlHttpClient(httpOptions());
    rig = std::make_unique<ClientRig>(folder.path(), *http, server->BaseUrl() + "Tovix_Protocol.aspx");
  }
  void TearDown() override {
    rig.reset();
    http.reset();
    backend->SetInterceptor(nullptr);
    server->Stop();
    ResetSeams();
  }
  virtual localbackend::ServerOptions serverOptions() { return {}; }
  virtual plat::HttpClientOptions httpOptions() { return {}; }

  // Frames until nothing waits and nothing is in flight.
  bool Drain(double seconds = 10) {
    return rig->RunUntil([&] { return rig->Idle() && rig->queue->IsEmpty(); }, seconds);
  }

  DataFolder serverFolder;
  DataFolder folder;
  std::unique_ptr<localbackend::LocalBackend> backend;
  std::unique_ptr<localbackend::BackendServer> server;
  std::unique_ptr<plat::HttpClient> http;
  std::unique_ptr<ClientRig> rig;
};

}  // namespace backendtest
