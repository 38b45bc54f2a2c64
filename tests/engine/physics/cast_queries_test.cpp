// Oriented box overlap and the box and sphere sweeps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsFixture.h"

using namespace eng;
using namespace physics_test;

TEST(PhysicsCasts, OrientedOverlapBoxFollowsItsTurn) {
  Engine e;
  // A thin post at (2, 0, 0). A long flat box along x reaches it; turned 90 degrees about y it
  // lies along z and misses it.
  GameObject* post = makeBox("Post", {2, 0, 0}, {0.2f, 2, 0.2f});
  struct Case {
    const char* name;
    Quaternion turn;
    bool meets;
  };
  const Case cases[] = {
      {"along x", Quaternion::identity(), true},
      {"along z", Quaternion::Euler(0, 90, 0), false},
      {"half turn", Quaternion::Euler(0, 180, 0), true},
  };
  for (const auto& c : cases) {
    auto found = Physics::OverlapBox({0, 0, 0}, {2.5f, 0.1f, 0.1f}, c.turn);
    ASSERT_EQ(found.size(), c.meets ? 1u : 0u) << c.name;
    if (c.meets) {
      EXPECT_EQ(found[0]->gameObject(), post) << c.name;
    }
  }
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {-1, 1, 1}).empty());  // a negative extent finds nothing
}

TEST(PhysicsCasts, BoxAndSphereSweepsStopAtTheNearestAcceptedCollider) {
  Engine e;
  // Walls across the z axis: a trigger mist at z 3, a solid wall at z 6 and one at z 10.
  GameObject* mist = makeBox("Mist", {0, 0, 3}, {4, 4, 1}, true);
  GameObject* wall = makeBox("Wall", {0, 0, 6}, {4, 4, 1});
  makeBox("Back", {0, 0, 10}, {4, 4, 1});
  struct Case {
    const char* name;
    bool sphere;
    float size;  // half extent or radius
    Vector3 dir;
    float maxDistance;
    QueryTriggerInteraction triggers;
    GameObject* expect;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      // The wall's face is at z 5.5; a shape of half size 0.5 touches it after moving 5.
      {"box to wall", false, 0.5f, {0, 0, 1}, 100, QueryTriggerInteraction::Ignore, wall, 5.0f},
      {"sphere to wall", true, 0.5f, {0, 0, 1}, 100, QueryTriggerInteraction::Ignore, wall, 5.0f},
      {"box meets mist", false, 0.5f, {0, 0, 1}, 100, QueryTriggerInteraction::Collide, mist, 2.0f},
      {"sphere short of wall", true, 0.5f, {0, 0, 1}, 4.5f, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"box away", false, 0.5f, {0, 0, -1}, 100, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"unnormalised direction", true, 0.25f, {0, 0, 7}, 100, QueryTriggerInteraction::Ignore, wall, 5.25f},
      {"zero direction", false, 0.5f, {0, 0, 0}, 100, QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    bool got = c.sphere
                   ? Physics::SphereCast({0, 0, 0}, c.size, c.dir, hit, c.maxDistance, Physics::AllLayers, c.triggers)
                   : Physics::BoxCast({0, 0, 0}, {c.size, c.size, c.size}, c.dir, hit, Quaternion::identity(),
                                      c.maxDistance, Physics::AllLayers, c.triggers);
    ASSERT_EQ(got, c.expect != nullptr) << c.name;
    if (!got) continue;
    EXPECT_EQ(hit.gameObject(), c.expect) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 0.05f) << c.name;
    EXPECT_NEAR(hit.point.z, c.distance + c.size, 0.05f) << c.name;
  }
}

TEST(PhysicsCasts, TurnedBoxSweepReachesFartherWithItsLongSide) {
  Engine e;
  makeBox("Wall", {0, 0, 6}, {4, 4, 1});
  // A box 0.5 deep along z reaches the face at 5.5 after 5; turned a quarter about y its long
  // side (half 2) points forward and it stops after 3.5.
  RaycastHit flat, turned;
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {2, 0.5f, 0.5f}, {0, 0, 1}, flat));
  ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {2, 0.5f, 0.5f}, {0, 0, 1}, turned, Quaternion::Euler(0, 90, 0)));
  EXPECT_NEAR(flat.distance, 5.0f, 0.05f);
  EXPECT_NEAR(turned.distance, 3.5f, 0.05f);
}
