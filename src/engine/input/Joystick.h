#pragma once
// The on-screen stick: pressed flag and direction from the input state, and the ring and knob
// touch colours (alpha 0 hides the stick while it is touched). Reads as released while its
// object is inactive.
#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace eng {

class Joystick : public Component {
 public:
  bool pressed() const { return state().pressed; }
  float x() const { return state().x; }
  float y() const { return state().y; }
  Vector2 direction() const { return {x(), y()}; }

  Color ringTouchColor() const { return ringTouch_; }
  void setRingTouchColor(Color c) { ringTouch_ = c; }
  Color knobTouchColor() const { return knobTouch_; }
  void setKnobTouchColor(Color c) { knobTouch_ = c; }
  bool shown() const { return ringTouch_.a > 0; }

 private:
  StickState state() const;
  Color ringTouch_{1, 1, 1, 128 / 255.0f};
  Color knobTouch_{1, 1, 1, 128 / 255.0f};
};

}  // namespace eng
