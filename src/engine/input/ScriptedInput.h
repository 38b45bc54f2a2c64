#pragma once
// An input source steered by code, frame by frame: hold or release the stick, press keys (the
// back key), type text, set the touch count, and press, release, click or leave objects. Actions given now
// take effect at the next sample; At() schedules steps for a given frame.
//
//   auto& in = Input::Scripted();
//   in.HoldStick(1, 0);                  // from the next frame on
//   in.At(120, [](ScriptedInput& s) { s.ReleaseStick(); s.PressBack(); });
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/input/TouchGesture.h"

namespace eng {

class GameObject;

class ScriptedInput : public InputSource {
 public:
  void HoldStick(float x, float y);
  void ReleaseStick();
  void SetTouchCount(int n) { touchCount_ = n < 0 ? 0 : n; }
  void HoldKey(KeyCode k) { held_.insert(k); }
  void ReleaseKey(KeyCode k) { held_.erase(k); }
  // Down in the next frame, up in the one after.
  void PressKey(KeyCode k) { taps_.insert(k); }
  void PressBack() { PressKey(KeyCode::Escape); }
  // Typed in the next frame, into the field that has the text focus then.
  void TypeText(const std::string& text) { typed_ += text; }

  void PointerDown(GameObject* g) { queue(g, PointerEvent::Down); }
  void PointerUp(GameObject* g) { queue(g, PointerEvent::Up); }
  void PointerExit(GameObject* g) { queue(g, PointerEvent::Exit); }
  void PointerEnter(GameObject* g) { queue(g, PointerEvent::Enter); }
  void Click(GameObject* g) { queue(g, PointerEvent::Click); }
  // Down, up and click in the same frame.
  void Tap(GameObject* g);

  // Touch gestures, raised in the next frame on the object the touch picks (may be null).
  void TouchDown(GameObject* picked, int finger = 0) {
    gestures_.push_back({GestureEvent::TouchDown, Ref<GameObject>(picked), finger});
  }
  void TouchUp(GameObject* picked, int finger = 0) {
    gestures_.push_back({GestureEvent::TouchUp, Ref<GameObject>(picked), finger});
  }
  void TouchCancel(GameObject* picked, int finger = 0) {
    gestures_.push_back({GestureEvent::Cancel, Ref<GameObject>(picked), finger});
  }

  void At(long long frame, std::function<void(ScriptedInput&)> step);

  void Sample(InputFrame& frame, long long frameCount) override;

 private:
  void queue(GameObject* g, PointerEvent ev);
  StickState stick_;
  int touchCount_ = 0;
  std::set<KeyCode> held_, taps_;
  std::string typed_;
  struct Pending {
    Ref<GameObject> target;
    PointerEvent ev;
  };
  std::vector<Pending> pointer_;
  struct PendingGesture {
    GestureEvent ev;
    Ref<GameObject> picked;
    int finger;
  };
  std::vector<PendingGesture> gestures_;
  std::multimap<long long, std::function<void(ScriptedInput&)>> steps_;
};

}  // namespace eng
