/*
 * Shows and hides the busy overlay and loads scenes in a routine spread over several frames.
 * LoadScene raises the overlay and starts the routine, which waits for the engine's load, settles
 * the overlay and then starts the new scene's root object. SetLoadingView also owns the automatic
 * hide, whose timer is shared by all callers.
 */
#include "game/app/TXSceneManager.h"

#include "engine/core/Log.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/menu/Main.h"

namespace {
std::string sceneSuffix() {
  GameStart* root = GameStart::Instance();
  return root && root->staticSet ? root->staticSet->SceneName.value() : std::string("_TX417");
}
}  // namespace

void TXSceneManager::SetLoadingView(bool isView) {
  eng::LogInfo("scene", std::string("SetLoadingView = ") + (isView ? "True" : "False"));
  if (LoadingView) LoadingView->SetActive(isView);
  // Dropping the old timer first leaves at most one pending: shown at 0 s and again at 50 s, the
  // overlay times out at 110 s, not 60 s.
  LoadingTimer.Dispose();
  if (isView) {
    // The timer may fire after this component is gone, so the callback holds a checked reference
    // instead of a bare pointer.
    eng::Ref<TXSceneManager> self(this);
    LoadingTimer = eng::Timer::Once(kLoadingTimeoutSeconds, [self] {
      if (!self) return;
      if (self->LoadingView) self->LoadingView->SetActive(false);
      // The time-out also hides the long-loading text, which an ordinary SetLoadingView(false)
      // leaves as it is.
      if (self->LongLoadingText) self->LongLoadingText->SetActive(false);
      StartupTrace::Step("busy overlay hidden by its time-out");
    });
  }
  StartupTrace::Step(isView ? "busy overlay shown" : "busy overlay hidden");
}

void TXSceneManager::Show_LongLoadingView() {
  if (LongLoadingText) LongLoadingText->SetActive(true);
  StartupTrace::Step("long-loading text shown");
}

void TXSceneManager::Hide_LongLoadingView() {
  if (LongLoadingText) LongLoadingText->SetActive(false);
  StartupTrace::Step("long-loading text hidden");
}

void TXSceneManager::LoadScene(const std::string& sceneName) {
  eng::LogInfo("scene", "LoadScene / " + sceneName);
  // Shown directly: the pending automatic hide is neither cancelled nor re-armed.
  if (LoadingView) LoadingView->SetActive(true);
  StartupTrace::Step("scene loader: load " + sceneName + " asked");
  loading_ = eng::StartRoutine(this, LoadSceneRoutine(sceneName), "LoadScene");
}

// Takes the name by value because the routine outlives the call that started it; a reference could
// dangle after the first wait.
eng::Routine TXSceneManager::LoadSceneRoutine(std::string sceneName) {
  // Gives the overlay a frame to appear before loading begins.
  co_await eng::WaitNextFrame{};
  // "Main" with the suffix "_TX417" loads "Main_TX417", while the root object is later looked up
  // under plain "Main".
  std::string full = sceneName + sceneSuffix();
  StartupTrace::Step("scene loader: loading " + full);
  std::shared_ptr<eng::AsyncOperation> op = eng::Engine::current().LoadSceneAsync(full);
  while (!op->isDone) co_await eng::WaitNextFrame{};
  StartupTrace::Step("scene loader: " + full + " loaded");
  // An unset callback counts as no request in flight, so the overlay is hidden.
  if (!(IsRequestInFlight && IsRequestInFlight())) {
    if (LoadingView) LoadingView->SetActive(false);
    StartupTrace::Step("busy overlay hidden");
  } else {
    StartupTrace::Step("busy overlay kept up: a backend request is in flight");
  }
  eng::GameObject* root = eng::GameObject::Find(sceneName);
  if (!root) {
    StartupTrace::Step("scene loader: no root object " + sceneName + " in " + full);
    eng::LogError("scene", "the scene " + full + " has no root object " + sceneName);
    co_return;
  }
  // Started here, once the load is complete, so the root can find the objects of its scene.
  if (auto* gs = root->GetComponent<GameStart>()) gs->ManagedStart();
  if (auto* main = root->GetComponent<Main>()) main->ManagedStart();
}
