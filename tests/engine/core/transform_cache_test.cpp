// The kept world poses: after any sequence of local and world moves, rotations, scalings and
// changes of parent anywhere in a hierarchy, every object's world position, rotation and scale
// are bit for bit what walking its parent chain gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace eng;

namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The world pose from the local values up the chain, every read.
Pose Walk(const Transform& t) {
  const Transform* p = t.parent();
  if (!p) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Pose up = Walk(*p);
  Pose w;
  w.rotation = (up.rotation * t.localRotation()).normalized();
  w.scale = Vector3::Scale(up.scale, t.localScale());
  w.position = up.position + up.rotation * Vector3::Scale(up.scale, t.localPosition());
  return w;
}

bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TransformCache, WorldPosesMatchTheChainAfterEveryKindOfChange) {
  Engine engine;
  std::vector<GameObject*> objects;
  // Two trees of depth 5 with a few side branches.
  for (int tree = 0; tree < 2; ++tree) {
    GameObject* parent = nullptr;
    for (int depth = 0; depth < 5; ++depth) {
      GameObject* g = GameObject::Create("T" + std::to_string(tree) + "_" + std::to_string(depth), parent);
      objects.push_back(g);
      objects.push_back(GameObject::Create(g->name() + "_side", g));
      parent = g;
    }
  }
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-3, 3);
  auto vec = [&] { return Vector3{u(rng), u(rng), u(rng)}; };
  auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
  for (int step = 0; step < 3000; ++step) {
    Transform& t = pick()->transform();
    // Reads in between, so that kept poses exist when the next change comes.
    if (step % 3 == 0) (void)pick()->transform().position();
    switch (step % 11) {
      case 0: t.setLocalPosition(vec()); break;
      case 1: t.setLocalRotation(Quaternion::Euler(vec() * 60.0f)); break;
      case 2: t.setLocalScale({0.5f + std::abs(u(rng)), 0.5f + std::abs(u(rng)), 1}); break;
      case 3: t.setPosition(vec()); break;
      case 4: t.setRotation(Quaternion::Euler(vec() * 60.0f)); break;
      case 5: t.Translate(vec(), step % 2 == 0); break;
      case 6: t.Rotate(vec() * 30.0f, step % 2 == 0); break;
      case 7: t.SetParent(&pick()->transform(), true); break;
      case 8: t.SetParent(&pick()->transform(), false); break;
      case 9: t.SetParent(nullptr, step % 2 == 0); break;
      case 10: t.setLocalEulerAngles(vec() * 40.0f); break;
    }
    for (GameObject* g : objects) {
      const Pose want = Walk(g->transform());
      ASSERT_TRUE(Same(g->transform().position(), want.position)) << "step " << step << " " << g->name();
      ASSERT_TRUE(Same(g->transform().rotation(), want.rotation)) << "step " << step << " " << g->name();
      ASSERT_TRUE(Same(g->transform().lossyScale(), want.scale)) << "step " << step << " " << g->name();
    }
  }
}

// Move following: through any sequence of changes, every followed transform whose moved flag is
// on is on the log exactly once, an unfollowed one never, and taking the log clears the flags.
// Objects that stop being followed, or are destroyed, leave the log.
TEST(TransformCache, FollowedMovesAreLoggedOnceEach) {
  Engine engine;
  std::vector<GameObject*> objects;
  GameObject* parent = nullptr;
  for (int depth = 0; depth < 6; ++depth) {
    GameObject* g = GameObject::Create("D" + std::to_string(depth), parent);
    objects.push_back(g);
    objects.push_back(GameObject::Create(g->name() + "_side", g));
    parent = g;
  }
  std::vector<const Transform*> log;
  int tag = 0;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-3, 3);
  auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
  auto followed = [&](const GameObject* g) { return g->transform().followTag() == &tag; };
  for (size_t i = 0; i < objects.size(); i += 2) objects[i]->transform().FollowMoves(&log, &tag);
  for (int step = 0; step < 2000; ++step) {
    Transform& t = pick()->transform();
    switch (step % 7) {
      case 0: t.setLocalPosition({u(rng), u(rng), u(rng)}); break;
      case 1: t.setRotation(Quaternion::Euler({u(rng) * 30, u(rng) * 30, 0})); break;
      case 2: t.SetParent(&pick()->transform(), step % 2 == 0); break;
      case 3: Transform::TakeMoveLog(log); break;
      case 4: (void)t.position(); break;
      case 5:
        if (followed(t.gameObject())) t.StopFollowingMoves();
        else t.FollowMoves(&log, &tag);
        break;
      case 6: t.clearMoved(); break;  // another reader's clear leaves the entry
    }
    for (GameObject* g : objects) {
      const long n = std::count(log.begin(), log.end(), &g->transform());
      if (followed(g)) {
        ASSERT_LE(n, 1) << "step " << step << " " << g->name();
        if (g->transform().moved()) {
          ASSERT_EQ(n, 1) << "step " << step << " " << g->name();
        }
      } else {
        ASSERT_EQ(n, 0) << "step " << step << " " << g->name();
      }
    }
  }
  Transform::TakeMoveLog(log);
  for (GameObject* g : objects) EXPECT_FALSE(followed(g) && g->transform().moved()) << g->name();

  // A destroyed object leaves the log with its transform.
  GameObject* gone = GameObject::Create("Gone");
  gone->transform().FollowMoves(&log, &tag);
  ASSERT_EQ(log.size(), 1u);
  GameObject::Destroy(gone);
  engine.Step(0.1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
