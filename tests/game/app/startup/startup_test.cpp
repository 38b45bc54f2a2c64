#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "StartupFixture.h"
#include "engine/audio/AudioCues.h"
#include "engine/core/Settings.h"
#include "game/app/AppSwitch.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/CrossPromotion.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/Main.h"
#include "platform/device/DeviceFacts.h"
#include "support/LogCapture.h"
#include "support/ServerStops.h"

using startup_test::StartupRun;

namespace {

// The local backend in this process on a free loopback port, with a store of its own.
class Backend {
 public:
  Backend() {
    localbackend::BackendConfig config;
    config.dbPath = ":memory:";
    config.errorLogPassword = eng::Settings::instance().get("save.password");
    backend_ = std::make_shared<localbackend::LocalBackend>(config);
    server_ = std::make_shared<localbackend::BackendServer>(*backend_, localbackend::ServerOptions{});
    server_->Start();
  }
  ~Backend() { testsupport::ServerStops::Get().Stop(server_, {backend_}); }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  int port() const { return server_->port(); }
  localbackend::LocalBackend& operator*() { return *backend_; }
  localbackend::LocalBackend* operator->() { return backend_.get(); }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& r : backend_->Received()) out.push_back(r.kindName);
    return out;
  }

 private:
  std::shared_ptr<localbackend::LocalBackend> backend_;
  std::shared_ptr<localbackend::BackendServer> server_;
};

using Names = std::vector<std::string>;

// Frames (with a short real pause each) until pred() holds; false after 10 s of wall clock.
bool RunUntil(eng::Engine& engine, const std::function<bool()>& pred) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.RunFrames(1, 1.0 / 60);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool Settled() {
  NetworkManager* n = GameStart::Instance() ? GameStart::Instance()->networkManager.get() : nullptr;
  return n && !n->IsNetwork && !n->CurrentRecord() && n->Queue().IsEmpty();
}

}  // namespace

TEST_F(StartupRun, FreshStartFrameByFrame) {
  Backend backend;
  temp.PointBackendAt(backend.port());
  Boot();
  Frames(8);
  SCOPED_TRACE(StartupTrace::Dump());
  // Splash, then the start-up scene one frame after the splash started.
  EXPECT_EQ(FrameOf("splash scene loaded"), 1);
  EXPECT_EQ(FrameOf("splash started"), 1);
  EXPECT_EQ(FrameOf("splash: load GameStart_TX417"), 2);
  EXPECT_EQ(FrameOf("scene GameStart_TX417 loaded"), 3);
  // Creation order: the root, StaticSet, the rest; then the root starts.
  int root = IndexOf("GameStart.Awake: root bound");
  int set = IndexOf("StaticSet.Awake: store 47, version 1.1.0 (110)");
  int rest = IndexOf("GameSettingManager.Awake");
  int start = IndexOf("GameStart.Start");
  ASSERT_GE(root, 0);
  EXPECT_LT(root, set);
  EXPECT_LT(set, rest);
  EXPECT_LT(rest, start);
  EXPECT_EQ(FrameOf("GameStart.Start"), 3);
  EXPECT_EQ(FrameOf("disk gate:"), 3);
  EXPECT_EQ(FrameOf("GameStart.ManagedStart"), 3);
  EXPECT_EQ(FrameOf("busy overlay shown"), 3);
  // One frame later: the data preparation and the main-scene load.
  EXPECT_EQ(FrameOf("LocalDataManager.ReadyGameStart"), 4);
  EXPECT_EQ(FrameOf("scene loader: load Main asked"), 4);
  EXPECT_LT(IndexOf("LocalDataManager.ReadyGameStart"), IndexOf("scene loader: load Main asked"));
  EXPECT_EQ(FrameOf("scene loader: loading Main_TX417"), 5);
  EXPECT_EQ(FrameOf("scene Main_TX417 loaded"), 6);
  EXPECT_EQ(FrameOf("Main.ManagedStart"), 6);
  EXPECT_LT(IndexOf("busy overlay hidden"), IndexOf("Main.ManagedStart"));
  // The menu's start-up in its order, the common refresh inside step 8.
  int last = IndexOf("Main.ManagedStart");
  for (int n = 1; n <= 11; ++n) {
    int at = IndexOf("Main.ManagedStart " + std::to_string(n) + "/11");
    EXPECT_GT(at, last) << n;
    last = at;
    if (n == 8) {
      for (int m = 1; m <= 9; ++m) {
        int r = IndexOf("Main.ForceOnEnable " + std::to_string(m) + "/9");
        EXPECT_GT(r, last) << m;
        last = r;
      }
      EXPECT_LT(last, IndexOf("Main.ManagedStart 9/11"));
    }
  }
  EXPECT_EQ(FrameOf("main menu up"), 6);
  // The last step logs in: on the first run the account is created first; the long-loading text
  // and the busy overlay stay up until the login reply is applied.
  EXPECT_EQ(FrameOf("LoginManager.FirstCheck: first run, create then login"), 6);
  EXPECT_LT(IndexOf("LoginManager.FirstCheck"), IndexOf("main menu up"));

  GameStart* gs = GameStart::Instance();
  ASSERT_NE(gs, nullptr);
  ASSERT_TRUE(gs->loginManager);
  ASSERT_TRUE(RunUntil(engine, [gs] { return gs->loginManager->LoginCount() == 1 && Settled(); }));
  // The login ends with the day's attendance check.
  EXPECT_EQ(backend.Kinds(), (Names{"Create_v1", "Login_v4", "DailyReward"}));
  EXPECT_GT(gs->instantDeviceID->GetUniqueID(), 0);
  EXPECT_TRUE(gs->gameObject()->keptAcrossLoads());
  EXPECT_FALSE(gs->txSceneManager->LoadingViewShown());
  EXPECT_FALSE(gs->txSceneManager->LongLoadingTextShown());
  EXPECT_FALSE(gs->networkManager->NetworkLost->activeSelf());
  EXPECT_FALSE(gs->checkDiskSpace->activeSelf());
  EXPECT_EQ(plat::DeviceFacts::SleepTimeout(), plat::DeviceFacts::kNeverSleep);
  ASSERT_NE(Main::Instance(), nullptr);
  EXPECT_TRUE(Main::Instance()->Started());
  EXPECT_EQ(Main::Instance()->Text_Version->text(), "1.1.0");
  EXPECT_TRUE(eng::AudioCues::IsPlaying("BGM_Lobby"));
  ASSERT_NE(GamePlay::Instance(), nullptr);  // the battle root's place in the main scene
  EXPECT_EQ(GamePlay::Instance()->gameObject()->scene()->name(), "Main_TX417");

  // Second roots do not replace the first ones.
  eng::GameObject::Create("GameStart")->AddComponent<GameStart>();
  eng::GameObject::Create("Main")->AddComponent<Main>();
  Frames(1);
  EXPECT_EQ(GameStart::Instance(), gs);
  EXPECT_EQ(Main::Instance()->gameObject()->scene()->name(), "Main_TX417");
  EXPECT_TRUE(Main::Instance()->Started());
}

// Nothing listens on the backend's port: the first send fails at once. The player is left with
// the menu, the network-error panel offering the retry and no long-loading text.
TEST_F(StartupRun, FirstRunWithoutBackendTakesTheLoadingTextDown) {
  startup_test::LoopbackPort closed(false);
  temp.PointBackendAt(closed.port());
  Boot();
  GameStart* gs = nullptr;
  ASSERT_TRUE(RunUntil(engine, [&gs] {
    gs = GameStart::Instance();
    return gs && gs->networkManager && gs->networkManager->ContinueErrorCount() > 0;
  })) << StartupTrace::Dump();
  Frames(2);
  SCOPED_TRACE(StartupTrace::Dump());
  ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
  EXPECT_TRUE(StartupTrace::Has("LoginManager.FirstCheck: first run, create then login"));
  EXPECT_TRUE(StartupTrace::Has("network lost: "));
  EXPECT_FALSE(gs->txSceneManager->LongLoadingTextShown());
  EXPECT_FALSE(gs->txSceneManager->LoadingViewShown());
  EXPECT_TRUE(gs->networkManager->NetworkLost->activeSelf());
  EXPECT_EQ(gs->loginManager->LoginCount(), 0);
  // The account creation waits at the head of the queue for the retry.
  ASSERT_TRUE(gs->networkManager->CurrentRecord().has_value());
  EXPECT_EQ(gs->networkManager->CurrentRecord()->ProtocolName, "Protocol_Create");
}

// The menu's second step shows the cross-promotion popup of the list that an earlier login
// brought, once per run; the promotion button of the menu picks its entry too.
TEST(StartupCrossPromotion, ListOfAnEarlierLoginShowsAtTheMenuStart) {
  startup_test::TempStorage temp;
  Backend backend;
  temp.PointBackendAt(backend.port());
  eng::Settings::instance().set("device.free_disk_mb", "");
  eng::Settings::instance().set("reachability.force", "online");
  backend->SetServerState("CrosspromotionData",
                          R"({"CrossPromotionDataVersion":3,"CrosspromotionDataList":[{"CrossPromotion_AppID":9,)"
                          R"("CrossPromotion_Title":"Other Game","CrossPromotion_Detail":"Try it",)"
                          R"("CrossPromotion_StoreURL":"https://store.example/other","CrossPromotion_ImageURL_L":"",)"
                          R"("CrossPromotion_ImageURL_S":"","CrossPromotion_VideoURL":""}]})");
  auto popup = [] {
    GameStart* gs = GameStart::Instance();
    return gs && gs->crosspromotionManager ? gs->crosspromotionManager->PopUp_CrossPromotion_Normal.get() : nullptr;
  };
  {
    StartupTrace::Clear();
    eng::Engine engine;
    GameScenes::Boot(engine);
    ASSERT_TRUE(RunUntil(engine, [] {
      return GameStart::Instance() && GameStart::Instance()->loginManager->LoginCount() == 1 && Settled();
    })) << StartupTrace::Dump();
    // The list came with the login, after the menu's start: nothing shown in this run.
    EXPECT_TRUE(StartupTrace::Has("Main.ManagedStart 2/11 CrosspromotionManager.Show"));
    ASSERT_NE(popup(), nullptr);
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
  }
  // The next start shows it from the stored list.
  StartupTrace::Clear();
  eng::Engine engine;
  GameScenes::Boot(engine);
  engine.RunFrames(8, 1.0 / 60);
  SCOPED_TRACE(StartupTrace::Dump());
  ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
  ASSERT_NE(popup(), nullptr);
  EXPECT_TRUE(popup()->gameObject()->activeSelf());
  EXPECT_EQ(popup()->textTitle->text(), "Other Game");
  EXPECT_TRUE(GameStart::Instance()->crosspromotionManager->onlyOne);
  eng::GameObject* buttonObj = eng::GameObject::Find("Button_CrossPromotion");
  ASSERT_NE(buttonObj, nullptr);
  EXPECT_EQ(buttonObj->scene()->name(), "Main_TX417");
  auto* button = buttonObj->GetComponent<Button_CrossPromotion>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->storeURL, "https://store.example/other");
  EXPECT_FALSE(button->isLoaded);  // no small picture in this entry
}

TEST(StartupDiskGate, ForcedFreeSpace) {
  struct Case {
    const char* mb;
    bool starts;
  };
  for (Case c : {Case{"49", false}, Case{"50", true}, Case{"0", true}, Case{"1", false}, Case{"-3", false}}) {
    SCOPED_TRACE(c.mb);
    eng::Settings::instance().set("device.free_disk_mb", c.mb);
    StartupTrace::Clear();
    {
      startup_test::TempStorage temp;
      eng::Engine engine;
      GameScenes::Boot(engine);
      engine.RunFrames(8, 1.0 / 60);
      GameStart* gs = GameStart::Instance();
      ASSERT_NE(gs, nullptr);
      EXPECT_EQ(gs->checkDiskSpace->activeSelf(), !c.starts);
      EXPECT_EQ(StartupTrace::Has("GameStart.ManagedStart"), c.starts);
      EXPECT_EQ(StartupTrace::Has("LocalDataManager.ReadyGameStart"), c.starts);
      EXPECT_EQ(StartupTrace::Has("scene Main_TX417 loaded"), c.starts);
      EXPECT_EQ(StartupTrace::Has("busy overlay shown"), c.starts);
      EXPECT_EQ(Main::Instance() != nullptr, c.starts);
      EXPECT_EQ(eng::AudioCues::IsPlaying("BGM_Lobby"), c.starts);
      // A failed gate is final for the run.
      if (!c.starts) {
        engine.RunFrames(120, 1.0 / 60);
        EXPECT_FALSE(StartupTrace::Has("GameStart.ManagedStart"));
        EXPECT_TRUE(gs->checkDiskSpace->activeSelf());
      }
    }
  }
  eng::Settings::instance().set("device.free_disk_mb", "");
}

// The start-up's console lines go through the game logger and follow the logging setting: with
// it on, the disk gate, the scene loader and the busy overlay write their lines; with it off no
// Debug or Info line is written at all. Console logging goes off again with the root.
TEST(StartupLogging, ConsoleLinesFollowTheLoggingSwitch) {
  const std::string before = eng::Settings::instance().get("log.enabled");
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "logging on" : "logging off");
    eng::Settings::instance().set("log.enabled", on ? "true" : "false");
    eng::Settings::instance().set("device.free_disk_mb", "50");
    LogCapture capture;
    {
      startup_test::TempStorage temp;
      eng::Engine engine;
      GameScenes::Boot(engine);
      engine.RunFrames(8, 1.0 / 60);
      ASSERT_NE(Main::Instance(), nullptr);
      EXPECT_EQ(capture.Has("start", eng::LogLevel::Info, "availableSpace = 50"), on);
      EXPECT_EQ(capture.Has("scene", eng::LogLevel::Info, "LoadScene / Main"), on);
      EXPECT_EQ(capture.Has("scene", eng::LogLevel::Info, "SetLoadingView = True"), on);
      if (!on) {
        EXPECT_EQ(capture.CountBelow(eng::LogLevel::Notice), 0u);
      }
      EXPECT_EQ(eng::LogEnabled(eng::LogLevel::Info), on);
    }
    EXPECT_FALSE(eng::LogEnabled(eng::LogLevel::Info));
  }
  eng::Settings::instance().set("device.free_disk_mb", "");
  eng::Settings::instance().set("log.enabled", before);
}

TEST(StaticSetStores, ConstantsPerStore) {
  eng::Engine engine;
  auto* s = eng::GameObject::Create("StaticSet")->AddComponent<StaticSet>();
  s->ApplyStore(47);
  EXPECT_EQ(s->AppVersion.value(), "1.1.0");
  EXPECT_EQ(s->AppVersionCode.value(), 110);
  EXPECT_EQ(s->AppID.value(), 47);
  EXPECT_EQ(s->GameServerVersion.value(), 5);
  EXPECT_EQ(s->SceneName.value(), "_TX417");
  EXPECT_EQ(s->AppName.value(), "Grumbleball");
  EXPECT_EQ(s->BalanceDataVersion.value(), 0);
  EXPECT_EQ(s->NoticeDataVersion.value(), 1);
  s->ApplyStore(48);
  EXPECT_EQ(s->AppVersion.value(), "1.0.8");
  EXPECT_EQ(s->AppVersionCode.value(), 108);
  EXPECT_EQ(s->GameServerVersion.value(), 4);
  // Another store id leaves the constructor values.
  auto* other = eng::GameObject::Create("Other")->AddComponent<StaticSet>();
  other->ApplyStore(5);
  EXPECT_EQ(other->AppVersionCode.value(), 1);
  EXPECT_EQ(other->SceneName.value(), "_TX803");
  EXPECT_EQ(other->AppName.value(), "Dustrunner");
  EXPECT_EQ(other->AppID.value(), 1);
}
