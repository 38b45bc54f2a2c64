/*
 * Checks how a pool builds, hands out, takes back and forgets instances. Templates come from the
 * pool itself or from Resources, and a despawned object is deactivated and kept for the next Spawn
 * of its name. Pools are looked up by name within the current engine, so each test creates its
 * Engine first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/pool/Pool.h"

using namespace eng;

namespace {
class Life : public Component, public Poolable {
 public:
  int spawned = 0, despawned = 0, enabled = 0;
  void OnEnable() override { ++enabled; }
  void OnSpawned() override { ++spawned; }
  void OnDespawned() override { ++despawned; }
};

// The builder names its root "Star" while the prefab is "StarPoint", which lets a test see which
// name a spawned instance ends up with.
Prefab starTemplate() {
  return Prefab("StarPoint", [](GameObject* parent) {
    auto* g = GameObject::Create("Star", parent);
    g->AddComponent<Life>();
    GameObject::Create("Glow", g);
    return g;
  });
}
}  // namespace

TEST(Pool, DespawnedObjectStaysUnderItsParentAndIsHandedOutAgain) {
  Engine e;
  Pool& pool = PoolManager::Pools("GamePlayPoolManager");
  pool.RegisterTemplate("StarPoint", starTemplate());
  auto* container = GameObject::Create("StarPointPos");

  GameObject* star = pool.Spawn("StarPoint", {3, 0, 4}, Quaternion::identity(), container);
  EXPECT_EQ(star->name(), "StarPoint");
  EXPECT_EQ(star->parent(), container);
  EXPECT_EQ(star->transform().position(), (Vector3{3, 0, 4}));
  EXPECT_TRUE(pool.IsSpawned(star));

  ASSERT_TRUE(pool.Despawn(star));
  EXPECT_FALSE(star->activeSelf());
  EXPECT_EQ(star->parent(), container) << "a returned object stays where it was";
  EXPECT_EQ(star->transform().position(), (Vector3{3, 0, 4}));
  EXPECT_FALSE(pool.IsSpawned(star));
  EXPECT_FALSE(pool.Despawn(star)) << "already back";

  auto* other = GameObject::Create("Elsewhere");
  GameObject* again = pool.Spawn("StarPoint", other);
  EXPECT_EQ(again, star);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->parent(), other);
  EXPECT_TRUE(pool.IsSpawned(again));
  // The only earlier instance is still out, so this call has to build another; with no parent
  // given it goes under the pool's holder.
  GameObject* second = pool.Spawn("StarPoint");
  EXPECT_NE(second, star);
  EXPECT_EQ(second->parent(), pool.Holder());
  EXPECT_EQ(pool.InstanceCount("StarPoint"), 2);
  EXPECT_EQ(pool.SpawnedCount(), 2);

  auto* life = star->GetComponent<Life>();
  // Two spawns of the same object, one successful despawn, and one enabling per spawn. The refused
  // second Despawn adds nothing.
  EXPECT_EQ(life->spawned, 2);
  EXPECT_EQ(life->despawned, 1);
  EXPECT_EQ(life->enabled, 2);
}

TEST(Pool, UnknownNamesForeignObjectsAndDestroyedInstances) {
  Engine e;
  Pool& pool = PoolManager::Pools("UIPoolManager");
  EXPECT_THROW(pool.Spawn("Main_Notice"), std::runtime_error);

  // Templates registered as resources serve every pool.
  Resources::Register("Main_Notice", [](GameObject* parent) { return GameObject::Create("x", parent); });
  GameObject* popup = pool.Spawn("Main_Notice");
  EXPECT_TRUE(pool.IsSpawned(popup));
  EXPECT_FALSE(PoolManager::Pools("MainPoolManager").IsSpawned(popup)) << "pools are separate";
  EXPECT_FALSE(pool.Despawn(GameObject::Create("Stranger")));

  GameObject::Destroy(popup);
  // Lets a step pass before counting, after which the pool no longer lists the destroyed popup.
  e.Step(0.02);
  EXPECT_EQ(pool.SpawnedCount(), 0);
  GameObject* fresh = pool.Spawn("Main_Notice");
  EXPECT_TRUE(pool.IsSpawned(fresh));
  // The throw at the top needs this name to be unregistered, so the test takes it out again.
  Resources::Unregister("Main_Notice");
}

TEST(Pool, PoolsBelongToTheirEngine) {
  {
    Engine e;
    PoolManager::Pools("PoolManager").RegisterTemplate("Fx", starTemplate());
    PoolManager::Pools("PoolManager").Spawn("Fx");
    EXPECT_TRUE(PoolManager::Has("PoolManager"));
  }
  // The first engine went out of scope above, and its pool must not show up here under the same
  // name.
  Engine e2;
  EXPECT_FALSE(PoolManager::Has("PoolManager"));
  EXPECT_EQ(PoolManager::KnownNames().size(), 5u);
}
