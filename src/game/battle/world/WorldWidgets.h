#pragma once
// The small view pieces the battle display is made of: text labels, an animator with named states,
// the on-screen stick's touch colours and a local-height slide. Their state is plain data so that a
// headless run and the tests can read what the player would see.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"

namespace eng {
class Transform;
}

// A text label with the font it is drawn in (an index into the localisation font list).
class TextLabel : public eng::Component {
 public:
  std::string text;
  int fontIndex = 0;
};

// An animator with named states. Play restarts a state from its beginning.
class StateAnimator : public eng::Component {
 public:
  void Play(const std::string& state) {
    currentState = state;
    ++playCount;
  }
  std::string currentState;
  int playCount = 0;
};

// The on-screen stick: its ring and knob are drawn in their touch colours while touched.
class TouchStickControl : public eng::Component {
 public:
  eng::Color ringTouchColor{1, 1, 1, 0};
  eng::Color knobTouchColor{1, 1, 1, 0};
};

namespace WorldTween {
// Slides the transform's local height to `toY` over `seconds` of game time with an out-quad ease
// (the default ease of our tweens). The slide stops when the subscription is disposed or the
// object is destroyed.
[[nodiscard]] eng::Subscription SlideLocalY(eng::Transform& t, float toY, float seconds);
}  // namespace WorldTween
