#pragma once
// Base of every popup that the popup manager opens. A popup is open exactly while its object is
// active; it closes itself through its own Hide.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UIPopUp : public eng::Component {
 public:
  // The popup's class name ("Main_Notice", "Result_Chest", ...); the popup manager checks that a
  // template carries the class its type expects.
  virtual const char* PopUpClass() const = 0;
  virtual void Show() { gameObject()->SetActive(true); }
  virtual void Hide() { gameObject()->SetActive(false); }
  // Popups opened in more than one way learn the way before Show (the chest result: 0 after a
  // match, 1 from the shop).
  virtual void SetCurrentShowType(int showType) {}

  bool IsOpen() const { return gameObject() && gameObject()->activeInHierarchy(); }
};
