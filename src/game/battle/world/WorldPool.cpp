/*
 * Connects template builders to the engine's resources and forwards spawning, returning and
 * counting to named pools. The functions that return or query objects test Has first, so an
 * unknown pool gives false or 0.
 */
#include "game/battle/world/WorldPool.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/resources/Resources.h"

namespace WorldPool {

void RegisterTemplate(const std::string& name, TemplateBuilder build) {
  // The name and builder are captured by value, because the resource keeps the function after this
  // call has ended.
  eng::Resources::Register(name, [name, build](eng::GameObject* parent) {
    // Built inactive, so that its components wake with the whole tree in place.
    eng::GameObject* root = eng::GameObject::Create(name, parent);
    root->SetActive(false);
    build(*root);
    return root;
  });
}

bool HasTemplate(const std::string& name) { return eng::Resources::Exists(name); }

eng::GameObject* Spawn(const std::string& pool, const std::string& name, eng::Transform* parent) {
  eng::Pool& p = eng::PoolManager::Pools(pool);
  // An unknown name and a standard exception during the spawn both end as null, so callers have
  // one failure to check.
  if (!p.HasTemplate(name) && !eng::Resources::Exists(name)) return nullptr;
  try {
    return p.Spawn(name, parent);
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool Despawn(const std::string& pool, eng::GameObject* obj) {
  return eng::PoolManager::Has(pool) && eng::PoolManager::Pools(pool).Despawn(obj);
}

bool IsSpawned(const std::string& pool, const eng::GameObject* obj) {
  return eng::PoolManager::Has(pool) && eng::PoolManager::Pools(pool).IsSpawned(obj);
}

int InstanceCount(const std::string& pool) {
  return eng::PoolManager::Has(pool) ? eng::PoolManager::Pools(pool).InstanceCount() : 0;
}

}  // namespace WorldPool
