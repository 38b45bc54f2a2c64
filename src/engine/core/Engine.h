#pragma once
// The engine: scenes, the frame loop, deferred destruction and application events.
//
// One engine exists at a time (Engine::current()); it is created by the game binary or a test.
// A frame runs the phases in the order of `Phase` (docs/frame-order.md). Other engine parts
// (input, timers, routines, physics, tweens) attach to a phase with AddHook.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

enum class Phase {
  SceneLoad,   // a requested scene load takes effect
  Start,       // Start of components that have not started
  Input,       // input sources sample this frame's state
  Timers,      // reactive timers fire
  Routines,    // routines resume
  Update,      // Update of every enabled component
  FixedStep,   // zero or more fixed steps: FixedUpdate, then hooks (physics, contact dispatch)
  LateUpdate,  // LateUpdate of every enabled component, then hooks
  EndOfFrame,  // routines waiting for the end of the frame; tweens
  Destroy,     // deferred destruction
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* tryCurrent();

  // ---- scenes ----
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Effective at the start of the next frame.
  void LoadScene(const std::string& name);
  // Single-mode load; isDone turns true in the frame the new scene is built.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& keptScene() { return *kept_; }
  // Builds a scene now (used for the first scene and by tests).
  void LoadSceneNow(const std::string& name);

  // ---- frames ----
  TimeState& time() { return time_; }
  // One frame of `unscaledDt` real seconds.
  void Step(double unscaledDt);
  void RunFrames(int frames, double dt = 1.0 / 60.0);
  // Runs on the wall clock at the target frame rate while keepGoing() is true and no quit was asked.
  void Run(const std::function<bool()>& keepGoing);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  using HookId = int;
  HookId AddHook(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(HookId id);

  // ---- application events, delivered to every awoken component on an active object ----
  void ApplicationPause(bool paused);
  void ApplicationFocus(bool focused);
  void ApplicationQuit();

  // Every object active in the hierarchy, in all loaded scenes, in hierarchy order.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false);
  size_t componentCount() const;

  // Internal, used by GameObject.
  void onComponentAttached(Component* c);
  void onActivated(GameObject* g);
  void onDeactivated(GameObject* g);
  void requestDestroy(GameObject* g, double delay);
  void requestDestroy(Component* c);
  void destroyNow(GameObject* g);
  bool building() const { return buildDepth_ > 0; }

 private:
  void runHooks(Phase p);
  void applySceneLoad();
  void buildScene(const std::string& name);
  void runStarts();
  void runUpdates(std::vector<Component*>& list, std::uint8_t lacks, void (Component::*fn)());
  void unlist(Component* c);
  void flushDestroy();
  void compact();
  void awakeComponent(Component* c);
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void sortRegistry();
  void broadcast(const std::function<void(Component*)>& fn);

  struct Hook {
    HookId id;
    int order;
    std::function<void()> fn;
  };
  std::map<Phase, std::vector<Hook>> hooks_;
  HookId nextHook_ = 1;

  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncOperation>> pendingOps_;

  TimeState time_;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;

  // Components in (execution order, creation) order; nulls are compacted at frame end.
  std::vector<Component*> registry_;
  // The same order, of the started components only, less those found to lack the callback
  // (Component.h).
  std::vector<Component*> updateList_, fixedList_, lateList_;
  bool registryDirty_ = false;
  static constexpr size_t kLists = 4;
  std::array<std::vector<Component*>*, kLists> lists() { return {&registry_, &updateList_, &fixedList_, &lateList_}; }
  size_t inOrderUpTo_[kLists] = {0, 0, 0, 0};  // of the four lists above: the part known to be in order
  bool listsHoled_ = false;                    // a list holds nulls
  std::vector<Ref<Component>> startQueue_;     // awoken since the last Start phase
  std::vector<Ref<Component>> startWaiting_;   // awoken earlier, disabled or inactive; in start order
  std::vector<Component*> buildAwakeQueue_;
  int buildDepth_ = 0;
  std::uint64_t nextSeq_ = 0;

  struct PendingDestroy {
    Ref<GameObject> obj;
    double at;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Ref<Component>> destroyComponents_;

  friend class GameObject;
};

}  // namespace eng
