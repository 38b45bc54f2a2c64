#pragma once
// A springy scale pulse driven by an argument table: "x", "y", "z" are how far each scale axis
// swings out (missing: 0) and "time" the pulse's length in seconds (missing: 1). The scale swings
// around the one it had when the pulse began, dies away and ends exactly there. It runs on scaled
// time in the update phase, as a component of the object it shakes.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace eng {

class ScalePulse : public Component {
 public:
  using Args = std::map<std::string, float>;

  // Starts a pulse on the object; pulses already running keep running.
  static ScalePulse* PunchScale(GameObject& target, const Args& args);
  // Stops every pulse running on the object, leaving its scale where it is.
  static int Stop(GameObject& target);
  static int RunningCount(const GameObject& target);

  // The swing of a pulse at progress t in [0, 1] for an amount of 1: 0 at both ends.
  static float Swing(float t);

  bool running() const { return running_; }
  Vector3 amount() const { return amount_; }
  float duration() const { return duration_; }

  void Update() override;

 private:
  void begin(const Args& args);
  bool running_ = false;
  Vector3 amount_;
  Vector3 base_;
  float duration_ = 1;
  float elapsed_ = 0;
};

}  // namespace eng
