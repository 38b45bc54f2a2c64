// The spring pulse on reversal, the cast drawing aids, the pool front, the demo switch and the
// colour draw, on the engine's own frame loop and physics world.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/debug/Gizmos.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/tween/ScalePulse.h"
#include "game/legacy/FrameworkAids.h"

using eng::Vector3;

namespace {
// Moves its object by one x offset per fixed step from a list, before the spring looks.
class Mover : public eng::Component {
 public:
  std::vector<float> dx;
  size_t next = 0;
  int executionOrder() const override { return -10; }
  void FixedUpdate() override {
    if (next < dx.size()) {
      auto p = transform().position();
      transform().setPosition({p.x + dx[next++], p.y, p.z});
    }
  }
};

struct SpringRun {
  int pulses = 0;
  std::vector<int> pulseSteps;
  float lastX = 0, lastZ = 0;
};

// One frame per fixed step (0.02 s); counts the steps in which a new pulse began.
SpringRun runSpring(const std::vector<float>& dx, Vector3 step = {}) {
  eng::Engine e;
  auto* g = eng::GameObject::Create("Spinner");
  auto* mover = g->AddComponent<Mover>();
  mover->dx = dx;
  auto* spring = g->AddComponent<SpringTween>();
  SpringRun run;
  e.Step(0.0);  // starts the components
  for (size_t i = 0; i < dx.size(); ++i) {
    bool before = spring->pending();
    e.Step(0.02);
    if (spring->pending() && !before) {
      ++run.pulses;
      run.pulseSteps.push_back(static_cast<int>(i));
      EXPECT_EQ(eng::ScalePulse::RunningCount(*g), 1);
      run.lastX = spring->xPow;
      run.lastZ = spring->zPow;
    }
  }
  (void)step;
  return run;
}
}  // namespace

TEST(LeftoverAids, SpringTweenPulsesOncePerFlipAndNeverWithinHalfASecond) {
  const std::vector<float> steady(40, 0.05f);
  std::vector<float> flipTwice(10, 0.05f);
  for (int i = 0; i < 10; ++i) flipTwice.push_back(-0.05f);  // flip at step 10
  for (int i = 0; i < 30; ++i) flipTwice.push_back(0.05f);   // flip at step 20: 0.2 s later, ignored
  std::vector<float> flipLater(10, 0.05f);
  for (int i = 0; i < 30; ++i) flipLater.push_back(-0.05f);  // flip at step 10
  for (int i = 0; i < 10; ++i) flipLater.push_back(0.05f);   // flip at step 40: 0.6 s later, pulses
  std::vector<float> rest(10, 0.05f);
  rest.push_back(0.0f);  // a resting step between the two directions
  for (int i = 0; i < 10; ++i) rest.push_back(-0.05f);
  std::vector<float> hard(10, 3.0f);
  for (int i = 0; i < 5; ++i) hard.push_back(-3.0f);  // sample 30 on x, far over maxPower

  struct Case {
    const char* name;
    std::vector<float> dx;
    std::vector<int> pulseSteps;
  };
  const std::vector<Case> cases = {
      {"steady", steady, {}},
      {"second flip too soon", flipTwice, {10}},
      {"second flip later", flipLater, {10, 40}},
      {"rest between", rest, {}},
      {"hard flip", hard, {10}},
  };
  for (const auto& c : cases) {
    SpringRun run = runSpring(c.dx);
    EXPECT_EQ(run.pulseSteps, c.pulseSteps) << c.name;
    if (run.pulses) {
      EXPECT_LE(run.lastX, 1.0f) << c.name;  // maxPower
      EXPECT_GT(run.lastX, 0.0f) << c.name;
      EXPECT_EQ(run.lastZ, 0.0f) << c.name;
    }
  }
}

TEST(LeftoverAids, SpringPulseShrinksThenSwingsBackToTheScaleItSet) {
  eng::Engine e;
  auto* g = eng::GameObject::Create("Spinner");
  auto* mover = g->AddComponent<Mover>();
  mover->dx = {0.05f, 0.05f, -0.05f};
  auto* spring = g->AddComponent<SpringTween>();
  spring->yPower = 0.5f;
  spring->time = 0.2f;
  e.Step(0.0);
  for (int i = 0; i < 3; ++i) e.Step(0.02);
  ASSERT_TRUE(spring->pending());
  auto* pulse = g->GetComponent<eng::ScalePulse>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->amount(), (Vector3{0.5f, 0.5f, 0.0f}));  // x from the motion (capped), y the setting
  EXPECT_FLOAT_EQ(pulse->duration(), 0.2f);
  for (int i = 0; i < 12; ++i) e.Step(0.02);  // past the 0.2 s pulse
  EXPECT_EQ(eng::ScalePulse::RunningCount(*g), 0);
  EXPECT_EQ(g->transform().localScale(), (Vector3{0.26f, 0.26f, 0.26f}));
  EXPECT_TRUE(spring->pending());  // still within 0.5 s of the flip
  for (int i = 0; i < 14; ++i) e.Step(0.02);
  EXPECT_FALSE(spring->pending());
}

TEST(LeftoverAids, CastersDrawInRedWithAndWithoutAHit) {
  eng::Engine e;
  auto* wall = eng::GameObject::Create("Wall");
  wall->transform().setPosition({0, 0, 10});
  wall->AddComponent<eng::BoxCollider>(Vector3{10, 10, 1});

  auto* box = eng::GameObject::Create("BoxCaster");
  box->transform().setLocalScale({3, 3, 3});  // half extents 0.5: meets the face at 9.5 after 9
  box->AddComponent<BoxCaster>();
  auto* away = eng::GameObject::Create("AwayCaster");
  away->transform().setRotation(eng::Quaternion::Euler(0, 180, 0));
  away->AddComponent<BoxCaster>();
  auto* sphere = eng::GameObject::Create("SphereCaster");
  sphere->transform().setLocalScale({6, 6, 6});  // radius 0.5
  auto* sc = sphere->AddComponent<SphereCaster>();
  sc->dir = {0, 0, 1};
  sc->maxDistance = 5;  // short of the wall
  e.Step(0.0);

  eng::Gizmos::DrawAll();
  const auto& shapes = eng::Gizmos::Drawn();
  ASSERT_EQ(shapes.size(), 4u);
  using K = eng::Gizmos::ShapeKind;
  for (const auto& s : shapes) EXPECT_EQ(s.color, eng::Color::red());
  EXPECT_EQ(shapes[0].kind, K::Ray);
  EXPECT_NEAR(shapes[0].extent.z, 9.0f, 0.05f);
  EXPECT_EQ(shapes[1].kind, K::WireCube);
  EXPECT_NEAR(shapes[1].at.z, 9.0f, 0.05f);
  EXPECT_EQ(shapes[1].extent, (Vector3{3, 3, 3}));
  EXPECT_EQ(shapes[2].kind, K::Ray);  // facing away: the full 100
  EXPECT_NEAR(shapes[2].extent.z, -100.0f, 1e-3f);
  EXPECT_EQ(shapes[3].kind, K::Ray);
  EXPECT_EQ(shapes[3].extent, (Vector3{0, 0, 5}));

  sc->maxDistance = 20;
  eng::Gizmos::DrawAll();
  ASSERT_EQ(eng::Gizmos::Drawn().size(), 5u);
  EXPECT_EQ(eng::Gizmos::Drawn()[4].kind, K::WireSphere);
  EXPECT_FLOAT_EQ(eng::Gizmos::Drawn()[4].radius, 0.5f);
  EXPECT_NEAR(eng::Gizmos::Drawn()[4].at.z, 9.0f, 0.05f);
  // A disabled aid draws nothing.
  sc->setEnabled(false);
  eng::Gizmos::DrawAll();
  EXPECT_EQ(eng::Gizmos::Drawn().size(), 3u);
}

TEST(LeftoverAids, PoolFrontDemoSwitchAndColourDraw) {
  eng::Engine e;
  auto* g = eng::GameObject::Create("Managers");
  auto* fsm = g->AddComponent<GameFSMManager>();
  eng::PoolManager::Pools("PoolManager").RegisterTemplate("Dot", eng::Prefab("Dot", [](eng::GameObject* parent) {
                                                            return eng::GameObject::Create("Dot", parent);
                                                          }));
  eng::GameObject* dot = fsm->Spawn("Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(eng::PoolManager::Pools("PoolManager").IsSpawned(dot));
  auto* stranger = eng::GameObject::Create("Stranger");
  fsm->Despawn(&stranger->transform());  // not the pool's: left alone
  EXPECT_TRUE(stranger->activeSelf());
  fsm->Despawn(&dot->transform());
  EXPECT_FALSE(eng::PoolManager::Pools("PoolManager").IsSpawned(dot));
  fsm->Despawn(&dot->transform());  // twice: nothing more
  EXPECT_EQ(eng::PoolManager::Pools("PoolManager").SpawnedCount(), 0);

  auto* demo = g->AddComponent<DemoPlayManager>();
  demo->currentState = DemoPlayManager::State::Demo;
  e.Step(0.0);
  using S = DemoPlayManager::State;
  EXPECT_EQ(demo->currentState, S::None);  // set when it starts
  struct Step {
    bool play;
    S after;
  };
  for (const Step& s : {Step{false, S::None}, Step{true, S::Demo}, Step{true, S::Demo}, Step{false, S::None}}) {
    if (s.play) demo->Play();
    else demo->Stop();
    EXPECT_EQ(demo->currentState, s.after);
  }

  auto* unit = g->AddComponent<UnitColorSetting>();
  eng::Rng rng(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    unit->SetColor(&rng);
    seen.insert(static_cast<int>(unit->currentColorType));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}
