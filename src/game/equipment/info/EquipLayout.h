#pragma once
// Small builders for the equipment screens' layouts: named objects with a label, an image, a bar
// or a button whose click runs a handler of the screen while the screen exists.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

namespace equiplayout {

inline eng::GameObject* Obj(const std::string& name, eng::GameObject* parent, bool active = true) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  g->AddComponent<eng::RectTransform>();
  if (!active) g->SetActive(false);
  return g;
}

inline eng::Label* Text(const std::string& name, eng::GameObject* parent, const std::string& text = "") {
  eng::Label* l = Obj(name, parent)->AddComponent<eng::Label>();
  l->setText(text);
  return l;
}

inline eng::Image* Img(const std::string& name, eng::GameObject* parent) {
  return Obj(name, parent)->AddComponent<eng::Image>();
}

inline eng::Slider* Bar(const std::string& name, eng::GameObject* parent) {
  eng::Slider* s = Obj(name, parent)->AddComponent<eng::Slider>();
  s->setInteractable(false);
  return s;
}

// A button object with a caption label "Text"; the click runs `fn`.
inline eng::GameObject* Btn(const std::string& name, eng::GameObject* parent, const std::string& caption,
                            std::function<void()> fn, bool active = true) {
  eng::GameObject* g = Obj(name, parent);
  g->AddComponent<eng::Button>()->onClick.AddListener([fn = std::move(fn)] { fn(); });
  if (!caption.empty()) Text("Text", g, caption);
  if (!active) g->SetActive(false);
  return g;
}

// Makes an existing object tappable.
inline void Tappable(eng::GameObject* g, std::function<void()> fn) {
  eng::Button* b = g->GetComponent<eng::Button>();
  if (!b) b = g->AddComponent<eng::Button>();
  b->onClick.AddListener([fn = std::move(fn)] { fn(); });
}

inline void SetOn(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
inline void SetOn(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
template <class W>
inline void SetOn(const eng::Ref<W>& w, bool on) {
  if (w) w->gameObject()->SetActive(on);
}

}  // namespace equiplayout
