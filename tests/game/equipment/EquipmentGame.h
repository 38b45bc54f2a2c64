#pragma once
// The running game against the local backend in this process: the start-up to the main menu on a
// fresh data folder, logged in, with helpers that press widgets through the input layer and read
// what the menu shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/menu/Main.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/ServerStops.h"

namespace equiptest {

// The local backend on a free loopback port, kept to the end of the process (its server stops on
// a thread of its own, as the game's HTTP client keeps a connection open).
class Backend {
 public:
  explicit Backend(const std::string& starter = "") {
    localbackend::BackendConfig config;
    config.dbPath = ":memory:";
    config.errorLogPassword = eng::Settings::instance().get("save.password");
    backend_ = std::make_shared<localbackend::LocalBackend>(config);
    if (!starter.empty()) backend_->SetServerState("StarterInventory", starter);
    server_ = std::make_shared<localbackend::BackendServer>(*backend_, localbackend::ServerOptions{});
    server_->Start();
  }
  ~Backend() { testsupport::ServerStops::Get().Stop(server_, {backend_}); }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;
  int port() const { return server_->port(); }
  localbackend::LocalBackend* operator->() { return backend_.get(); }

  // The backend's copy of a category of the account (a select as the game would send it).
  std::optional<std::string> Category(const std::string& deviceId, int uniqueId, const std::string& name) {
    REQ_UserDatas s;
    s.AppID = 47;
    s.DeviceID = deviceId;
    s.UniqueID = uniqueId;
    s.CallType = REQ_UserDatas_CallType::Select;
    Protocol_Request_Root root{DefineType::Protocol::UserDatas_V2, eng::json::write(s, eng::json::EnumStyle::Name)};
    auto http = backend_->HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Name)));
    if (http.status != 200) return std::nullopt;
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(http.body));
    for (const auto& c : eng::json::read<RES_UserDatas>(reply.JSONProtocol).jsonDatas)
      if (eng::json::enumName(c.key) == name) return c.dataJSON;
    return std::nullopt;
  }

  // The user-data updates received, in order.
  std::vector<REQ_UserDatas> Updates() const {
    std::vector<REQ_UserDatas> out;
    for (const auto& r : backend_->Received())
      if (r.kindName == "UserDatas_V2") {
        auto u = eng::json::read<REQ_UserDatas>(r.record);
        if (u.CallType == REQ_UserDatas_CallType::Update) out.push_back(std::move(u));
      }
    return out;
  }

 private:
  std::shared_ptr<localbackend::LocalBackend> backend_;
  std::shared_ptr<localbackend::BackendServer> server_;
};

// The categories of an update, by name, in order.
inline std::vector<std::string> Categories(const REQ_UserDatas& u) {
  std::vector<std::string> out;
  if (u.jsonDatas)
    for (const auto& d : *u.jsonDatas) out.emplace_back(eng::json::enumName(d.key));
  return out;
}

class EquipmentGame : public startup_test::StartupRun {
 protected:
  // Boots against the backend, up to the menu with the login done and nothing left to send.
  void Start(Backend& backend) {
    temp.PointBackendAt(backend.port());
    Boot();
    ASSERT_TRUE(RunUntil([] { return Main::Instance() && Main::Instance()->Started(); })) << "no menu";
    ASSERT_TRUE(Settle());
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds = 15) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  // Until the backend has nothing in flight or waiting for ten frames in a row.
  bool Settle() {
    int quiet = 0;
    return RunUntil([&] {
      NetworkManager* n = GameStart::Instance() ? GameStart::Instance()->networkManager.get() : nullptr;
      quiet = n && !n->IsNetwork && !n->CurrentRecord() && n->Queue().IsEmpty() ? quiet + 1 : 0;
      return quiet >= 10;
    });
  }
  LocalDataManager& Local() { return *GameStart::Instance()->localDataManager; }
  // The backend's copy of one of the player's categories.
  std::optional<std::string> Remote(Backend& backend, const std::string& category) {
    InstantDeviceID* id = GameStart::Instance()->instantDeviceID.get();
    return backend.Category(id->GetDeviceID(), id->GetUniqueID(), category);
  }

  // The one shown object of that name under `root` (or anywhere), failing the test otherwise.
  eng::GameObject* Shown(const std::string& name, eng::GameObject* root = nullptr) {
    std::vector<eng::GameObject*> found;
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
      if (!g->activeSelf()) return;
      if (g->name() == name) found.push_back(g);
      for (const auto& c : g->children()) walk(c.get());
    };
    if (root) walk(root);
    else
      for (eng::Scene* scene : {&engine.activeScene(), &engine.keptScene()})
        for (const auto& r : scene->roots()) walk(r.get());
    EXPECT_EQ(found.size(), 1u) << name;
    return found.size() == 1 ? found[0] : nullptr;
  }
  // Presses a shown widget through the input layer and runs the two frames of a tap.
  void Press(const std::string& name, eng::GameObject* root = nullptr) {
    eng::GameObject* g = Shown(name, root);
    ASSERT_NE(g, nullptr) << "cannot press " << name;
    eng::Input::Scripted().Tap(g);
    Frames(2);
  }
  static std::string TextOf(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root->transform().Find(path);
    if (!t) return "<no " + path + ">";
    auto* l = t->gameObject()->GetComponent<eng::Label>();
    return l ? l->text() : "<no label " + path + ">";
  }
  static bool IsOn(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root->transform().Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
};

}  // namespace equiptest
