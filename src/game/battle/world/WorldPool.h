#pragma once
// Battle templates and pools: thin helpers over the engine's resources and named pools.
//
// A pool spawns an object of a template name: a despawned object of that name is handed out
// again when the pool has one, otherwise a new one is built from the template. Despawning
// deactivates the object and leaves it under its current parent until the pool hands it out
// again. Pools belong to the current engine; templates are registered for the whole process.
#include <functional>
#include <string>

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace WorldPool {

inline constexpr const char* kGamePlayPool = "GamePlayPoolManager";

// Fills a freshly created object (already named after the template) with its children and
// components.
using TemplateBuilder = std::function<void(eng::GameObject& root)>;

// Registers (or replaces) the template as a resource of that path; the root is built inactive and
// becomes active when it is spawned.
void RegisterTemplate(const std::string& name, TemplateBuilder build);
bool HasTemplate(const std::string& name);

// Spawns an object of the template under `parent` (the scene root when null), active; null when
// no such template is registered.
eng::GameObject* Spawn(const std::string& pool, const std::string& name, eng::Transform* parent);
// Returns an object the pool spawned; anything else is left alone. False when it was not out.
bool Despawn(const std::string& pool, eng::GameObject* obj);
// Whether the object was spawned by the pool and has not been returned since.
bool IsSpawned(const std::string& pool, const eng::GameObject* obj);
// Objects of the pool (out or returned) that still exist.
int InstanceCount(const std::string& pool);

}  // namespace WorldPool
