#pragma once
// Small builders for putting scene objects together in code.
#include <string>

#include "engine/core/GameObject.h"
#include "game/battle/world/WorldWidgets.h"

namespace scene_build {

// A new object under `parent`, hidden when `active` is false.
inline eng::GameObject* child(eng::GameObject* parent, const std::string& name, bool active = true) {
  eng::GameObject* g = eng::GameObject::Create(name, parent);
  if (!active) g->SetActive(false);
  return g;
}

// A new object under `parent` holding a text label showing `text`.
inline TextLabel* label(eng::GameObject* parent, const std::string& name, const std::string& text = "") {
  auto* l = child(parent, name)->AddComponent<TextLabel>();
  l->setText(text);
  return l;
}

}  // namespace scene_build
