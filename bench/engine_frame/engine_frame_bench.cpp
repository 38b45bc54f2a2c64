// One frame of a scene with 2,000 objects (each with a behaviour that updates every frame),
// 200 active timers and 50 running routines; and one frame of a battle-like scene: 20 movers at
// the bottom of a hierarchy five deep, each with a collider, 150 static colliders as children
// of one holder, and 15 ray casts made by the movers' updates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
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

// Moves its object along a circle; the first 15 cast a ray down from it each frame.
class Mover : public Component {
 public:
  int index = 0;
  long long hits = 0;
  void Update() override {
    angle_ += static_cast<float>(Time::deltaTime()) * (0.5f + 0.01f * static_cast<float>(index));
    transform().setLocalPosition({std::cos(angle_) * 3, 0, std::sin(angle_) * 3});
    if (index < 15) {
      RaycastHit hit;
      if (Physics::Raycast(transform().position() + Vector3{0, 5, 0}, {0, -1, 0}, hit, 20)) ++hits;
    }
  }

 private:
  float angle_ = 0;
};

void BM_HierarchyMoversAndRays(benchmark::State& state) {
  Engine e;
  e.RegisterScene("Bench", [](Scene&) {
    auto* ground = GameObject::Create("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{100, 1, 100});
    auto* holder = GameObject::Create("Items");
    for (int i = 0; i < 150; ++i) {
      auto* item = GameObject::Create("Item" + std::to_string(i), holder);
      item->transform().setLocalPosition(
          {static_cast<float>(i % 15) * 4 - 28, 0.5f, static_cast<float>(i / 15) * 4 - 20});
      item->AddComponent<SphereCollider>(0.5f)->setIsTrigger(true);
    }
    for (int m = 0; m < 20; ++m) {
      GameObject* parent = GameObject::Create("Team" + std::to_string(m));
      parent->transform().setPosition({static_cast<float>(m % 5) * 8 - 16, 1, static_cast<float>(m / 5) * 8 - 12});
      for (int depth = 1; depth < 5; ++depth) parent = GameObject::Create("Level" + std::to_string(depth), parent);
      parent->AddComponent<SphereCollider>(1.0f);
      parent->AddComponent<Mover>()->index = m;
    }
  });
  e.LoadSceneNow("Bench");
  e.RunFrames(2);
  for (auto _ : state) e.Step(1.0 / 60.0);
}
BENCHMARK(BM_HierarchyMoversAndRays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
