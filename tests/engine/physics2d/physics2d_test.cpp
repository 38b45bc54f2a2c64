// The 2D layer: falling and resting bodies, push-out between shapes, trigger enters once per
// overlap, contact stays every step, and bodies that leave the simulation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"

using namespace eng;

namespace {

// Logs each callback as "self enter other" or "self stay other", so a meeting heard by both sides
// leaves two entries with the names swapped.
struct Recorder : Component {
  // Must be set before the first step, since both callbacks dereference it.
  std::vector<std::string>* events = nullptr;
  void OnTriggerEnter2D(Collider2D* other) override { events->push_back(name() + " enter " + other->name()); }
  void OnCollisionStay2D(const Collision2D& c) override {
    events->push_back(name() + " stay " + c.otherCollider->name());
  }
};

// GoogleTest builds a new fixture for each test, so each one starts with its own engine and an
// empty event list.
class Physics2DTest : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> events;

  // A box gets no Rigidbody2D, so it stays where it is placed. The size is the full extent: height
  // 1 centred at y 0 puts the top at 0.5.
  GameObject* Box(const std::string& name, Vector3 at, Vector2 size, bool trigger = false) {
    auto* g = GameObject::Create(name);
    g->transform().setPosition(at);
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    g->AddComponent<Recorder>()->events = &events;
    return g;
  }
  GameObject* Ball(const std::string& name, Vector3 at, float radius) {
    auto* g = GameObject::Create(name);
    g->transform().setPosition(at);
    g->AddComponent<CircleCollider2D>()->radius = radius;
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<Recorder>()->events = &events;
    return g;
  }
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& s : events) n += s == e;
    return n;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02);
  }
};

TEST_F(Physics2DTest, ABallFallsRestsOnABoxAndTouchesItEveryStep) {
  Box("Floor", {0, 0, 5}, {10, 1});
  GameObject* ball = Ball("Ball", {0.3f, 2, 5}, 0.5f);
  Steps(60);
  // The floor's top is at 0.5 and the radius is 0.5, so the centre comes to rest at 1.0.
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(ball->transform().position().x, 0.3f);
  EXPECT_FLOAT_EQ(ball->transform().position().z, 5) << "the plane keeps z";
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity.y, 0, 0.2f);
  // Taken once the ball is at rest, as the baseline for the ten further steps below.
  const int stays = Count("Ball stay Floor");
  EXPECT_GT(stays, 20);
  EXPECT_EQ(Count("Floor stay Ball"), stays) << "both sides hear of the contact";
  Steps(10);
  EXPECT_EQ(Count("Ball stay Floor"), stays + 10) << "once a step while resting";
}

TEST_F(Physics2DTest, TriggersReportEachNewOverlapOnceAndLetBodiesThrough) {
  Box("Zone", {0, 0, 0}, {2, 2}, true);
  GameObject* ball = Ball("Ball", {0, 3, 0}, 0.25f);
  Steps(60);
  // The zone spans y from -1 to 1, so a ball of radius 0.25 is clear of it below -1.25.
  EXPECT_LT(ball->transform().position().y, -2) << "a trigger stops nothing";
  EXPECT_EQ(Count("Ball enter Zone"), 1);
  EXPECT_EQ(Count("Zone enter Ball"), 1);
  // Back above it: a new overlap is a new enter.
  ball->transform().setPosition({0, 3, 0});
  // Drops the speed gained in the first fall, so the second pass also starts from rest.
  ball->GetComponent<Rigidbody2D>()->velocity = {};
  Steps(60);
  EXPECT_EQ(Count("Ball enter Zone"), 2);
  EXPECT_EQ(Count("Ball stay Zone"), 0);
}

TEST_F(Physics2DTest, BodiesOutOfTheSimulationNeitherMoveNorMeetAndTwoMovingBallsShareThePush) {
  Box("Zone", {0, 0, 0}, {2, 2}, true);
  GameObject* ball = Ball("Ball", {0, 0, 0}, 0.25f);
  ball->GetComponent<Rigidbody2D>()->simulated = false;
  Steps(10);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 0);
  // The ball sits at the zone's centre, so the silence comes from simulated being off, not from a
  // lack of overlap.
  EXPECT_TRUE(events.empty());
  ball->GetComponent<Rigidbody2D>()->simulated = true;
  Steps(1);
  EXPECT_EQ(Count("Ball enter Zone"), 1) << "joining inside a trigger enters it";

  GameObject* a = Ball("A", {10, 0, 0}, 0.5f);
  GameObject* b = Ball("B", {10.6f, 0, 0}, 0.5f);
  a->GetComponent<Rigidbody2D>()->gravityScale = 0;
  b->GetComponent<Rigidbody2D>()->gravityScale = 0;
  Steps(1);
  // The centres are 0.6 apart and the radii add up to 1.0, so the overlap is 0.4 and each ball
  // moves 0.2: 10 to 9.8 and 10.6 to 10.8.
  EXPECT_NEAR(a->transform().position().x, 9.8f, 1e-4);
  EXPECT_NEAR(b->transform().position().x, 10.8f, 1e-4);
  EXPECT_EQ(Count("A stay B"), 1);
}

}  // namespace
