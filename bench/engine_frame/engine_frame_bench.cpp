// One frame of a scene with 2,000 objects (each with a behaviour that updates every frame),
// 200 active timers and 50 running routines.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/timing/Routine.h"
#include "engine/timing/Timer.h"

using namespace eng;

namespace {

class Spinner : public Component {
 public:
  void Update() override { angle_ += 90.0f * static_cast<float>(Time::deltaTime()); }
  void LateUpdate() override { transform().setLocalPosition({angle_ * 0.001f, 0, 0}); }
  Routine Pulse() {
    for (;;) {
      co_await WaitSeconds{0.05};
      ++pulses_;
      co_await WaitNextFrame{};
    }
  }

 private:
  float angle_ = 0;
  int pulses_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
  Engine e;
  e.RegisterScene("Bench", [](Scene&) {
    // 200 roots with 9 children each.
    GameObject* root = nullptr;
    for (int i = 0; i < 2000; ++i) {
      GameObject* g = GameObject::Create("Object" + std::to_string(i), i % 10 == 0 ? nullptr : root);
      g->AddComponent<Spinner>();
      if (i % 10 == 0) root = g;
    }
  });
  e.LoadSceneNow("Bench");
  std::vector<Spinner*> spinners;
  for (auto& root : e.activeScene().roots())
    for (Spinner* sp : root->GetComponentsInChildren<Spinner>()) spinners.push_back(sp);

  long long fired = 0;
  std::vector<Subscription> timers;
  for (int i = 0; i < 200; ++i) {
    if (i % 2 == 0) timers.push_back(Timer::Interval(0.1 + 0.001 * i, [&fired] { ++fired; }));
    else timers.push_back(Timer::EveryFrame([&fired] { ++fired; }));
  }
  for (int i = 0; i < 50; ++i)
    StartRoutine(spinners[static_cast<size_t>(i)], spinners[static_cast<size_t>(i)]->Pulse());
  e.RunFrames(2);

  for (auto _ : state) e.Step(1.0 / 60.0);
  if (Timer::ActiveCount() != 200 || RunningRoutineCount() != 50) state.SkipWithError("timers or routines ended");
  state.counters["timer_calls_per_frame"] =
      benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations() + 2));
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
