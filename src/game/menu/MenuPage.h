#pragma once
// Base of the four large menu pages that the bottom tab bar opens (shop, upgrade, settings,
// social). A page is open exactly while its object is active. The pages' own classes derive from
// this one and add their content; until a page's class exists, a plain MenuPage stands in.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MenuPage : public eng::Component {
 public:
  virtual void Show() { gameObject()->SetActive(true); }
  virtual void Hide() { gameObject()->SetActive(false); }
  bool IsOpen() const { return gameObject() && gameObject()->activeSelf(); }
};
