/*
 * Samples input once per frame and keeps two frames, the current and the previous, which the key
 * queries compare. The Input phase hook calls Sample: the source fills a fresh frame and sends its
 * pointer events and gestures, then that frame becomes current and typed text goes to the focused
 * handler. The scripted source holds queued actions until that sample. Send carries a pointer
 * event up the parent chain to the first object that takes it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Joystick.h"
#include "engine/input/Pointer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

// ---- system -------------------------------------------------------------------------------------

InputSystem::InputSystem(Engine& e) : source_(std::make_unique<ScriptedInput>()) {
  e.AddHook(Phase::Input, [this] { Sample(Time::frameCount()); });
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::current() { return EngineLocal<InputSystem>::get(); }

void InputSystem::Sample(long long frameCount) {
  // Until now_ is replaced below, both frames are equal, so a pointer handler run by the source
  // sees last frame's keys, and GetKeyDown and GetKeyUp give false.
  before_ = now_;
  InputFrame f;
  // Without a source the frame stays empty, so keys held before read as going up.
  if (source_) source_->Sample(f, frameCount);
  now_ = f;
  deliverText();
}

void InputSystem::deliverText() {
  // Compares with the previous frame, so a key kept down is delivered once and does not repeat.
  const bool backspace = now_.held.count(KeyCode::Backspace) && !before_.held.count(KeyCode::Backspace);
  const bool enter = now_.held.count(KeyCode::Return) && !before_.held.count(KeyCode::Return);
  if (now_.typed.empty() && !backspace && !enter) return;
  TextInputHandler* h = EventSystem::FocusedText();
  if (!h) return;
  if (!now_.typed.empty()) h->OnTextInput(now_.typed);
  // The text goes first, and it or Backspace may end the focus, so the focus is asked for again
  // before each edit key.
  if (backspace && h->HasTextFocus()) h->OnEditKey(KeyCode::Backspace);
  if (enter && h->HasTextFocus()) h->OnEditKey(KeyCode::Return);
}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

ScriptedInput& InputSystem::Scripted() {
  if (auto* s = dynamic_cast<ScriptedInput*>(source_.get())) return *s;
  // Drops any other source; the returned reference lasts until the source is replaced again.
  source_ = std::make_unique<ScriptedInput>();
  return static_cast<ScriptedInput&>(*source_);
}

namespace Input {
int touchCount() { return InputSystem::current().frame().touchCount; }
bool GetKey(KeyCode k) { return InputSystem::current().frame().held.count(k) > 0; }
bool GetKeyDown(KeyCode k) {
  auto& s = InputSystem::current();
  return s.frame().held.count(k) > 0 && s.previous().held.count(k) == 0;
}
bool GetKeyUp(KeyCode k) {
  auto& s = InputSystem::current();
  return s.frame().held.count(k) == 0 && s.previous().held.count(k) > 0;
}
StickState stick() { return InputSystem::current().frame().stick; }
void SetSource(std::unique_ptr<InputSource> source) { InputSystem::current().SetSource(std::move(source)); }
ScriptedInput& Scripted() { return InputSystem::current().Scripted(); }
}  // namespace Input

// ---- scripted source ----------------------------------------------------------------------------

void ScriptedInput::HoldStick(float x, float y) {
  x = std::clamp(x, -1.0f, 1.0f);
  y = std::clamp(y, -1.0f, 1.0f);
  // Each axis is clamped before the length is limited to 1, so (3, 4) becomes (1, 1) and then
  // about (0.71, 0.71), while (0.5, 0.5) is kept.
  float m = std::sqrt(x * x + y * y);
  if (m > 1) {
    x /= m;
    y /= m;
  }
  stick_ = {true, x, y};
}

void ScriptedInput::ReleaseStick() { stick_ = {}; }

void ScriptedInput::Tap(GameObject* g) {
  queue(g, PointerEvent::Down);
  queue(g, PointerEvent::Up);
  queue(g, PointerEvent::Click);
}

void ScriptedInput::queue(GameObject* g, PointerEvent ev) { pointer_.push_back({Ref<GameObject>(g), ev}); }

void ScriptedInput::At(long long frame, std::function<void(ScriptedInput&)> step) {
  // Steps for the same frame keep the order they were added; one for a past frame runs at the next
  // sample.
  steps_.emplace(frame, std::move(step));
}

void ScriptedInput::Sample(InputFrame& frame, long long frameCount) {
  // Steps due by this frame, in the order they were given.
  while (!steps_.empty() && steps_.begin()->first <= frameCount) {
    // Taken out of the map before the call, because the step may add others through At. Steps run
    // before the state is copied, so what they set counts in this same frame.
    auto fn = std::move(steps_.begin()->second);
    steps_.erase(steps_.begin());
    if (fn) fn(*this);
  }
  frame.touchCount = touchCount_;
  frame.held = held_;
  frame.held.insert(taps_.begin(), taps_.end());
  // A tapped key is in held for this one frame; in the next it is missing, which GetKeyUp reports
  // unless HoldKey holds it too.
  taps_.clear();
  frame.stick = stick_;
  frame.typed.swap(typed_);
  typed_.clear();
  std::vector<Pending> events;
  // Swapped out, so pointer events queued by a handler wait for the next sample and do not disturb
  // this loop.
  events.swap(pointer_);
  for (auto& p : events)
    if (GameObject* g = p.target.get()) EventSystem::Send(g, p.ev);
  std::vector<PendingGesture> gestures;
  gestures.swap(gestures_);
  // Raised even when the picked object is null, unlike pointer events, which are dropped without a
  // target.
  for (auto& g : gestures) TouchGestures::Raise(g.ev, Gesture{g.finger, g.picked.get(), {}});
}

// ---- pointer events -----------------------------------------------------------------------------

namespace EventSystem {

GameObject* Send(GameObject* target, PointerEvent ev, Vector2 position) {
  if (!target || !target->activeInHierarchy() || target->destroyPending()) return nullptr;
  for (GameObject* g = target; g; g = g->parent()) {
    // Kept as Refs and collected before the calls, since a handler may destroy or disable
    // components, itself included.
    std::vector<Ref<Component>> handlers;
    for (auto& c : g->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->isActiveAndEnabled() && h->HandlesPointer(ev)) handlers.emplace_back(c.get());
    }
    if (handlers.empty()) continue;
    // The target stays the object first hit, even when a parent's handlers get the event.
    PointerEventData data{target, position, 0};
    for (auto& r : handlers) {
      Component* c = r.get();
      // Checked again, because an earlier handler may have destroyed or disabled this one.
      if (!c || !c->isActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c);
      switch (ev) {
        case PointerEvent::Down: h->OnPointerDown(data); break;
        case PointerEvent::Up: h->OnPointerUp(data); break;
        case PointerEvent::Click: h->OnPointerClick(data); break;
        case PointerEvent::Enter: h->OnPointerEnter(data); break;
        case PointerEvent::Exit: h->OnPointerExit(data); break;
      }
    }
    return g;
  }
  return nullptr;
}

TextInputHandler* FocusedText() {
  Engine* e = Engine::tryCurrent();
  if (!e) return nullptr;
  TextInputHandler* found = nullptr;
  e->ForEachObject([&](GameObject& g) {
    // The walk goes on over the remaining objects, so this keeps the first match.
    if (found) return;
    for (auto& c : g.components()) {
      auto* h = dynamic_cast<TextInputHandler*>(c.get());
      if (h && c->isActiveAndEnabled() && h->HasTextFocus()) {
        found = h;
        return;
      }
    }
  });
  return found;
}

void Tap(GameObject* target) {
  Ref<GameObject> r(target);
  Send(target, PointerEvent::Down);
  // The Down or Up handlers may destroy the target. Each Send searches the parents anew, so the
  // three events can land on different objects.
  if (r) Send(r.get(), PointerEvent::Up);
  if (r) Send(r.get(), PointerEvent::Click);
}

}  // namespace EventSystem

// ---- joystick -----------------------------------------------------------------------------------

StickState Joystick::state() const {
  // A disabled component also reads as released, with both axes at 0.
  if (!isActiveAndEnabled()) return {};
  return Input::stick();
}

}  // namespace eng
