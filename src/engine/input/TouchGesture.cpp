/*
 * Keeps a list of gesture listeners per engine and calls the live ones whose event matches.
 * Disposing a subscription only marks its listener dead; the next On, Raise or ListenerCount
 * removes it from the list.
 */
#include "engine/input/TouchGesture.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

namespace {

struct Listener : Disposable {
  GestureEvent ev;
  std::function<void(const Gesture&)> fn;
  bool alive = true;
  void Dispose() override { alive = false; }
  bool Alive() const override { return alive; }
};

class GestureHub {
 public:
  explicit GestureHub(Engine&) {}
  std::vector<std::shared_ptr<Listener>> listeners;
  void prune() {
    std::erase_if(listeners, [](const std::shared_ptr<Listener>& l) { return !l->alive; });
  }
};

}  // namespace

namespace TouchGestures {

Subscription On(GestureEvent ev, std::function<void(const Gesture&)> fn) {
  auto l = std::make_shared<Listener>();
  l->ev = ev;
  l->fn = std::move(fn);
  auto& hub = EngineLocal<GestureHub>::get();
  hub.prune();
  hub.listeners.push_back(l);
  // The hub and the subscription share the listener, so Dispose reaches it without searching the
  // list.
  return Subscription(l);
}

void Raise(GestureEvent ev, const Gesture& g) {
  // No hub means nobody has subscribed, so there is nothing to call.
  auto* hub = EngineLocal<GestureHub>::find();
  if (!hub) return;
  // A copy: listeners may subscribe or dispose while being called.
  auto now = hub->listeners;
  Ref<GameObject> picked(g.pickedObject);
  for (auto& l : now) {
    // Tested at call time: a listener disposed by an earlier one is skipped, while one added
    // during this call waits for the next gesture.
    if (!l->alive || l->ev != ev) continue;
    Gesture copy = g;
    copy.pickedObject = picked.get();  // a picked object destroyed by an earlier listener reads null
    l->fn(copy);
  }
  hub->prune();
}

int ListenerCount() {
  auto* hub = EngineLocal<GestureHub>::find();
  if (!hub) return 0;
  hub->prune();
  return static_cast<int>(hub->listeners.size());
}

}  // namespace TouchGestures

}  // namespace eng
