/*
 * Hands out objects by template name and takes them back for reuse instead of making new ones.
 * Each instance has an Item in items_, which only grows, so the indices held in index_ and
 * waiting_ keep their meaning. Spawn takes from the name's waiting queue before it instantiates,
 * and Despawn puts the index back there. PoolManager keeps the pools by name and makes each on
 * first request.
 */
#include "engine/pool/Pool.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

void Pool::RegisterTemplate(const std::string& objectName, Prefab prefab) {
  // Replaces an earlier template of that name, but instances already waiting under the name are
  // still handed out first.
  templates_[objectName] = std::move(prefab);
}

bool Pool::HasTemplate(const std::string& objectName) const {
  return templates_.count(objectName) > 0 || Resources::Exists(objectName);
}

GameObject* Pool::Holder() {
  // Also makes a new holder when the earlier one has been destroyed.
  if (!holder_) holder_ = Ref<GameObject>(GameObject::Create(name_));
  return holder_.get();
}

Pool::Item* Pool::find(const GameObject* obj) {
  auto it = index_.find(obj);
  if (it == index_.end()) return nullptr;
  Item& item = items_[it->second];
  if (item.obj.get() != obj) return nullptr;  // a dead entry whose address came back
  return &item;
}

const Pool::Item* Pool::find(const GameObject* obj) const { return const_cast<Pool*>(this)->find(obj); }

void Pool::notify(GameObject* obj, bool spawned) {
  // Collected before any call, since a callback may change the tree. A component gone by its turn
  // gives null, which the cast passes on and the test skips.
  std::vector<Ref<Component>> comps;
  obj->ForEachInTree([&](GameObject& g) {
    for (auto& c : g.components()) comps.emplace_back(c.get());
  });
  for (auto& r : comps)
    if (auto* p = dynamic_cast<Poolable*>(r.get())) spawned ? p->OnSpawned() : p->OnDespawned();
}

GameObject* Pool::Spawn(const std::string& objectName, GameObject* parent) {
  return Spawn(objectName, Vector3{}, Quaternion::identity(), parent, false);
}

GameObject* Pool::Spawn(const std::string& objectName, Vector3 position, Quaternion rotation, GameObject* parent) {
  return Spawn(objectName, position, rotation, parent, true);
}

GameObject* Pool::Spawn(const std::string& objectName, Vector3 position, Quaternion rotation, GameObject* parent,
                        bool place) {
  GameObject* under = parent ? parent : Holder();
  // A waiting instance first, oldest first.
  auto& queue = waiting_[objectName];
  while (!queue.empty()) {
    size_t i = queue.front();
    queue.pop_front();
    Item& item = items_[i];
    GameObject* g = item.obj.get();
    // The index is already popped, so an instance that is gone or about to be destroyed drops out
    // of the queue for good.
    if (!g || item.spawned || g->destroyPending()) continue;
    if (g->parent() != under) g->transform().SetParent(&under->transform(), false);
    if (place) {
      g->transform().setPosition(position);
      g->transform().setRotation(rotation);
    }
    // Marked before activation and the callbacks, so that code run by them already sees the object
    // as spawned.
    item.spawned = true;
    g->SetActive(true);
    notify(g, true);
    return g;
  }
  auto tpl = templates_.find(objectName);
  // A registered template wins over a resource of the same name.
  Prefab prefab = tpl != templates_.end() ? tpl->second : Resources::Load(objectName);
  if (!prefab) throw std::runtime_error("pool " + name_ + " has no template named " + objectName);
  GameObject* g = prefab.Instantiate(under);
  if (!g) throw std::runtime_error("template " + objectName + " of pool " + name_ + " made no object");
  // The object is renamed after its template, but the pool goes by the name stored in the Item, so
  // a later rename does not affect reuse.
  g->setName(objectName);
  if (place) {
    g->transform().setPosition(position);
    g->transform().setRotation(rotation);
  }
  // A template may be stored inactive; the object has to be active before OnSpawned runs.
  if (!g->activeSelf()) g->SetActive(true);
  index_[g] = items_.size();
  items_.push_back(Item{Ref<GameObject>(g), objectName, true});
  notify(g, true);
  return g;
}

bool Pool::Despawn(GameObject* obj) {
  if (!obj) return false;
  Item* item = find(obj);
  if (!item || !item->spawned) return false;
  // Cleared before the callbacks, so a second Despawn of this object from inside OnDespawned
  // returns false and does not queue it twice.
  item->spawned = false;
  // OnDespawned runs before the object is deactivated, the mirror of Spawn, which activates first
  // and notifies afterwards.
  notify(obj, false);
  obj->SetActive(false);
  waiting_[item->objectName].push_back(static_cast<size_t>(item - items_.data()));
  return true;
}

void Pool::DespawnAll() {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].spawned && items_[i].obj) Despawn(items_[i].obj.get());
}

bool Pool::IsSpawned(const GameObject* obj) const {
  const Item* item = obj ? find(obj) : nullptr;
  return item && item->spawned && !obj->destroyPending();
}

int Pool::SpawnedCount(const std::string& objectName) const {
  int n = 0;
  // An empty name counts every template. Objects awaiting destruction are left out here, whereas
  // InstanceCount includes them along with the waiting ones.
  for (auto& it : items_)
    if (it.spawned && it.obj && !it.obj->destroyPending() && (objectName.empty() || it.objectName == objectName)) ++n;
  return n;
}

int Pool::InstanceCount(const std::string& objectName) const {
  int n = 0;
  for (auto& it : items_)
    if (it.obj && (objectName.empty() || it.objectName == objectName)) ++n;
  return n;
}

std::vector<GameObject*> Pool::Spawned() const {
  std::vector<GameObject*> out;
  for (auto& it : items_)
    if (it.spawned && it.obj && !it.obj->destroyPending()) out.push_back(it.obj.get());
  return out;
}

Pool& PoolManager::Pools(const std::string& name) {
  auto& pools = EngineLocal<PoolManager>::get().pools_;
  auto& slot = pools[name];
  // The map holds pointers, so a returned Pool reference stays good when more pools are added.
  if (!slot) slot = std::make_unique<Pool>(name);
  return *slot;
}

bool PoolManager::Has(const std::string& name) {
  // Uses find() rather than get(), so that asking does not create the manager.
  PoolManager* m = EngineLocal<PoolManager>::find();
  return m && m->pools_.count(name) > 0;
}

const std::vector<std::string>& PoolManager::KnownNames() {
  // A fixed list, independent of which pools have been made; Has tells whether one exists.
  static const std::vector<std::string> names = {"GamePlayPoolManager", "PoolManager", "PoolManager_Game",
                                                 "UIPoolManager", "MainPoolManager"};
  return names;
}

}  // namespace eng
