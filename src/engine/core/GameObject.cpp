/*
 * Builds and edits the object tree and leaves lifecycle work to the current engine. Ownership runs
 * downward through unique_ptr: a scene holds its roots, a parent its children, an object its
 * components. The active-in-hierarchy flag is cached per object and refreshed down the tree before
 * the engine hears of a change. Creating, attaching, searching and destroying go through
 * Engine::current(), so an engine must exist first.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

// ---- Component ----------------------------------------------------------------------------------

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
  if (on && !enableNotified_) {
    // Set before the callback, so that a setEnabled(false) made inside OnEnable still gets its
    // matching OnDisable.
    enableNotified_ = true;
    OnEnable();
  } else if (!on && enableNotified_) {
    enableNotified_ = false;
    OnDisable();
  }
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  Engine& e = Engine::current();
  std::unique_ptr<GameObject> g(new GameObject(name));
  GameObject* raw = g.get();
  if (parent) {
    raw->parent_ = parent;
    // Under an inactive parent the new object starts inactive in the hierarchy although its own
    // activeSelf_ is true.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(g));
  } else {
    raw->scene_ = &e.activeScene();
    e.activeScene().roots_.push_back(std::move(g));
  }
  return raw;
}

GameObject::~GameObject() {
  // Children and components go with their object; handles read dead from here on.
  markDead();
  // Runs before the members are destroyed, so handles to every component here read dead before the
  // first component destructor runs.
  for (auto& c : components_) c->markDead();
}

void GameObject::refreshActiveInHierarchy() {
  const bool on = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Below an object whose flag is unchanged every flag is right already.
  if (on == activeInHierarchy_) return;
  activeInHierarchy_ = on;
  for (auto& ch : children_) ch->refreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = on;
  refreshActiveInHierarchy();
  // Under an inactive parent only activeSelf_ changes: the hierarchy flag was false and stays
  // false, so the engine has nothing to announce.
  if (!parentActive || destroyPending_) return;
  if (on) Engine::current().onActivated(this);
  else Engine::current().onDeactivated(this);
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // A kept miss for this type would hide the new component. Cleared before the engine is told, so
  // look-ups made from there find it.
  lookups_.clear();
  Engine::current().onComponentAttached(raw);
}

static GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name) {
  for (auto& g : list) {
    // Skips the whole subtree, not just this object.
    if (!g->activeSelf() || g->destroyPending()) continue;
    if (g->name() == name) return g.get();
    if (auto* f = findIn(g->children(), name)) return f;
  }
  return nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
  Engine& e = Engine::current();
  if (auto* g = findIn(e.activeScene().roots(), name)) return g;
  return findIn(e.keptScene().roots(), name);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Engine::current().ForEachObject([&](GameObject& g) {
    if (g.tag() == tag) out.push_back(&g);
  });
  return out;
}

void GameObject::Destroy(GameObject* obj, double delaySeconds) {
  if (obj) Engine::current().requestDestroy(obj, delaySeconds);
}

void GameObject::Destroy(Component* c) {
  if (c) Engine::current().requestDestroy(c);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->parent_) root = root->parent_;
  Engine& e = Engine::current();
  Scene* from = root->scene_;
  if (from == &e.keptScene()) return;
  auto& roots = from->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  // Ownership is taken out first, since erasing a slot that still owned the root would delete the
  // whole tree.
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots.erase(it);
  root->scene_ = &e.keptScene();
  root->keepAcrossLoads_ = true;
  e.keptScene().roots_.push_back(std::move(owned));
}

void GameObject::ForEachInTree(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  // Indexed, with the size read each time, so fn may add children during the visit; they are
  // visited too.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInTree(fn);
}

}  // namespace eng
