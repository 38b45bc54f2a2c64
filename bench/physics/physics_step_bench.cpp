// One fixed step of a battle-sized scene: 20 spinner-sized bodies in a walled arena with 150
// trigger items on the ground. Two variants: the bodies still dropping in (dynamic, solid) and
// landed (kinematic triggers moved by game code, as in the battle state). Each reports the heap
// allocations a step makes once the scene has settled (allocs_per_step).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

// Every allocation of the process is counted.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Counter : public Component {
 public:
  long long stays = 0;
  void OnTriggerStay(Collider*) override { ++stays; }
};

struct Arena {
  std::vector<Rigidbody*> bodies;
};

Arena build(bool landed) {
  Arena a;
  auto* ground = GameObject::Create("Battle_Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>(Vector3{60, 1, 60});
  auto* walls = GameObject::Create("Walls");
  auto* set = walls->AddComponent<BoxSetCollider>();
  set->AddBox({0, 2, 30}, {60, 4, 1});
  set->AddBox({0, 2, -30}, {60, 4, 1});
  set->AddBox({30, 2, 0}, {1, 4, 60});
  set->AddBox({-30, 2, 0}, {1, 4, 60});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-27, 27);
  for (int i = 0; i < 150; ++i) {
    auto* item = GameObject::Create("StarPoint");
    item->transform().setPosition({pos(rng), 0.5f, pos(rng)});
    item->AddComponent<SphereCollider>(0.5f)->setIsTrigger(true);
    item->AddComponent<Counter>();
  }
  for (int i = 0; i < 20; ++i) {
    auto* g = GameObject::Create("Spinner");
    g->transform().setPosition({pos(rng), landed ? 1.0f : 3.0f + static_cast<float>(i % 4), pos(rng)});
    auto* c = g->AddComponent<SphereCollider>(1.0f);
    auto* rb = g->AddComponent<Rigidbody>();
    if (landed) {
      c->setIsTrigger(true);
      rb->setIsKinematic(true);
      rb->setUseGravity(false);
    }
    g->AddComponent<Counter>();
    a.bodies.push_back(rb);
  }
  return a;
}

void stepArena(benchmark::State& state, bool landed) {
  Engine e;
  Arena a = build(landed);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> push(-3, 3);
  e.Step(0.02);  // first step builds the world
  for (int i = 0; i < 50; ++i) e.Step(0.02);
  long long n = 0;
  const long long allocsBefore = allocations.load();
  for (auto _ : state) {
    if (landed) {
      for (auto* rb : a.bodies) {
        Transform& t = rb->transform();
        Vector3 p = t.position() + Vector3{push(rng), 0, push(rng)} * 0.1f;
        p.x = std::clamp(p.x, -27.0f, 27.0f);
        p.z = std::clamp(p.z, -27.0f, 27.0f);
        t.setPosition(p);
      }
    } else if (++n % 5 == 0) {
      for (auto* rb : a.bodies) rb->AddForce({push(rng), 0, push(rng)}, ForceMode::Impulse);
    }
    e.Step(0.02);  // exactly one fixed step
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations.load() - allocsBefore) / static_cast<double>(state.iterations());
  state.counters["pairs"] = static_cast<double>(PhysicsWorld::current().contactPairCount());
}

void BM_FixedStep_DroppingIn(benchmark::State& state) { stepArena(state, false); }
void BM_FixedStep_Landed(benchmark::State& state) { stepArena(state, true); }

}  // namespace

BENCHMARK(BM_FixedStep_DroppingIn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FixedStep_Landed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
