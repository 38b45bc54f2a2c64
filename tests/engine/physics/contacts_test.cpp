#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace eng;
using namespace physics_test;

TEST(PhysicsContacts, BallDroppedOnGroundEntersOnceStaysWhileRestingAndExitsWhenLifted) {
  Engine e;
  GameObject* ground = makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->AddComponent<ContactLog>();
  GameObject* ball = makeBall("Ball", {0, 2, 0}, 0.5f);
  auto* log = ball->AddComponent<ContactLog>();

  steps(e, 100);  // falls about 1.5 m, lands and settles
  EXPECT_EQ(log->collisionEnter, 1);
  EXPECT_EQ(log->collisionExit, 0);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(log->lastNormal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_EQ(log->lastOther, ground->GetComponent<Collider>());
  EXPECT_EQ(groundLog->collisionEnter, 1);
  EXPECT_NEAR(groundLog->lastNormal.y, -1.0f, 1e-3f);

  int stays = log->collisionStay;
  steps(e, 50);
  EXPECT_EQ(log->collisionStay - stays, 50) << "stay on every fixed step of the contact";
  EXPECT_EQ(log->collisionEnter, 1);

  // Lift it: held by game code above the ground.
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->setIsKinematic(true);
  ball->transform().setPosition({0, 3, 0});
  steps(e, 1);
  EXPECT_EQ(log->collisionExit, 1);
  EXPECT_EQ(groundLog->collisionExit, 1);
  stays = log->collisionStay;
  steps(e, 5);
  EXPECT_EQ(log->collisionStay, stays);
  EXPECT_EQ(log->order, (std::vector<std::string>{"CE", "CX"}));
}

// A trigger overlap reports enter once, stay on every fixed step of the overlap (the first one
// included) and exit once, whichever side holds the trigger and the body.
TEST(PhysicsContacts, TriggerStayFiresOnEveryFixedStepOfTheOverlap) {
  struct Case {
    const char* name;
    bool zoneTrigger, zoneBody, moverTrigger, moverBody;
  };
  const Case cases[] = {
      {"static trigger, kinematic solid mover", true, false, false, true},
      {"static solid, kinematic trigger mover", false, false, true, true},
      {"kinematic trigger, kinematic trigger", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Physics::setGravity({0, 0, 0});
    GameObject* zone = makeBox("Zone", {0, 0, 0}, {2, 2, 2}, c.zoneTrigger);
    if (c.zoneBody) zone->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* mover = GameObject::Create("Mover");
    mover->transform().setPosition({-3, 0, 0});
    mover->AddComponent<SphereCollider>(0.5f)->setIsTrigger(c.moverTrigger);
    if (c.moverBody) mover->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* moverLog = mover->AddComponent<ContactLog>();

    // 0.1 per step from x = -3: touching or overlapping while |x| <= 1.5, that is x = -1.5 .. 1.5.
    int overlapSteps = 0;
    for (int i = 1; i <= 60; ++i) {
      float x = -3.0f + 0.1f * static_cast<float>(i);
      mover->transform().setPosition({x, 0, 0});
      steps(e, 1);
      if (std::fabs(x) < 1.5f + 1e-3f) ++overlapSteps;
    }
    EXPECT_EQ(overlapSteps, 31);
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->triggerStay, overlapSteps);
    EXPECT_EQ(moverLog->triggerStay, overlapSteps);
    EXPECT_EQ(moverLog->lastOther, zone->GetComponent<Collider>());
    EXPECT_EQ(zoneLog->collisionEnter + moverLog->collisionEnter, 0);
  }
}

// Movers that go further each step than their own size (a body whose only collider is a
// trigger is a point to the broadphase) come and go in exactly the steps they overlap a row of
// zones, at every pace, back and forth.
TEST(PhysicsContacts, FastMoversMeetExactlyTheZonesTheyOverlap) {
  for (float pace : {0.05f, 0.45f, 1.3f, 3.7f}) {
    SCOPED_TRACE("pace " + std::to_string(pace));
    Engine e;
    Physics::setGravity({0, 0, 0});
    std::vector<ContactLog*> zones;
    for (int i = 0; i < 4; ++i) {
      GameObject* zone = makeBox("Zone", {-9.0f + 6.0f * static_cast<float>(i), 0, 0}, {2, 2, 2}, i != 2);
      zones.push_back(zone->AddComponent<ContactLog>());
    }
    GameObject* mover = makeBall("Mover", {-14, 0, 0}, 0.25f, true);
    mover->GetComponent<Collider>()->setIsTrigger(true);
    auto* moverLog = mover->AddComponent<ContactLog>();
    std::vector<int> overlaps(zones.size(), 0), comings(zones.size(), 0);
    std::vector<bool> was(zones.size(), false);
    int enters = 0;
    float x = -14;
    for (int i = 0; i < 400; ++i) {
      x += (i / 100) % 2 == 0 ? pace : -pace;  // there and back, twice
      mover->transform().setPosition({x, 0.3f, 0});
      steps(e, 1);
      for (size_t z = 0; z < zones.size(); ++z) {
        const float centre = -9.0f + 6.0f * static_cast<float>(z);
        const bool over = std::fabs(x - centre) < 1.25f + 1e-3f;
        if (over) ++overlaps[z];
        if (over && !was[z]) ++comings[z];
        was[z] = over;
        EXPECT_EQ(zones[z]->triggerStay, overlaps[z]) << "step " << i << ", zone " << z;
        EXPECT_EQ(zones[z]->triggerEnter, comings[z]) << "step " << i << ", zone " << z;
      }
    }
    for (size_t z = 0; z < zones.size(); ++z) {
      EXPECT_EQ(zones[z]->triggerEnter, zones[z]->triggerExit);  // back where it started
      enters += zones[z]->triggerEnter;
    }
    EXPECT_EQ(moverLog->triggerEnter, enters);
    EXPECT_GT(enters, 0);
  }
}

TEST(PhysicsContacts, SceneryAloneNeverReportsAndDisablingDropsContactsWithoutExit) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  GameObject* zone = makeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  makeBox("Rock", {0.5f, 0, 0}, {1, 1, 1});  // static inside a static trigger: nothing
  steps(e, 3);
  EXPECT_EQ(zoneLog->triggerEnter, 0);

  GameObject* ball = makeBall("Ball", {0, 0, 0}, 0.3f, true);
  auto* ballLog = ball->AddComponent<ContactLog>();
  steps(e, 3);
  EXPECT_EQ(zoneLog->triggerEnter, 1);
  EXPECT_EQ(zoneLog->triggerStay, 3);

  ball->GetComponent<SphereCollider>()->setEnabled(false);
  steps(e, 3);
  EXPECT_EQ(zoneLog->triggerStay, 3);
  EXPECT_EQ(zoneLog->triggerExit, 0);
  ball->GetComponent<SphereCollider>()->setEnabled(true);
  steps(e, 1);
  EXPECT_EQ(zoneLog->triggerEnter, 2);

  // A disabled receiver gets nothing, the other side still does.
  ballLog->setEnabled(false);
  steps(e, 2);
  EXPECT_EQ(ballLog->triggerStay, 4);
  EXPECT_EQ(zoneLog->triggerStay, 6);
}

// The landing of a spinner: its solid ball turns into a kinematic trigger while on the ground.
TEST(PhysicsContacts, TurningIntoATriggerEndsTheCollisionAndStartsAnOverlap) {
  Engine e;
  GameObject* ground = makeBox("Battle_Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* ball = makeBall("Spinner", {0, 1, 0}, 0.5f);
  auto* log = ball->AddComponent<ContactLog>();
  steps(e, 60);
  ASSERT_EQ(log->collisionEnter, 1);
  ball->GetComponent<SphereCollider>()->setIsTrigger(true);
  ball->GetComponent<Rigidbody>()->setIsKinematic(true);
  ball->transform().setPosition({0, 0.3f, 0});
  steps(e, 3);
  EXPECT_EQ(log->order, (std::vector<std::string>{"CE", "CX", "TE"}));
  EXPECT_EQ(log->triggerStay, 3);
  EXPECT_EQ(log->lastOther, ground->GetComponent<Collider>());
}

TEST(PhysicsContacts, ChildColliderMovesWithItsBodyAndReportsToBothObjects) {
  Engine e;
  makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* body = GameObject::Create("Body");
  body->transform().setPosition({0, 3, 0});
  body->AddComponent<Rigidbody>();
  auto* bodyLog = body->AddComponent<ContactLog>();
  auto* foot = GameObject::Create("Foot", body);
  foot->transform().setLocalPosition({0, -1, 0});
  foot->AddComponent<SphereCollider>(0.5f);
  auto* footLog = foot->AddComponent<ContactLog>();

  steps(e, 120);
  EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->transform().position().y, 1.5f, 0.05f);
  EXPECT_EQ(footLog->collisionEnter, 1);
  EXPECT_EQ(bodyLog->collisionEnter, 1);
  EXPECT_EQ(footLog->lastOther, bodyLog->lastOther);
}

TEST(PhysicsContacts, DynamicBodiesCollideWithEachOther) {
  Engine e;
  makeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().setPosition({0, 0.5f, 0});
  crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
  crate->AddComponent<Rigidbody>()->setMass(5);
  auto* crateLog = crate->AddComponent<ContactLog>();
  GameObject* ball = makeBall("Ball", {0, 3, 0}, 0.5f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  steps(e, 100);
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.06f);
  EXPECT_EQ(ballLog->collisionEnter, 1);
  EXPECT_EQ(ballLog->lastOther, crate->GetComponent<Collider>());
  EXPECT_NEAR(ballLog->lastNormal.y, 1.0f, 0.01f);
  EXPECT_GE(crateLog->collisionEnter, 2);  // the ground and the ball
}

TEST(PhysicsContacts, EachShapeComesToRestOnTheGroundAtItsHalfHeight) {
  Engine e;
  makeBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  struct Case {
    const char* name;
    float rest;
    Collider* (*add)(GameObject*);
  };
  const Case cases[] = {
      {"sphere", 0.5f, [](GameObject* g) -> Collider* { return g->AddComponent<SphereCollider>(0.5f); }},
      {"box", 0.25f,
       [](GameObject* g) -> Collider* {
         return g->AddComponent<BoxCollider>(Vector3{1, 0.5f, 1});
       }},
      {"capsule", 1.0f, [](GameObject* g) -> Collider* { return g->AddComponent<CapsuleCollider>(0.4f, 2.0f); }},
      {"scaled sphere", 1.0f,
       [](GameObject* g) -> Collider* {
         g->transform().setLocalScale({2, 2, 2});
         return g->AddComponent<SphereCollider>(0.5f);
       }},
  };
  std::vector<GameObject*> objs;
  float x = -15;
  for (const auto& c : cases) {
    auto* g = GameObject::Create(c.name);
    g->transform().setPosition({x, 2, 0});
    x += 6;
    c.add(g);
    auto* rb = g->AddComponent<Rigidbody>();
    rb->setFreezeRotation(true);
    objs.push_back(g);
  }
  steps(e, 150);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(objs[i]->transform().position().y, cases[i].rest, 0.05f) << cases[i].name;
}

TEST(PhysicsForces, ExplosionPushesBodiesAwayByDistance) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  Vector3 center{0, 0, 0};
  GameObject* near = makeBall("Near", {1, 0, 0}, 0.2f);
  GameObject* mid = makeBall("Mid", {0, 0, -3}, 0.2f);
  GameObject* far = makeBall("Far", {0, 6, 0}, 0.2f);
  steps(e, 1);
  for (GameObject* g : {near, mid, far}) g->GetComponent<Rigidbody>()->AddExplosionForce(100, center, 5);
  steps(e, 1);
  Vector3 vn = near->GetComponent<Rigidbody>()->velocity();
  Vector3 vm = mid->GetComponent<Rigidbody>()->velocity();
  Vector3 vf = far->GetComponent<Rigidbody>()->velocity();
  // Force over one step of 0.02 s on mass 1: 100 * (1 - d / 5) * 0.02.
  EXPECT_NEAR(vn.x, 100 * 0.8f * 0.02f, 1e-3f);
  EXPECT_NEAR(vm.z, -100 * 0.4f * 0.02f, 1e-3f);
  EXPECT_NEAR(vn.y, 0, 1e-5f);
  EXPECT_EQ(vf, Vector3{});
  EXPECT_GT(vn.magnitude(), vm.magnitude());
}

TEST(PhysicsForces, ForceModesGravityDragAndFreezes) {
  Engine e;
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step, mass 2, push 10 along x
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* g = makeBall("B", {static_cast<float>(i) * 3, 10, 0}, 0.5f);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->setMass(2);
    rb->setUseGravity(false);
    bodies.push_back(rb);
  }
  GameObject* falling = makeBall("Falling", {0, 50, 0}, 0.5f);
  GameObject* frozen = makeBall("Frozen", {20, 50, 0}, 0.5f);
  frozen->GetComponent<Rigidbody>()->setConstraints(FreezePositionY);
  steps(e, 1);
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce({10, 0, 0}, cases[i].mode);
  steps(e, 1);
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f) << i;
  EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.04f, 1e-4f);
  EXPECT_EQ(frozen->transform().position().y, 50.0f);

  // Drag slows a body without forces; a kinematic body ignores forces.
  bodies[0]->setDrag(5);
  float before = bodies[0]->velocity().x;
  steps(e, 1);
  EXPECT_NEAR(bodies[0]->velocity().x, before / (1 + 5 * 0.02f), 1e-5f);
  bodies[1]->setIsKinematic(true);
  Vector3 p = bodies[1]->transform().position();
  bodies[1]->AddForce({1000, 0, 0}, ForceMode::VelocityChange);
  steps(e, 3);
  EXPECT_EQ(bodies[1]->transform().position(), p);
}

TEST(PhysicsWorldLife, EachEngineGetsItsOwnWorld) {
  for (int round = 0; round < 3; ++round) {
    Engine e;
    EXPECT_EQ(PhysicsWorld::find(), nullptr);
    makeBall("Ball", {0, 5, 0}, 0.5f);
    ASSERT_NE(PhysicsWorld::find(), nullptr);
    EXPECT_EQ(PhysicsWorld::find()->bodyCount(), 1u);
    steps(e, 10);
    EXPECT_EQ(Physics::stepCount(), 10);
  }
}

namespace {
// Switches off the collider of every "Star" it enters, as picking a star up does.
class Picker : public Component {
 public:
  void OnTriggerEnter(Collider* other) override {
    if (other->gameObject()->CompareTag("Star")) other->setEnabled(false);
  }
};
// Switches its own collider off and on again the first time something enters it.
class Blinker : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider*) override {
    if (++enters > 1) return;
    auto* c = gameObject()->GetComponent<SphereCollider>();
    c->setEnabled(false);
    c->setEnabled(true);
  }
};
}  // namespace

// Callbacks that switch colliders off (or off and on) while the contacts of a step are being
// dispatched: the switched-off one gets no later event of that step and no exit, the others
// carry on, and one switched back on starts its contact anew on the next step.
TEST(PhysicsContacts, CollidersSwitchedOffByCallbacksMidDispatch) {
  Engine e;
  Physics::setGravity({0, 0, 0});
  GameObject* sensor = makeBall("Sensor", {0, 0, 0}, 1.0f, true);
  sensor->GetComponent<SphereCollider>()->setIsTrigger(true);
  auto* log = sensor->AddComponent<ContactLog>();
  sensor->AddComponent<Picker>();
  auto makeItem = [](const char* name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<SphereCollider>(0.5f)->setIsTrigger(true);
    return g;
  };
  GameObject* star = makeItem("Star");
  star->setTag("Star");
  auto* starLog = star->AddComponent<ContactLog>();
  GameObject* blink = makeItem("Blink");
  auto* blinker = blink->AddComponent<Blinker>();
  GameObject* plain = makeItem("Plain");
  auto* plainLog = plain->AddComponent<ContactLog>();

  steps(e, 1);
  EXPECT_EQ(log->triggerEnter, 3);
  EXPECT_EQ(log->triggerStay, 2);  // not the star, gone before its stay
  EXPECT_EQ(starLog->triggerEnter, 0);
  EXPECT_EQ(blinker->enters, 1);
  EXPECT_EQ(plainLog->triggerEnter, 1);
  EXPECT_EQ(plainLog->triggerStay, 1);

  steps(e, 1);
  EXPECT_EQ(log->triggerEnter, 4);  // the blinking one enters again
  EXPECT_EQ(log->triggerStay, 4);
  EXPECT_EQ(log->triggerExit, 0);
  EXPECT_EQ(blinker->enters, 2);
  EXPECT_EQ(plainLog->triggerEnter, 1);
  EXPECT_EQ(PhysicsWorld::current().contactPairCount(), 2u);

  steps(e, 3);
  EXPECT_EQ(log->triggerEnter, 4);
  EXPECT_EQ(log->triggerStay, 10);
  EXPECT_EQ(starLog->triggerEnter, 0);
}

// Contact filters: a pair touches and reports only when each side's category meets the other's
// mask; a filtered-out pair gives no callback on either side and no push, queries still see both,
// a body meets what any of its solid colliders meets, and a filter changed on a collider in the
// world takes effect at the next step.
TEST(PhysicsContacts, ContactFiltersDecideWhichPairsTouch) {
  constexpr std::uint32_t kItem = 1u << 3, kMover = 1u << 4;
  struct Case {
    const char* name;
    std::uint32_t zoneCategory, zoneMask, moverCategory, moverMask;
    bool touch;
  };
  const Case cases[] = {
      {"defaults", 1, ~0u, 1, ~0u, true},
      {"the zone meets movers, the mover is one", 1, kMover, 1 | kMover, ~0u, true},
      {"the zone meets movers, the mover is not one", 1, kMover, 1, ~0u, false},
      {"the mover does not meet the zone's category", kItem, ~0u, 1, ~kItem, false},
  };
  for (bool solidMover : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (solidMover ? ", a dynamic solid mover" : ", a kinematic trigger mover"));
      Engine e;
      Physics::setGravity({0, 0, 0});
      GameObject* zone = makeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
      zone->GetComponent<Collider>()->setContactFilter(c.zoneCategory, c.zoneMask);
      auto* zoneLog = zone->AddComponent<ContactLog>();
      GameObject* mover = makeBall("Mover", {0, 0, 0}, 0.5f, !solidMover);
      mover->GetComponent<Collider>()->setIsTrigger(!solidMover);
      mover->GetComponent<Collider>()->setContactFilter(c.moverCategory, c.moverMask);
      auto* moverLog = mover->AddComponent<ContactLog>();
      steps(e, 3);
      EXPECT_EQ(zoneLog->triggerEnter, c.touch ? 1 : 0);
      EXPECT_EQ(moverLog->triggerEnter, c.touch ? 1 : 0);
      EXPECT_EQ(moverLog->triggerStay, c.touch ? 3 : 0);
      EXPECT_EQ(PhysicsWorld::current().contactPairCount(), c.touch ? 1u : 0u);
      EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 2u);
    }
  }

  // A solid ball on a ground it does not meet falls through; switched back, it stops on the
  // next ground below.
  Engine e;
  GameObject* upper = makeBox("Upper", {0, -0.5f, 0}, {20, 1, 20});
  upper->GetComponent<Collider>()->setContactFilter(kItem, ~0u);
  GameObject* lower = makeBox("Lower", {0, -10.5f, 0}, {20, 1, 20});
  GameObject* ball = makeBall("Ball", {0, 1, 0}, 0.5f);
  ball->GetComponent<Collider>()->setContactFilter(1, ~kItem);
  auto* log = ball->AddComponent<ContactLog>();
  steps(e, 60);
  EXPECT_LT(ball->transform().position().y, -1.0f);
  EXPECT_EQ(log->collisionEnter, 0);
  ball->GetComponent<Collider>()->setContactFilter(1, ~0u);
  upper->GetComponent<Collider>()->setContactFilter(1, ~0u);
  steps(e, 150);
  EXPECT_NEAR(ball->transform().position().y, -9.5f, 0.05f);
  EXPECT_EQ(log->lastOther, lower->GetComponent<Collider>());
}

namespace {

// Writes every trigger and collision callback of its object, with the step it came in, to a
// shared log.
class EventTape : public Component {
 public:
  std::vector<std::string>* tape = nullptr;
  const int* step = nullptr;
  void note(const char* kind, const Collider* other) {
    tape->push_back(std::to_string(*step) + " " + gameObject()->name() + " " + kind + " " +
                    other->gameObject()->name());
  }
  void OnTriggerEnter(Collider* o) override { note("TE", o); }
  void OnTriggerStay(Collider* o) override { note("TS", o); }
  void OnTriggerExit(Collider* o) override { note("TX", o); }
  void OnCollisionEnter(const Collision& c) override { note("CE", c.collider); }
  void OnCollisionExit(const Collision& c) override { note("CX", c.collider); }
};

}  // namespace

// A trigger pair of a sphere and a box is decided by the world's own test unless too near the
// edge of touching, and the pairs the broadphase keeps while the boxes are apart are not tested:
// over a scene of turned boxes (triggers and solid) with trigger balls and solid kinematic balls
// moving about them, set now and then a hair inside or outside the reach of a face, an edge or a
// corner (the box's rounded margin included), every callback comes in the same step as with
// Bullet's own test of every pair.
TEST(PhysicsContacts, QuickTriggerTestsGiveExactlyTheTouchesOfBulletsOwn) {
  auto run = [](bool quick, int& enters) {
    std::vector<std::string> tape;
    int step = 0;
    Engine e;
    Physics::setGravity({0, 0, 0});
    PhysicsWorld::current().setQuickTriggers(quick);
    std::uint32_t state = 777;
    auto rnd = [&](float lo, float hi) {
      state = state * 1664525u + 1013904223u;
      return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto taped = [&](GameObject* g) {
      auto* t = g->AddComponent<EventTape>();
      t->tape = &tape;
      t->step = &step;
      return g;
    };
    struct Box {
      GameObject* g;
      Vector3 size;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 24; ++i) {
      const Vector3 size = i == 0 ? Vector3{0.05f, 0.05f, 0.05f}  // thinner than its margin
                                  : Vector3{rnd(0.3f, 6), rnd(0.3f, 4), rnd(0.3f, 6)};
      GameObject* g =
          taped(makeBox("Box" + std::to_string(i), {rnd(-14, 14), rnd(-1, 1), rnd(-14, 14)}, size, i % 3 != 0));
      g->transform().setRotation(Quaternion::Euler(rnd(-40, 40), rnd(0, 360), rnd(-40, 40)));
      boxes.push_back({g, size});
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < 14; ++i) {
      GameObject* g =
          taped(makeBall("Ball" + std::to_string(i), {rnd(-14, 14), 0, rnd(-14, 14)}, rnd(0.2f, 1.5f), true));
      g->GetComponent<Collider>()->setIsTrigger(i % 4 != 3);
      balls.push_back(g);
    }
    const float reach = PhysicsWorld::current().contactOffset();
    for (; step < 400; ++step) {
      for (GameObject* b : balls)
        b->transform().setPosition(b->transform().position() +
                                   Vector3{rnd(-0.4f, 0.4f), rnd(-0.1f, 0.1f), rnd(-0.4f, 0.4f)});
      // Two balls a hair inside or outside a box's reach, at a face, an edge or a corner.
      for (int k = 0; k < 2; ++k) {
        GameObject* ball = balls[static_cast<size_t>(step * 2 + k) % balls.size()];
        const Box& box = boxes[1 + static_cast<size_t>(rnd(0, 22.99f))];
        const float radius = ball->GetComponent<SphereCollider>()->radius();
        const float gap = reach + std::array<float, 6>{-2e-3f, -2e-4f, -1e-5f, 1e-5f, 2e-4f, 2e-3f}[step % 6];
        // Bullet rounds a box's edges by its margin: 0.04, or a tenth of its least half size.
        const Vector3 half = box.size * 0.5f;
        const float margin = std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z}));
        const Vector3 inner = half - Vector3{margin, margin, margin};
        Vector3 corner{0, 0, 0}, away{0, 0, 0};
        switch ((step / 6 + k) % 3) {
          case 0:  // a face: flat, no rounding
            corner = {inner.x, 0, 0};
            away = {1, 0, 0};
            break;
          case 1:  // an edge
            corner = {inner.x, inner.y, 0};
            away = Vector3{1, 1, 0}.normalized();
            break;
          default:  // a corner
            corner = {-inner.x, inner.y, inner.z};
            away = Vector3{-1, 1, 1}.normalized();
        }
        const Vector3 local = corner + away * (margin + radius + gap);
        ball->transform().setPosition(box.g->transform().TransformPoint(local));
      }
      steps(e, 1);
    }
    enters = static_cast<int>(std::count_if(tape.begin(), tape.end(),
                                            [](const std::string& s) { return s.find(" TE ") != std::string::npos; }));
    return tape;
  };
  int quickEnters = 0, bulletEnters = 0;
  const auto bullet = run(false, bulletEnters);
  const auto quick = run(true, quickEnters);
  for (size_t i = 0; i < bullet.size() && i < quick.size(); ++i) ASSERT_EQ(quick[i], bullet[i]) << "callback " << i;
  EXPECT_EQ(quick.size(), bullet.size());
  EXPECT_GT(bulletEnters, 400);  // the balls met the boxes, near the edge and well inside
}
