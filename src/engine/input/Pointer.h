#pragma once
// Pointer events on scene objects (press, release, click, enter, exit), as touches on buttons
// produce them. Components that want them implement PointerHandler.
#include "engine/math/Vector.h"

namespace eng {

class GameObject;

enum class PointerEvent { Down, Up, Click, Enter, Exit };

struct PointerEventData {
  GameObject* target = nullptr;  // the object the pointer is on
  Vector2 position;
  int pointerId = 0;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Whether this handler takes the event; one that does not lets it go up to the parent.
  virtual bool HandlesPointer(PointerEvent) const { return true; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
};

namespace EventSystem {

// Delivers the event to the enabled handlers of the nearest object, from `target` up through its
// parents, that has one for it. Returns that object, or null (nothing for an inactive target).
GameObject* Send(GameObject* target, PointerEvent ev, Vector2 position = {});
// A tap: down, up and click on the same object.
void Tap(GameObject* target);

}  // namespace EventSystem

}  // namespace eng
