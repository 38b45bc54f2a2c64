#pragma once
// The small builders and setters the social screens (friends, clan) share.
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

namespace social {

inline eng::GameObject* node(const std::string& name, eng::GameObject* parent, bool active = true) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

inline eng::Label* label(const std::string& name, eng::GameObject* parent, const std::string& text = {}) {
  auto* l = node(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

template <class F>
eng::GameObject* button(const std::string& name, eng::GameObject* parent, const std::string& text, F fn) {
  eng::GameObject* g = node(name, parent);
  g->AddComponent<eng::Button>()->onClick.AddListener(fn);
  if (!text.empty()) label("Text", g, text);
  return g;
}

// A component's operation bound to a button, safe once the component is gone.
template <class T>
auto on(T* c, void (T::*fn)()) {
  eng::Ref<T> r(c);
  return [r, fn] {
    if (r) (r.get()->*fn)();
  };
}

inline void show(const eng::Ref<eng::GameObject>& g, bool visible) {
  if (g) g->SetActive(visible);
}
inline void setText(const eng::Ref<eng::Label>& l, const std::string& t) {
  if (l) l->setText(t);
}
// A whole decimal number, else the fallback.
inline int toInt(const std::string& s, int fallback = 0) {
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    return used == s.size() ? v : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace social
