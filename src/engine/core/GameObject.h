#pragma once
// Scene objects: name, tag, layer, active flag, ordered children, transform and components.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;
class Engine;

namespace detail {
// One address per component type: the key of the kept look-ups.
template <class T>
inline const char componentTypeKey = 0;
}  // namespace detail

class GameObject : public Object {
 public:
  // Creates an object in the engine's active scene (under `parent` when given). Use these, never
  // construct directly.
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  static GameObject* Create(const std::string& name, Transform* parent) {
    return Create(name, parent ? parent->gameObject() : nullptr);
  }
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& t) { tag_ = t; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and re-parenting, so that reading it walks no parent chain.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const;
  // Kept across scene loads.
  bool keptAcrossLoads() const { return keepAcrossLoads_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }

  // The first component of type T that is not being destroyed. The answer (a miss included) is
  // kept until a component is added to the object or starts being destroyed.
  template <class T>
  T* GetComponent() const {
    const void* key = &detail::componentTypeKey<T>;
    for (const Lookup& l : lookups_)
      if (l.type == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) {
        found = t;
        break;
      }
    lookups_.push_back({key, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first object active in the hierarchy with exactly this name, in any loaded scene.
  static GameObject* Find(const std::string& name);
  // Every active object with this tag.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // Destruction happens at the end of the frame (after an optional delay in game seconds);
  // references to the object read null from then on.
  static void Destroy(GameObject* obj, double delaySeconds = 0.0);
  static void Destroy(Component* c);
  // Keeps a root object (the object's root) across scene loads.
  static void DontDestroyOnLoad(GameObject* obj);

  bool destroyPending() const { return destroyPending_; }

  // Visits this object and every descendant, depth first.
  void ForEachInTree(const std::function<void(GameObject&)>& fn);

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  explicit GameObject(std::string name) : name_(std::move(name)), transform_(this) {}
  void attach(std::unique_ptr<Component> c);
  // Sets the kept active-in-hierarchy flag of this object and of everything under it.
  void refreshActiveInHierarchy();

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool keepAcrossLoads_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // the scene of the root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  struct Lookup {
    const void* type;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
};

}  // namespace eng
