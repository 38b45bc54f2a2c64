#pragma once
// Named object pools. A pool hands out instances of templates by object name, making one from
// the template only when none is waiting. Returning (despawning) an instance deactivates it and
// leaves it where it is, under its current parent, until the pool hands it out again.
//
//   GameObject* star = PoolManager::Pools("GamePlayPoolManager").Spawn("StarPoint", starPos);
//   PoolManager::Pools("GamePlayPoolManager").Despawn(star);
//
// Templates come from the pool's own registrations, else from Resources by the same path.
// The pools belong to the current engine.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"

namespace eng {

class Engine;

// Optional notifications for components of pooled objects.
class Poolable {
 public:
  virtual ~Poolable() = default;
  virtual void OnSpawned() {}
  virtual void OnDespawned() {}
};

class Pool {
 public:
  explicit Pool(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void RegisterTemplate(const std::string& objectName, Prefab prefab);
  bool HasTemplate(const std::string& objectName) const;

  // An instance named `objectName`, active, under `parent` (under the pool's own holder object
  // when null). Throws std::runtime_error when no template has that name.
  GameObject* Spawn(const std::string& objectName, GameObject* parent = nullptr);
  GameObject* Spawn(const std::string& objectName, Transform* parent) {
    return Spawn(objectName, parent ? parent->gameObject() : nullptr);
  }
  // Placed at a world position and rotation before it becomes active.
  GameObject* Spawn(const std::string& objectName, Vector3 position, Quaternion rotation = Quaternion::identity(),
                    GameObject* parent = nullptr);

  // Returns an instance to the pool: deactivated, left under its parent. False for an object this
  // pool did not hand out or that is already back.
  bool Despawn(GameObject* obj);
  bool Despawn(Transform* t) { return Despawn(t ? t->gameObject() : nullptr); }
  void DespawnAll();
  bool IsSpawned(const GameObject* obj) const;
  bool IsSpawned(const Transform* t) const { return IsSpawned(t ? t->gameObject() : nullptr); }

  int SpawnedCount(const std::string& objectName = "") const;
  // Instances made so far and still existing (spawned or waiting).
  int InstanceCount(const std::string& objectName = "") const;
  std::vector<GameObject*> Spawned() const;

  // The object under which instances spawned without a parent are kept.
  GameObject* Holder();

 private:
  struct Item {
    Ref<GameObject> obj;
    std::string objectName;
    bool spawned = false;
  };
  GameObject* Spawn(const std::string& objectName, Vector3 position, Quaternion rotation, GameObject* parent,
                    bool place);
  Item* find(const GameObject* obj);
  const Item* find(const GameObject* obj) const;
  void notify(GameObject* obj, bool spawned);

  std::string name_;
  std::map<std::string, Prefab> templates_;
  std::vector<Item> items_;  // creation order
  std::unordered_map<const GameObject*, size_t> index_;
  std::map<std::string, std::deque<size_t>> waiting_;  // despawned, oldest first
  Ref<GameObject> holder_;
};

class PoolManager {
 public:
  explicit PoolManager(Engine&) {}

  // The pool of this name for the current engine, made on first use.
  static Pool& Pools(const std::string& name);
  static bool Has(const std::string& name);
  // The pools the game uses.
  static const std::vector<std::string>& KnownNames();

 private:
  std::map<std::string, std::unique_ptr<Pool>> pools_;
};

}  // namespace eng
