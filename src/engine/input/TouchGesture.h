#pragma once
// Touch gestures as a gesture event source reports them: a finger going down, coming up, or the
// touch being cancelled, each with the finger index and the scene object the touch picked.
// Listeners are called on the main thread, in the Input phase, in the order they subscribed.
//
//   Subscription s = TouchGestures::On(GestureEvent::TouchDown, [](const Gesture& g) { ... });
//
// Sources: the scripted input (TouchDown / TouchUp / TouchCancel) or TouchGestures::Raise.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"

namespace eng {

class Engine;

enum class GestureEvent { TouchDown, TouchUp, Cancel };

struct Gesture {
  int fingerIndex = 0;
  GameObject* pickedObject = nullptr;  // null when the touch is on no object
  Vector2 position;
};

namespace TouchGestures {

// Listens until the subscription is disposed.
[[nodiscard]] Subscription On(GestureEvent ev, std::function<void(const Gesture&)> fn);
// Delivers one gesture to the listeners of its event now.
void Raise(GestureEvent ev, const Gesture& g);
// Listeners currently subscribed (for tests and diagnostics).
int ListenerCount();

}  // namespace TouchGestures

}  // namespace eng
