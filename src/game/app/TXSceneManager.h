#pragma once
// The busy overlay, the long-loading text and the asynchronous scene loader. Any subsystem shows
// the overlay around a wait with SetLoadingView(true) and hides it with false; a show that nobody
// ends is ended 60 s (game time) later.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Routine.h"

class TXSceneManager : public eng::Component {
 public:
  static constexpr double kLoadingTimeoutSeconds = 60.0;

  // Scene objects.
  eng::Ref<eng::GameObject> LoadingView;
  eng::Ref<eng::GameObject> LongLoadingText;
  // The pending automatic hide; empty when none is pending.
  eng::Subscription LoadingTimer;

  // Whether a backend request is in flight (the transport's flag); while one is, the end of a
  // scene load leaves the overlay up for the transport to hide.
  std::function<bool()> IsRequestInFlight;

  void SetLoadingView(bool isView);
  void Show_LongLoadingView();
  void Hide_LongLoadingView();
  // Loads sceneName + the scene suffix asynchronously, replacing the current scene, then starts
  // the loaded scene's root object (named sceneName).
  void LoadScene(const std::string& sceneName);

  bool IsLoading() const { return loading_.Running(); }
  bool LoadingViewShown() const { return LoadingView && LoadingView->activeSelf(); }
  bool LongLoadingTextShown() const { return LongLoadingText && LongLoadingText->activeSelf(); }

 private:
  eng::Routine LoadSceneRoutine(std::string sceneName);
  eng::RoutineHandle loading_;
};
