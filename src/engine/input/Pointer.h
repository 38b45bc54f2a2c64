#pragma once
// Pointer events on scene objects (press, release, click, enter, exit), as touches on buttons
// produce them. Components that want them implement PointerHandler. Typed text goes to the one
// component that has the text focus (an input field being edited), a TextInputHandler.
#include <string>

#include "engine/input/Input.h"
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

class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual bool HasTextFocus() const = 0;
  virtual void OnTextInput(const std::string& text) = 0;
  // Backspace and Return going down while the handler has the focus.
  virtual void OnEditKey(KeyCode) {}
};

namespace EventSystem {

// Delivers the event to the enabled handlers of the nearest object, from `target` up through its
// parents, that has one for it. Returns that object, or null (nothing for an inactive target).
GameObject* Send(GameObject* target, PointerEvent ev, Vector2 position = {});
// A tap: down, up and click on the same object.
void Tap(GameObject* target);
// The first enabled handler on an active object, in hierarchy order, that has the text focus;
// null when none has.
TextInputHandler* FocusedText();

}  // namespace EventSystem

}  // namespace eng
