#pragma once
// Device input as game code reads it: the on-screen stick, the number of touches, keys (the
// device back key is Escape), typed text (delivered to the field with the text focus). The state is sampled once per
// frame, in the engine's Input phase, from an input source; headless runs and tests use the scripted source.
#include <memory>
#include <set>
#include <string>

#include "engine/math/Vector.h"

namespace eng {

class Engine;
class ScriptedInput;

enum class KeyCode { Escape, Return, Space, Backspace, Tab, UpArrow, DownArrow, LeftArrow, RightArrow };

struct StickState {
  bool pressed = false;
  float x = 0, y = 0;  // -1..1
};

// What a source reports for one frame.
struct InputFrame {
  int touchCount = 0;
  std::set<KeyCode> held;
  StickState stick;
  std::string typed;  // text typed this frame, for the field with the text focus
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills this frame's state; pointer events for this frame are sent from here too.
  virtual void Sample(InputFrame& frame, long long frameCount) = 0;
};

namespace Input {

int touchCount();
bool GetKey(KeyCode k);
bool GetKeyDown(KeyCode k);  // went down this frame
bool GetKeyUp(KeyCode k);    // went up this frame
// The device back key went down this frame.
inline bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
StickState stick();

// Replaces the source (the scripted source is the default).
void SetSource(std::unique_ptr<InputSource> source);
// The scripted source, installed in place of any other source.
ScriptedInput& Scripted();

}  // namespace Input

// Per-engine input state.
class InputSystem {
 public:
  explicit InputSystem(Engine& e);
  ~InputSystem();
  static InputSystem& current();

  void Sample(long long frameCount);
  const InputFrame& frame() const { return now_; }
  const InputFrame& previous() const { return before_; }
  void SetSource(std::unique_ptr<InputSource> source);
  ScriptedInput& Scripted();

 private:
  void deliverText();
  std::unique_ptr<InputSource> source_;
  InputFrame now_, before_;
};

}  // namespace eng
