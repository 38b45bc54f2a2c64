#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/PhysicsFixture.h"

using namespace eng;
using namespace physics_test;

namespace {
struct Arena {
  GameObject* floor;
  GameObject* wall;
  GameObject* mist;
};

// A floor (top at y 0), a wall at x 4.5..5.5 up to y 4, and a trigger cloud in front of the wall.
Arena buildArena() {
  Arena a;
  a.floor = makeBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
  a.floor->setTag("Floor");
  a.wall = makeBox("Wall", {5, 2, 0}, {1, 4, 10});
  a.wall->setTag("Wall");
  a.mist = makeBox("Mist", {3, 3, 0}, {1, 1, 1}, true);
  a.mist->setLayer(8);
  return a;
}
}  // namespace

TEST(PhysicsQueries, RaycastAllReturnsWallThenFloorWithNormalsInOrder) {
  Engine e;
  Arena a = buildArena();
  Vector3 origin{0, 5, 0};
  Vector3 dir = Vector3{1, -0.5f, 0}.normalized();

  auto hits = Physics::RaycastAll(origin, dir, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].tag(), "Wall");
  EXPECT_EQ(hits[0].gameObject(), a.wall);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-3f);
  EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hits[0].point.y, 2.75f, 1e-3f);
  EXPECT_NEAR(hits[0].distance, Vector3::Distance(origin, {4.5f, 2.75f, 0}), 1e-3f);
  EXPECT_EQ(hits[1].tag(), "Floor");
  EXPECT_NEAR(hits[1].normal.y, 1, 1e-3f);
  EXPECT_NEAR(hits[1].point.x, 10, 1e-3f);
  EXPECT_LT(hits[0].distance, hits[1].distance);

  // Triggers are hit by default, unless the mask leaves out their layer.
  auto withMist = Physics::RaycastAll(origin, dir, 100);
  ASSERT_EQ(withMist.size(), 3u);
  EXPECT_EQ(withMist[0].gameObject(), a.mist);
  EXPECT_EQ(Physics::RaycastAll(origin, dir, 100, ~(1 << 8)).size(), 2u);
  // A short ray stops before the floor; a ray along nothing hits nothing.
  EXPECT_EQ(Physics::RaycastAll(origin, dir, 8, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(), 1u);
  EXPECT_TRUE(Physics::RaycastAll(origin, {0, 1, 0}, 100).empty());
  RaycastHit first;
  ASSERT_TRUE(Physics::Raycast(origin, dir, first, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(first.gameObject(), a.wall);
}

// A filtered cast gives exactly the hits of the plain one that the filter accepts, the same
// points, normals and order, also when it accepts only one of a body's colliders.
TEST(PhysicsQueries, FilteredRaycastAllKeepsTheAcceptedHitsOfThePlainOne) {
  Engine e;
  Arena a = buildArena();
  GameObject* cart = GameObject::Create("Cart");
  cart->transform().setPosition({2, 3, 0});
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  for (auto [name, x] : {std::pair{"Front", -0.8f}, std::pair{"Back", 0.6f}}) {
    GameObject* part = GameObject::Create(name, cart);
    part->transform().setLocalPosition({x, 0, 0});
    part->AddComponent<BoxCollider>(Vector3{0.4f, 0.4f, 0.4f});
  }
  steps(e, 1);
  cart->transform().setPosition({2.2f, 3, 0});  // moved after the step: the cast sees it there
  const Vector3 origin{0, 3.1f, 0.05f};
  const Vector3 dir = Vector3{1, -0.05f, 0}.normalized();
  struct Case {
    const char* name;
    ColliderFilter only;
  };
  const Case cases[] = {
      {"everything", [](const Collider&) { return true; }},
      {"nothing", [](const Collider&) { return false; }},
      {"the wall", [](const Collider& c) { return c.gameObject()->tag() == "Wall"; }},
      {"one of the body's two", [](const Collider& c) { return c.gameObject()->name() == "Back"; }},
      {"all but the trigger", [](const Collider& c) { return !c.isTrigger(); }},
  };
  for (QueryTriggerInteraction triggers : {QueryTriggerInteraction::UseGlobal, QueryTriggerInteraction::Ignore}) {
    const auto plain = Physics::RaycastAll(origin, dir, 100, Physics::AllLayers, triggers);
    ASSERT_EQ(plain.size(), triggers == QueryTriggerInteraction::Ignore ? 3u : 4u);  // front, back, (mist,) wall
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<RaycastHit> expected;
      for (const auto& h : plain)
        if (c.only(*h.collider)) expected.push_back(h);
      const auto filtered = Physics::RaycastAll(origin, dir, 100, Physics::AllLayers, triggers, c.only);
      ASSERT_EQ(filtered.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(filtered[i].collider, expected[i].collider);
        EXPECT_EQ(filtered[i].distance, expected[i].distance);
        EXPECT_EQ(filtered[i].point, expected[i].point);
        EXPECT_EQ(filtered[i].normal, expected[i].normal);
      }
    }
  }
  EXPECT_EQ(a.wall->GetComponent<BoxCollider>(),
            Physics::RaycastAll(origin, dir, 100, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, cases[2].only)
                .front()
                .collider);
}

TEST(PhysicsQueries, RaysSeeMovedObjectsAndEqualDistancesKeepCreationOrder) {
  Engine e;
  GameObject* first = makeBox("First", {0, 0, 5}, {2, 2, 1});
  GameObject* second = makeBox("Second", {0, 0, 5}, {2, 2, 1});
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject(), first);
  EXPECT_EQ(hits[1].gameObject(), second);

  // Moved between steps by game code: the query sees the new place at once.
  second->transform().setPosition({0, 0, 3});
  hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject(), second);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);

  // A body that fell during the steps is found where it lies now.
  GameObject* ball = makeBall("Ball", {0, 10, 10}, 0.5f);
  steps(e, 30);
  float y = ball->transform().position().y;
  RaycastHit h;
  ASSERT_TRUE(Physics::Raycast({0, 20, 10}, {0, -1, 0}, h));
  EXPECT_EQ(h.gameObject(), ball);
  EXPECT_NEAR(h.point.y, y + 0.5f, 1e-3f);
}

TEST(PhysicsQueries, OverlapSphereListsTouchingCollidersInCreationOrder) {
  Engine e;
  Arena a = buildArena();
  GameObject* bot = makeBall("Bot", {1, 1, 0}, 0.5f, true);
  GameObject* farBot = makeBall("FarBot", {1, 1, 12}, 0.5f, true);
  GameObject* child = GameObject::Create("Seat", bot);
  child->transform().setLocalPosition({0, 0, 1});
  child->AddComponent<SphereCollider>(0.25f);

  auto found = Physics::OverlapSphere({2, 1, 0}, 3.0f);
  std::vector<GameObject*> objs;
  for (auto* c : found) objs.push_back(c->gameObject());
  // The floor comes first (made first) although the bot is nearer; far objects are left out.
  EXPECT_EQ(objs, (std::vector<GameObject*>{a.floor, a.wall, a.mist, bot, child}));
  (void)farBot;

  auto noTriggers = Physics::OverlapSphere({2, 1, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore);
  EXPECT_EQ(noTriggers.size(), 4u);
  EXPECT_TRUE(Physics::OverlapSphere({0, 30, 0}, 1.0f).empty());
  // An inactive object is not in the world.
  bot->SetActive(false);
  EXPECT_EQ(Physics::OverlapSphere({2, 1, 0}, 3.0f).size(), 3u);
}

TEST(PhysicsQueries, StaticMeshAndBoxSetCollide) {
  Engine e;
  // A ground of two triangles and a box-set wall ring.
  auto* ground = GameObject::Create("Battle_Ground");
  ground->AddComponent<MeshCollider>()->setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                {0, 2, 1, 0, 3, 2});
  auto* walls = GameObject::Create("Walls");
  auto* set = walls->AddComponent<BoxSetCollider>();
  set->AddBox({0, 1, 10}, {20, 2, 1});
  set->AddBox({0, 1, -10}, {20, 2, 1});
  GameObject* ball = makeBall("Ball", {0, 2, 0}, 0.5f);
  auto* log = ball->AddComponent<ContactLog>();
  steps(e, 100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.06f);
  EXPECT_EQ(log->collisionEnter, 1);

  auto hits = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 50);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].gameObject(), walls);
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
  RaycastHit down;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, {0, -1, 0}, down));
  EXPECT_EQ(down.gameObject(), ground);
  EXPECT_NEAR(down.normal.y, 1, 1e-3f);

  // Pushed into the wall it stops at the wall.
  ball->GetComponent<Rigidbody>()->setVelocity({0, 0, 20});
  steps(e, 60);
  EXPECT_LT(ball->transform().position().z, 9.6f);
}

// The box probe turns with its orientation: a thin bar laid along x misses a post beside it
// until it is turned a quarter about y; triggers and layers filter as for the other queries.
TEST(PhysicsQueries, OverlapBoxFollowsOrientationInCreationOrder) {
  Engine e;
  auto* post = makeBox("Post", {0, 0, 2}, {0.5f, 1, 0.5f});
  auto* floor = makeBox("Floor", {0, -1, 0}, {10, 1, 10});
  auto* cloud = makeBox("Cloud", {0, 0, -2}, {0.5f, 1, 0.5f}, true);
  cloud->setLayer(8);
  const Vector3 bar{2.5f, 0.2f, 0.1f};  // half extents: 5 long on x
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, bar).empty());
  const Quaternion quarter = Quaternion::Euler(0, 90, 0);
  auto hits = Physics::OverlapBox({0, 0, 0}, bar, quarter);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->gameObject(), post);
  EXPECT_EQ(hits[1]->gameObject(), cloud);
  EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, bar, quarter, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(),
            1u);
  EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, bar, quarter, ~(1 << 8)).size(), 1u);
  // Deep enough to reach the floor's top (y -0.5); a moved post is seen where it now stands.
  EXPECT_EQ(Physics::OverlapBox({3, -0.45f, 3}, {0.1f, 0.1f, 0.1f}).front()->gameObject(), floor);
  post->transform().setPosition({2, 0, 0});
  auto moved = Physics::OverlapBox({0, 0, 0}, bar);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0]->gameObject(), post);
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {-1, 1, 1}).empty());
}

// Queries find a collider where it is after each kind of move made between them: its own, an
// ancestor's, a rotation or a scale higher up, a re-parent, and a move of a collider that sits
// below a body on another object or of that body (MovePosition included). Every case queries once before the move, so
// that a world that kept the old pose would answer from it.
TEST(PhysicsQueries, QueriesFollowEveryKindOfMoveMadeBetweenThem) {
  struct Case {
    const char* name;
    bool underBody;
    void (*move)(GameObject* root, GameObject* mid, GameObject* target);
    float distance;  // to the front face along +z from the origin; < 0: no hit
  };
  const Case cases[] = {
      {"own local move", false,
       [](GameObject*, GameObject*, GameObject* t) {
         t->transform().setLocalPosition({0, 0, 4});
       },
       3},
      {"root moved", false,
       [](GameObject* r, GameObject*, GameObject*) {
         r->transform().setPosition({0, 0, -3});
       },
       6},
      {"middle turned away", false,
       [](GameObject*, GameObject* m, GameObject*) {
         m->transform().setLocalRotation(Quaternion::Euler({0, 180, 0}));
       },
       -1},
      {"root scaled", false,
       [](GameObject* r, GameObject*, GameObject*) {
         r->transform().setLocalScale({2, 2, 2});
       },
       18},
      {"moved to another parent", false,
       [](GameObject*, GameObject*, GameObject* t) {
         GameObject* other = GameObject::Create("Other");
         other->transform().setPosition({0, 0, -5});
         t->transform().SetParent(&other->transform(), false);
       },
       4},
      {"child of a body moved", true,
       [](GameObject*, GameObject*, GameObject* t) {
         t->transform().setLocalPosition({0, 0, 6});
       },
       5},
      {"body moved", true,
       [](GameObject* r, GameObject*, GameObject*) {
         r->transform().setPosition({0, 0, 2});
       },
       11},
      {"body moved by MovePosition", true,
       [](GameObject* r, GameObject*, GameObject*) {
         r->GetComponent<Rigidbody>()->MovePosition({0, 0, 2});
       },
       11},
      {"moved while switched off", false,
       [](GameObject*, GameObject*, GameObject* t) {
         t->GetComponent<BoxCollider>()->setEnabled(false);
         t->transform().setLocalPosition({0, 0, 4});
         t->GetComponent<BoxCollider>()->setEnabled(true);
       },
       3},
      {"a second collider on the moved object, the first one switched off", false,
       [](GameObject*, GameObject*, GameObject* t) {
         t->transform().setLocalPosition({0, 0, 4});
         t->AddComponent<SphereCollider>(0.5f);
         t->GetComponent<BoxCollider>()->setEnabled(false);
       },
       3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    GameObject* root = GameObject::Create("Root");
    if (c.underBody) {
      auto* rb = root->AddComponent<Rigidbody>();
      rb->setIsKinematic(true);
      rb->setUseGravity(false);
    }
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* target = GameObject::Create("Target", mid);
    target->transform().setLocalPosition({0, 0, 10});
    target->AddComponent<BoxCollider>(Vector3{2, 2, 2});
    // A second collider that never moves, so that the world has more than the moved one.
    makeBox("Still", {0, 0, 40}, {2, 2, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject(), target);
    EXPECT_NEAR(hit.distance, 9, 1e-3f);
    if (c.underBody) steps(e, 1);

    c.move(root, mid, target);
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100) && hit.gameObject() == target;
    if (c.distance < 0) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // A second move of an ancestor after that query is seen too.
    root->transform().setPosition(root->transform().position() + Vector3{0, 0, 1});
    found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100) && hit.gameObject() == target;
    if (c.distance < 0) {
      EXPECT_FALSE(found);
    } else if (std::string(c.name) == "moved to another parent") {
      ASSERT_TRUE(found);  // no longer under the root
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    } else {
      ASSERT_TRUE(found);
      EXPECT_NEAR(hit.distance, c.distance + 1, 1e-3f);
    }
  }
}

// Short rays find their objects through the world's own grid instead of Bullet's walk of its
// trees: over a scene where bodies fall, game code moves kinematic bodies and scenery, and
// triggers come and go, every cast (short, long, at moved objects and at random) gives exactly
// the hits the walk gives.
TEST(PhysicsQueries, GridRaysGiveExactlyTheHitsOfTheBroadphaseWalk) {
  Engine e;
  std::uint32_t state = 12345;
  auto rnd = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  makeBox("Floor", {0, -0.5f, 0}, {60, 1, 60});
  makeBox("North", {0, 2, 30.5f}, {60, 4, 1});
  makeBox("West", {-30.5f, 2, 0}, {1, 4, 60});
  std::vector<GameObject*> scenery, carts, items;
  for (int i = 0; i < 60; ++i) {
    Vector3 at{rnd(-28, 28), rnd(0.2f, 1.5f), rnd(-28, 28)};
    if (i % 2) scenery.push_back(makeBox("Crate", at, {rnd(0.2f, 3), rnd(0.2f, 2), rnd(0.2f, 3)}));
    else {
      GameObject* g = GameObject::Create("Stone");
      g->transform().setPosition(at);
      g->AddComponent<SphereCollider>(rnd(0.1f, 1.2f));
      scenery.push_back(g);
    }
  }
  for (int i = 0; i < 12; ++i) carts.push_back(makeBall("Cart", {rnd(-25, 25), 0.5f, rnd(-25, 25)}, 0.5f, true));
  for (int i = 0; i < 6; ++i) makeBall("Falling", {rnd(-20, 20), rnd(2, 6), rnd(-20, 20)}, 0.4f);
  auto compare = [&](Vector3 from, Vector3 dir, float length) -> size_t {
    PhysicsWorld& w = PhysicsWorld::current();
    w.setGridRays(false);
    const auto walked = Physics::RaycastAll(from, dir, length);
    w.setGridRays(true);
    const auto gridded = Physics::RaycastAll(from, dir, length);
    EXPECT_EQ(gridded.size(), walked.size());
    for (size_t i = 0; i < walked.size() && i < gridded.size(); ++i) {
      EXPECT_EQ(gridded[i].collider, walked[i].collider);
      EXPECT_EQ(gridded[i].distance, walked[i].distance);
      EXPECT_EQ(gridded[i].normal, walked[i].normal);
    }
    return walked.size();
  };
  size_t hits = 0;
  for (int frame = 0; frame < 60; ++frame) {
    for (GameObject* c : carts)
      c->transform().setPosition(c->transform().position() + Vector3{rnd(-0.6f, 0.6f), 0, rnd(-0.6f, 0.6f)});
    if (frame % 5 == 0) {
      GameObject* s = scenery[static_cast<size_t>(frame) % scenery.size()];
      s->transform().setPosition({rnd(-28, 28), rnd(0.2f, 1.5f), rnd(-28, 28)});
      items.push_back(makeBox("Item", {rnd(-28, 28), 0.3f, rnd(-28, 28)}, {0.5f, 0.5f, 0.5f}, true));
      if (items.size() > 4) {
        GameObject::Destroy(items.front());
        items.erase(items.begin());
      }
    }
    for (int k = 0; k < 12; ++k) {
      const Vector3 at = carts[static_cast<size_t>(k)]->transform().position();
      const Vector3 from = at + Vector3{rnd(-1.5f, 1.5f), rnd(-0.3f, 0.3f), rnd(-1.5f, 1.5f)};
      const Vector3 toward = at - from;
      hits += compare(from, toward == Vector3{} ? Vector3{1, 0, 0} : toward, rnd(0.3f, 2.5f));
      hits +=
          compare({rnd(-29, 29), rnd(0, 2), rnd(-29, 29)}, {rnd(-1, 1), rnd(-0.2f, 0.2f), rnd(-1, 1)}, rnd(0.3f, 4));
    }
    hits += compare({rnd(-29, 29), 1, rnd(-29, 29)}, {rnd(-1, 1), 0, rnd(-1, 1)}, 100);  // long: the walk
    hits += compare({rnd(-29, 29), 1, rnd(-29, 29)}, {1, rnd(-0.1f, 0.1f), 1}, std::numeric_limits<float>::infinity());
    // Along the north wall, a hair short of it: near enough for the ray test of the wall to count
    // a hit, but outside the box the walk looks at.
    for (float gap : {0.0002f, 0.0005f, 0.0009f}) {
      const Vector3 from{rnd(-29, 28), 0.5f, 30 - 0.074f}, to{from.x + 0.8f, 0.5f, 30 - gap};
      hits += compare(from, to - from, Vector3::Distance(from, to));
    }
    steps(e, 1);
  }
  EXPECT_GT(hits, 500u);  // the casts met things
}
