// The chest screen's commit against the local backend process: the game runs in this process on
// its own scenes, logged in to a `grumbleball-backend` on a loopback port; a shop-mode showing
// sends one user-data request, and the backend then holds what the local store holds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/backend/AccountLinks.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/chests/ChestCells.h"
#include "game/chests/Result_Chest.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "platform/http/HttpClient.h"
#include "protocol/DefineType.h"
#include "protocol/ProtocolRecords.h"
#include "protocol/ProtocolUtil.h"
#include "support/LiveProcess.h"
#include "support/Seams.h"

namespace {

using Key = REQ_UserDatas_DataType;

class ChestBackend : public startup_test::StartupRun {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("grumble-chest-backend-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    backend = std::make_unique<liveproc::ChildProcess>(
        std::string(GRUMBLE_BINARY_DIR) + "/tools/local-backend/grumbleball-backend",
        std::vector<std::string>{"--port", "0", "--db", (dir / "backend.sqlite").string()}, std::vector<std::string>{},
        "backend");
    ASSERT_TRUE(backend->started());
    ASSERT_TRUE(liveproc::waitFor(
        {backend.get()}, [&] { return !backend->lines().empty(); }, 10000));
    port = std::atoi(backend->lines()[0].c_str());
    ASSERT_GT(port, 0);
    temp.PointBackendAt(port);
    StartupRun::SetUp();
  }
  void TearDown() override {
    ResetSeams();
    StartupRun::TearDown();
    backend.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Frames until `done` holds (the backend's replies come on the wall clock).
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool Idle() {
    GameStart* app = GameStart::Instance();
    return app && app->networkDataQueue && app->networkDataQueue->IsEmpty() && app->networkManager &&
           !app->networkManager->IsNetwork;
  }
  // The categories the backend keeps for a device, read with a login as a second start would.
  std::map<Key, std::string> BackendCategories(const std::string& deviceId) {
    Tovix::REQ_Login login;
    login.DeviceID = deviceId;
    login.Type = "Guest";
    Protocol_Request_Root root{DefineType::Protocol::Login_v4, eng::json::write(login, eng::json::EnumStyle::Name)};
    auto http = plat::makeCurlHttpClient();
    auto call = http->post("http://127.0.0.1:" + std::to_string(port) + "/" + NetworkManager::kProtocolPage,
                           Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Name)),
                           {{"Content-Type", "application/json;charset=UTF-8"}}, 10);
    while (!call->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::map<Key, std::string> out;
    if (!call->succeeded()) return out;
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(call->text()));
    for (const auto& c : eng::json::read<Tovix::RES_Login>(reply.JSONProtocol).UserDatasJSON) out[c.key] = c.dataJSON;
    return out;
  }

  std::filesystem::path dir;
  std::unique_ptr<liveproc::ChildProcess> backend;
  int port = 0;
};

TEST_F(ChestBackend, AShopShowingSendsOneRequestAndTheBackendThenHoldsTheStoredCategories) {
  Boot();
  ASSERT_TRUE(RunUntil([] {
    GameStart* app = GameStart::Instance();
    Main* main = Main::Instance();
    return main && main->Started() && app && app->loginManager && app->loginManager->LoginCount() > 0;
  }));
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  GameStart* app = GameStart::Instance();
  UserDatasManager* sync = app->userDatasManager.get();
  ASSERT_NE(sync, nullptr);
  // Opened chests count toward the player's level; the player starts well inside a level, so the
  // level bar's own commit of a level-up does not come with this showing.
  app->localDataManager->SetChestOpenCount(4);
  Seam<AccountLinks>().UserExpSetView();
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  const int sent = sync->SentCount();

  auto* screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({1004, 1004, 1101}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(sync->SentCount(), sent + 1);
  // The categories the rolls gave something to.
  std::set<Key> given{Key::Goods};
  for (Item_Chest_X* c : screen->Chests()) {
    if (!c->rData) continue;
    switch (static_cast<ChestMaterialType>(c->rData->cType)) {
      case ChestMaterialType::Material: given.insert(Key::Material); break;
      case ChestMaterialType::Spinner: given.insert(Key::Character_A); break;
      case ChestMaterialType::AuraParts: given.insert(Key::Character_B); break;
      case ChestMaterialType::Parts_1: given.insert(Key::Parts_1); break;
      case ChestMaterialType::Parts_2: given.insert(Key::Parts_2); break;
      case ChestMaterialType::Parts_3: given.insert(Key::Parts_3); break;
      default: break;
    }
  }
  // Chest 1004 always gives coins, materials and the three kinds of parts.
  for (Key k : {Key::Material, Key::Parts_1, Key::Parts_2, Key::Parts_3}) EXPECT_TRUE(given.count(k));
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  EXPECT_EQ(sync->SentCount(), sent + 1);

  LocalDataManager* store = app->localDataManager.get();
  auto backendData = BackendCategories(app->instantDeviceID->GetDeviceID());
  ASSERT_FALSE(backendData.empty());
  for (Key k : given) {
    if (k == Key::Goods) continue;
    SCOPED_TRACE(eng::json::enumName(k));
    auto local = store->GetUserDatas(k);
    ASSERT_TRUE(local.has_value());
    ASSERT_TRUE(backendData.count(k));
    EXPECT_EQ(eng::json::parse(backendData[k]), eng::json::parse(*local));
  }
  ASSERT_TRUE(backendData.count(Key::Goods));
  auto goods = eng::json::read<std::vector<std::string>>(backendData[Key::Goods]);
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_NEAR(std::stod(goods[0]), store->GetCoin(), 0.01);
  EXPECT_EQ(std::stoi(goods[1]), store->GetJewel());
}

}  // namespace
