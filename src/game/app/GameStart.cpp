/*
 * Runs the application's start-up on its persistent root. Awake binds the instance and prepares
 * the social SDK; Start then checks the free storage and moves on to ManagedStart, which puts up
 * the busy overlay and schedules ContinueAfterFrame for the data preparation and the scene load. A
 * failed storage check ends the sequence with the disk-space notice.
 */
#include "game/app/GameStart.h"

#include "engine/core/Log.h"
#include "engine/timing/Timer.h"
#include "game/app/GameSoundManager.h"
#include "game/app/StartupData.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "platform/device/DeviceFacts.h"

void GameStart::Awake() {
  if (!_instance) {
    // The root is found by object name, so a different name in the scene builder would leave the
    // instance empty and Start idle.
    if (eng::GameObject* obj = eng::GameObject::Find("GameStart")) _instance = obj->GetComponent<GameStart>();
  }
  if (plat::SocialSdk::IsInitialized()) {
    plat::SocialSdk::ActivateApp();
  } else {
    if (!initCallback_) initCallback_ = [] { plat::SocialSdk::ActivateApp(); };
    plat::SocialSdk::Init(initCallback_);
  }
  StartupTrace::Step(_instance.get() == this ? "GameStart.Awake: root bound" : "GameStart.Awake: root already bound");
}

void GameStart::Start() {
  // Only the bound root runs the start-up; a second copy stays idle.
  if (_instance.get() != this) return;
  plat::DeviceFacts::SetSleepTimeout(plat::DeviceFacts::kNeverSleep);
  if (plat::DeviceFacts::IsIOS()) eng::Engine::current().time().targetFrameRate = 60;
  StartupTrace::Step("GameStart.Start");
  if (CheckAvailableSpace()) {
    ManagedStart();
  } else {
    StartupTrace::Step("start-up stopped: not enough free storage");
    if (checkDiskSpace) checkDiskSpace->SetActive(true);
  }
}

bool GameStart::CheckAvailableSpace() {
  // 0 stands for no reading: only then does it pass. A full file system is a real reading of 0
  // and fails like any reading below the threshold.
  const std::optional<long long> reading = plat::DeviceFacts::ReadFreeDiskMegabytes();
  const long long availableSpace = reading.value_or(0);
  eng::LogInfo("start", "availableSpace = " + std::to_string(availableSpace));
  // Readings are whole megabytes, so 50 passes and 49 fails.
  const bool pass = !reading || availableSpace > 49;
  StartupTrace::Step(
      "disk gate: " + (reading ? std::to_string(availableSpace) + " MB free" : std::string("no reading")) + ", " +
      (pass ? "pass" : "fail"));
  return pass;
}

void GameStart::ManagedStart() {
  StartupTrace::Step("GameStart.ManagedStart");
  if (gameSoundManager) {
    gameSoundManager->SoundStopAll();
    gameSoundManager->PlayBGM();
  }
  StartupData::CopyStoredVersions();
  if (txSceneManager) txSceneManager->SetLoadingView(true);
  if (StartupData::WillInstallBuiltInData() && txSceneManager) txSceneManager->Show_LongLoadingView();
  // A plain this pointer would dangle if the root were destroyed before the next frame; the
  // reference then reads null and the callback does nothing.
  eng::Ref<GameStart> self(this);
  continueTimer_ = eng::Timer::OnceFrames(1, [self] {
    if (self) self->ContinueAfterFrame();
  });
}

void GameStart::ContinueAfterFrame() {
  StartupTrace::Step("GameStart: next frame");
  // The preparation runs before the load request, so the main scene is not asked for until it has
  // returned.
  StartupData::ReadyGameStart();
  if (txSceneManager) {
    txSceneManager->LoadScene("Main");
    txSceneManager->Hide_LongLoadingView();
  }
}
