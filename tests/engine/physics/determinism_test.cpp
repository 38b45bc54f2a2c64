/*
 * Runs the same seeded physics scene twice and requires bit-identical end states. Each run builds
 * its own engine and arena, pushes the balls at intervals, then folds poses, velocities and
 * contact counts into one hash. The test compares those hashes and checks that enough contacts
 * happened for the match to mean something.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/PhysicsFixture.h"

using namespace eng;
using namespace physics_test;

namespace {

// Hashes the float's exact bits, so a last-bit difference, or -0 against +0, changes the result.
std::uint64_t mix(std::uint64_t h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;  // FNV-1a step
}

// 20 spinner-sized balls in a walled arena with trigger pads, pushed by seeded random forces.
std::uint64_t runArena(int stepsToRun, std::uint32_t seed, int* enters = nullptr) {
  Engine e;
  makeBox("Ground", {0, -0.5f, 0}, {30, 1, 30});
  auto* walls = GameObject::Create("Walls");
  auto* set = walls->AddComponent<BoxSetCollider>();
  set->AddBox({0, 2, 15}, {30, 4, 1});
  set->AddBox({0, 2, -15}, {30, 4, 1});
  set->AddBox({15, 2, 0}, {1, 4, 30});
  set->AddBox({-15, 2, 0}, {1, 4, 30});
  for (int i = 0; i < 10; ++i) makeBox("Pad", {static_cast<float>(i * 2 - 9), 0.25f, 3}, {1, 0.5f, 1}, true);

  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-12, 12), push(-6, 6);
  std::vector<Rigidbody*> bodies;
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 20; ++i) {
    // Braced initialisers evaluate left to right, so x is drawn before z and the random sequence
    // maps to the same coordinates each run.
    GameObject* g = makeBall("Spinner", {pos(rng), 1.0f + static_cast<float>(i % 3), pos(rng)}, 0.8f);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->setMass(2);
    rb->setDrag(1.0f);
    bodies.push_back(rb);
    logs.push_back(g->AddComponent<ContactLog>());
  }
  for (int s = 0; s < stepsToRun; ++s) {
    if (s % 5 == 0)
      for (auto* rb : bodies) rb->AddForce({push(rng), 0, push(rng)}, ForceMode::Impulse);
    e.Step(0.02);
  }
  // The second run expects the same count, so steps of an earlier engine must not carry over.
  EXPECT_EQ(Physics::stepCount(), stepsToRun);
  std::uint64_t h = 1469598103934665603ull;
  if (enters) *enters = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    Transform& t = bodies[i]->transform();
    Vector3 p = t.position(), v = bodies[i]->velocity(), w = bodies[i]->angularVelocity();
    Quaternion q = t.rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z}) h = mix(h, f);
    // Weighting keeps the two counts apart: 3 collisions and 2 triggers give 2003, the reverse
    // 3002.
    h = mix(h, static_cast<float>(logs[i]->collisionEnter + logs[i]->triggerEnter * 1000));
    if (enters) *enters += logs[i]->collisionEnter + logs[i]->triggerEnter;
    // Nobody leaves the arena.
    EXPECT_LT(std::fabs(p.x), 15.0f);
    EXPECT_LT(std::fabs(p.z), 15.0f);
    EXPECT_GT(p.y, 0.0f);
  }
  return h;
}

}  // namespace

TEST(PhysicsDeterminism, SameSeededSceneGivesTheSameStateHashTwice) {
  int enters = 0;
  std::uint64_t a = runArena(3000, 417, &enters);
  std::uint64_t b = runArena(3000, 417);
  EXPECT_EQ(a, b);
  EXPECT_GT(enters, 100) << "the bodies should meet the walls, the pads and each other";
  // Guards against a hash that ignores the state: another seed must change it.
  EXPECT_NE(runArena(300, 417), runArena(300, 418));
}
