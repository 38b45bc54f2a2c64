#include "game/battle/world/WorldPool.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/EngineLocal.h"

namespace WorldPool {

namespace {

std::map<std::string, TemplateBuilder>& templates() {
  static std::map<std::string, TemplateBuilder> t;
  return t;
}

struct Instance {
  eng::Ref<eng::GameObject> obj;
  std::string name;
  bool out = false;
};

// The pools of one engine.
struct Pools {
  explicit Pools(eng::Engine&) {}
  std::map<std::string, std::vector<Instance>> pools;

  std::vector<Instance>& pool(const std::string& name) {
    auto& list = pools[name];
    list.erase(std::remove_if(list.begin(), list.end(), [](const Instance& i) { return !i.obj; }), list.end());
    return list;
  }
};

}  // namespace

void RegisterTemplate(const std::string& name, TemplateBuilder build) { templates()[name] = std::move(build); }

bool HasTemplate(const std::string& name) { return templates().count(name) > 0; }

eng::GameObject* Spawn(const std::string& pool, const std::string& name, eng::Transform* parent) {
  auto t = templates().find(name);
  if (t == templates().end()) return nullptr;
  auto& list = eng::EngineLocal<Pools>::get().pool(pool);
  for (Instance& i : list) {
    if (i.out || i.name != name) continue;
    eng::GameObject* g = i.obj.get();
    i.out = true;
    g->transform().SetParent(parent, false);
    g->SetActive(true);
    return g;
  }
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  TemplateBuilder build = t->second;  // a builder may register further templates
  build(*g);
  list.push_back(Instance{eng::Ref<eng::GameObject>(g), name, true});
  return g;
}

bool Despawn(const std::string& pool, eng::GameObject* obj) {
  if (!obj) return false;
  auto* pools = eng::EngineLocal<Pools>::find();
  if (!pools) return false;
  for (Instance& i : pools->pool(pool)) {
    if (i.obj.get() != obj) continue;
    if (!i.out) return false;
    i.out = false;
    obj->SetActive(false);
    return true;
  }
  return false;
}

bool IsSpawned(const std::string& pool, const eng::GameObject* obj) {
  if (!obj) return false;
  auto* pools = eng::EngineLocal<Pools>::find();
  if (!pools) return false;
  for (Instance& i : pools->pool(pool))
    if (i.obj.get() == obj) return i.out;
  return false;
}

int InstanceCount(const std::string& pool) {
  auto* pools = eng::EngineLocal<Pools>::find();
  return pools ? static_cast<int>(pools->pool(pool).size()) : 0;
}

}  // namespace WorldPool
