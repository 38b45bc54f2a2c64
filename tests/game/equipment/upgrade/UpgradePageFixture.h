#pragma once
// The whole game in this process, started to the main menu against the local backend (in this
// process too, its database a file of the test's data folder), with the upgrade page reached
// through the menu root and pressed through the scripted input layer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Record.h"
#include "engine/ui/Widgets.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/Main_Upgrade_Status.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/MenuLinks.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "support/BackendDb.h"
#include "support/ServerStops.h"

namespace upgrade_test {

class UpgradePageRun : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    localbackend::BackendConfig config;
    dbPath = (temp.folder() / "backend.db").string();
    config.dbPath = dbPath;
    config.errorLogPassword = eng::Settings::instance().get("save.password");
    backend_ = std::make_shared<localbackend::LocalBackend>(config);
    server_ = std::make_shared<localbackend::BackendServer>(*backend_, localbackend::ServerOptions{});
    server_->Start();
    temp.PointBackendAt(server_->port());
  }
  void TearDown() override {
    testsupport::ServerStops::Get().Stop(server_, {backend_});
    StartupRun::TearDown();
  }

  // Frames (with a short real pause each) until pred() holds; false after 10 s of wall clock.
  bool RunUntil(const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.RunFrames(1, 1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static bool Settled() {
    NetworkManager* n = GameStart::Instance() ? GameStart::Instance()->networkManager.get() : nullptr;
    return n && !n->IsNetwork && !n->CurrentRecord() && n->Queue().IsEmpty();
  }
  // The start-up to the main menu with the login answered.
  void StartToMenu() {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Main::Instance() && Main::Instance()->Started() && Settled(); }));
    Frames(2);
    // The first start opens popups of its own (the nickname entry, the day's rewards); the back
    // key closes them one by one, as a player would, until it asks whether to quit.
    BackButtonManager* key = GamePlay::Instance() ? GamePlay::Instance()->backButtonManager.get() : nullptr;
    Main_Exit_Panel* exit = key ? key->main_Exit_Panel.get() : nullptr;
    for (int i = 0; i < 10; ++i) {
      eng::Input::Scripted().PressBack();
      Frames(3);
      if (exit && exit->gameObject()->activeSelf()) {
        eng::Input::Scripted().PressBack();
        Frames(3);
        break;
      }
    }
  }
  void Settle() {
    ASSERT_TRUE(RunUntil([] { return Settled(); }));
    Frames(2);
  }

  static Main_UpGrade_Panel* Page() { return UpGradePage(); }
  static LocalDataManager& Local() { return *GameStart::Instance()->localDataManager; }
  static GameLocalDataManager& GameLocal() { return *GameStart::Instance()->gameLocalDataManager; }
  static std::vector<GameBalanceData_Status>& StatusRows() {
    return GameStart::Instance()->gameBalanceManager->outGameUpgradeStatus;
  }

  // The object at a path below a root object ("Main_Upgrade_Status/ScrollView/Content/Cell 1").
  static eng::GameObject* At(eng::GameObject* root, const std::string& path) {
    eng::Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static eng::GameObject* OnPage(const std::string& path) { return At(Page()->gameObject(), path); }
  static eng::GameObject* BarButton(int n) {
    return At(Main::Instance()->main_Bottom_Panel->gameObject(), "BottomButton_" + std::to_string(n));
  }
  // The stat tab's row cell of a list row (1 to 7).
  static UpGradeItem* Row(int row) {
    eng::GameObject* g = OnPage("Main_Upgrade_Status/ScrollView/Content/Cell " + std::to_string(row));
    return g ? g->GetComponent<UpGradeItem>() : nullptr;
  }
  static std::string Text(eng::Label* l) { return l ? l->text() : std::string("(none)"); }
  static std::string Text(eng::GameObject* g) {
    auto* l = g ? g->GetComponent<eng::Label>() : nullptr;
    return Text(l);
  }

  // A press through the input layer: down, up and click, then two frames.
  void Tap(eng::GameObject* g) {
    ASSERT_NE(g, nullptr);
    eng::Input::Scripted().Tap(g);
    Frames(2);
  }
  // A press held for `seconds` of game time, then let go.
  void Hold(eng::GameObject* g, double seconds) {
    ASSERT_NE(g, nullptr);
    eng::Input::Scripted().PointerDown(g);
    Frames(1 + static_cast<int>(seconds * 60 + 0.5));
    eng::Input::Scripted().PointerUp(g);
    eng::Input::Scripted().Click(g);
    Frames(2);
  }
  static bool ShopConnectOpen() {
    UIPopUp* p = Main::Instance()->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_ShopConnect);
    return p && p->IsOpen();
  }

  // The categories of each user-data update the backend received, in order.
  std::vector<std::vector<std::string>> Updates() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : backend_->Received()) {
      if (r.kindName != "UserDatas_V2") continue;
      auto req = eng::json::parse(r.record);
      std::vector<std::string> keys;
      if (req.contains("jsonDatas") && req["jsonDatas"].is_array())
        for (const auto& c : req["jsonDatas"]) {
          UserDatas_JSON d;
          eng::json::fromJson(c, d);
          keys.push_back(eng::json::enumName(d.key));
        }
      out.push_back(keys);
    }
    return out;
  }
  size_t UpdateCount() const { return Updates().size(); }

  // A category as the backend's database holds it for the one account.
  std::optional<std::string> Stored(const std::string& category) const {
    return backenddb::StoredCategory(dbPath, category);
  }

  std::string dbPath;

 private:
  std::shared_ptr<localbackend::LocalBackend> backend_;
  std::shared_ptr<localbackend::BackendServer> server_;
};

// A stat row whose every level costs `cost` (Gold_Var0 + p / p).
inline GameBalanceData_Status FlatCost(float cost, int maxLv = 100, float base = 1, float gain = 1) {
  GameBalanceData_Status s;
  s.StartLv = 1;
  s.MaxLv = maxLv;
  s.BaseStatus = base;
  s.LvUpStatus = gain;
  s.Gold_Var0 = cost - 1;
  s.Gold_Var1 = 1;
  s.Gold_Var2 = 1;
  s.Gold_Var3 = 1;
  return s;
}

}  // namespace upgrade_test
