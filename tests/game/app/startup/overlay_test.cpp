#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "engine/core/Engine.h"
#include "game/app/GameStart.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/NetworkManager.h"
#include "game/menu/Main.h"

namespace {

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* obj = eng::GameObject::Create("TXSceneManager");
    tx = obj->AddComponent<TXSceneManager>();
    tx->LoadingView = eng::GameObject::Create("LoadingView", obj);
    tx->LongLoadingText = eng::GameObject::Create("LongLoadingText", obj);
    tx->LoadingView->SetActive(false);
    tx->LongLoadingText->SetActive(false);
    engine.Step(kDt);
  }
  // Advances game time by about `seconds` in frames of 1/60 s.
  void Wait(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5), kDt); }

  static constexpr double kDt = 1.0 / 60;
  eng::Engine engine;
  TXSceneManager* tx = nullptr;
};

TEST_F(Overlay, HidesSixtySecondsAfterTheLastShow) {
  tx->SetLoadingView(true);
  Wait(30);
  tx->SetLoadingView(true);
  Wait(59.5);
  EXPECT_TRUE(tx->LoadingViewShown());  // 89.5 s after the first show
  Wait(1);
  EXPECT_FALSE(tx->LoadingViewShown());
}

TEST_F(Overlay, HideDisarmsTheTimer) {
  tx->SetLoadingView(true);
  Wait(10);
  tx->SetLoadingView(false);
  EXPECT_FALSE(tx->LoadingViewShown());
  tx->Show_LongLoadingView();
  Wait(70);
  EXPECT_TRUE(tx->LongLoadingTextShown());  // nothing happened at 60 s
}

TEST_F(Overlay, TimeoutAlsoHidesTheLongLoadingTextAndCountsGameTime) {
  tx->SetLoadingView(true);
  tx->Show_LongLoadingView();
  eng::Time::setTimeScale(0);
  Wait(90);
  EXPECT_TRUE(tx->LoadingViewShown());
  eng::Time::setTimeScale(1);
  Wait(60.5);
  EXPECT_FALSE(tx->LoadingViewShown());
  EXPECT_FALSE(tx->LongLoadingTextShown());
}

}  // namespace

using startup_test::StartupRun;

TEST_F(StartupRun, RequestInFlightKeepsTheOverlayUpAfterTheSceneLoad) {
  Boot();
  Frames(3);  // the start-up scene is built and the root has started
  ASSERT_NE(GameStart::Instance(), nullptr);
  TXSceneManager* tx = GameStart::Instance()->txSceneManager.get();
  NetworkManager* network = GameStart::Instance()->networkManager.get();
  ASSERT_NE(network, nullptr);
  network->IsNetwork = true;  // a request went out before the main scene finished loading
  Frames(5);
  ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
  EXPECT_TRUE(tx->LoadingViewShown());
  EXPECT_TRUE(StartupTrace::Has("busy overlay kept up"));
  // The transport hides it when its request completes.
  Frames(30);
  EXPECT_TRUE(tx->LoadingViewShown());
  network->SetIsNetwork(false);
  EXPECT_FALSE(tx->LoadingViewShown());
}

TEST_F(StartupRun, UnendedShowOfTheStartUpEndsAfterSixtySeconds) {
  Boot();
  Frames(3);
  ASSERT_NE(GameStart::Instance(), nullptr);
  GameStart::Instance()->networkManager->IsNetwork = true;
  TXSceneManager* tx = GameStart::Instance()->txSceneManager.get();
  // The start-up's show on frame 3 is never ended: its time-out hides the overlay 60 s later.
  Frames(60 * 60 - 5);
  EXPECT_TRUE(tx->LoadingViewShown());
  Frames(10);
  EXPECT_FALSE(tx->LoadingViewShown());
}
