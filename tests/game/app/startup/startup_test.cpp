#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/audio/AudioCues.h"
#include "engine/core/Settings.h"
#include "game/app/AppSwitch.h"
#include "game/app/GameStart.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/menu/Main.h"
#include "platform/device/DeviceFacts.h"

using startup_test::StartupRun;

TEST_F(StartupRun, FreshStartFrameByFrame) {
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

  GameStart* gs = GameStart::Instance();
  ASSERT_NE(gs, nullptr);
  EXPECT_TRUE(gs->gameObject()->keptAcrossLoads());
  EXPECT_FALSE(gs->txSceneManager->LoadingViewShown());
  EXPECT_FALSE(gs->txSceneManager->LongLoadingTextShown());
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
