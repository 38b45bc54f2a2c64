/*
 * Logs every callback, hook, timer and routine step into one shared list and compares it, frame by
 * frame, with the exact order expected. Probes write their own callbacks, and the engine hooks
 * write the phases between them. One probe also starts a timer and a routine, which ends by
 * destroying that probe's object. The second test covers a hook list that grows while it is being
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Timer.h"

using namespace eng;

namespace {
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  Probe(std::string id, int order, bool drives = false) : id_(std::move(id)), order_(order), drives_(drives) {}
  int executionOrder() const override { return order_; }
  void Awake() override { log("Awake"); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override {
    log("Start");
    if (!drives_) return;
    timer_ = Timer::NextFrame([] { g_log.push_back("timer"); });
    StartRoutine(this, Run());
  }
  void Update() override { log("Update"); }
  void FixedUpdate() override { log("FixedUpdate"); }
  void LateUpdate() override { log("LateUpdate"); }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); }

 private:
  void log(const char* what) { g_log.push_back(id_ + "." + what); }
  // Runs up to its first co_await inside StartRoutine, so "routine.begin" falls in the frame of
  // Start. The other two steps come in the next frame, before Update and after LateUpdate.
  Routine Run() {
    g_log.push_back("routine.begin");
    co_await WaitNextFrame{};
    g_log.push_back("routine.frame");
    co_await WaitEndOfFrame{};
    g_log.push_back("routine.endOfFrame");
    GameObject::Destroy(gameObject());
  }
  std::string id_;
  int order_;
  bool drives_;
  Subscription timer_;
};
}  // namespace

TEST(FrameOrder, ASmallSceneWithATimerAndARoutine) {
  g_log.clear();
  Engine e;
  e.AddHook(Phase::Input, [] { g_log.push_back("input"); });
  e.AddHook(Phase::FixedStep, [] { g_log.push_back("contacts"); });
  e.AddHook(Phase::Destroy, [] { g_log.push_back("frameEnd"); });
  // Rest is created first but has the highest order, 0, so its callbacks come after those of root
  // (-100) and set (-50).
  e.RegisterScene("S", [](Scene&) {
    GameObject::Create("Rest")->AddComponent<Probe>("rest", 0, true);
    auto* root = GameObject::Create("Root");
    root->AddComponent<Probe>("root", -100);
    GameObject::Create("Set", root)->AddComponent<Probe>("set", -50);
  });
  e.LoadScene("S");

  // The log is emptied before each step, so a list holds one frame only. Awake showing up in the
  // first list means that LoadScene left the scene to be built by the step.
  auto frame = [&] {
    g_log.clear();
    e.Step(0.02);  // exactly one fixed step per frame
    return g_log;
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(frame(), (L{"root.Awake",      "root.OnEnable",    "set.Awake",  "set.OnEnable",    "rest.Awake",
                        "rest.OnEnable",   "root.Start",       "set.Start",  "rest.Start",      "routine.begin",
                        "input",           "root.Update",      "set.Update", "rest.Update",     "root.FixedUpdate",
                        "set.FixedUpdate", "rest.FixedUpdate", "contacts",   "root.LateUpdate", "set.LateUpdate",
                        "rest.LateUpdate", "frameEnd"}));
  // The routine destroys Rest at the end of the frame, so rest still gets its updates here and
  // goes just before the frameEnd hook.
  EXPECT_EQ(frame(),
            (L{"input", "timer", "routine.frame", "root.Update", "set.Update", "rest.Update", "root.FixedUpdate",
               "set.FixedUpdate", "rest.FixedUpdate", "contacts", "root.LateUpdate", "set.LateUpdate",
               "rest.LateUpdate", "routine.endOfFrame", "rest.OnDisable", "rest.OnDestroy", "frameEnd"}));
  EXPECT_EQ(frame(), (L{"input", "root.Update", "set.Update", "root.FixedUpdate", "set.FixedUpdate", "contacts",
                        "root.LateUpdate", "set.LateUpdate", "frameEnd"}));
}

TEST(FrameOrder, AHookAddedWhileItsPhaseRunsWaitsForTheNextFrame) {
  Engine e;
  int calls = 0;
  e.AddHook(Phase::EndOfFrame, [&] {
    ++calls;
    // The first routine of this engine attaches the routine service to this very phase, ahead
    // of this hook.
    if (calls == 1) StartRoutine(nullptr, []() -> Routine { co_await WaitEndOfFrame{}; }());
  });
  e.Step(0.02);
  // Inserting an entry ahead of the running hook shifts it along the list; a count of 1 shows that
  // the pass did not reach it twice.
  EXPECT_EQ(calls, 1);
  e.Step(0.02);
  EXPECT_EQ(calls, 2);
}
