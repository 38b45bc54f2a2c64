#pragma once
// Runs a script (driver/Script.h, docs/scripts.md) against the running game: presses go through
// the input layer (the scripted input source delivers the pointer events and keys at the next
// frame's input phase, as a touch would), waits step the game's own frames, the clock commands
// install a clock of the script's own through the engine's injectable clock, and what the player
// sees (widget trees, the menu summary) and what is stored (the local store) is written out.
//
// The runner does not draw: the frame step is handed in, so a windowed run passes one that also
// paces and presents the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/Script.h"
#include "engine/core/Object.h"
#include "engine/timing/Clock.h"

namespace eng {
class Engine;
class GameObject;
class Clock;
class FileClock;
}  // namespace eng

class ScriptClock;

class ScriptRunner {
 public:
  using Output = std::function<void(const std::string& line)>;
  using Step = std::function<void()>;

  // Without a step, each frame is engine.Step(1/60 s).
  ScriptRunner(eng::Engine& engine, Output out, Step step = {});
  // Puts the system clock back if a clock command installed the script's clock.
  ~ScriptRunner();

  // Runs the commands in order; throws ScriptError at the first one that cannot be carried out.
  // Once the game has quit (its quit button), a command left over is such an error.
  void Run(const std::vector<ScriptCommand>& commands);
  long long frames() const { return frames_; }

  // The objects a widget name or path names: the path's names, separated by "/", end the chain
  // of object names from a scene root (a leading "/" makes the chain start at a root).
  static std::vector<eng::GameObject*> Matches(eng::Engine& engine, const std::string& path);
  // The names from the scene root down to the object, joined by "/".
  static std::string PathOf(const eng::GameObject* g);
  // The object tree under g, one object a line: its name, "(inactive)" when switched off, and
  // what its widgets show (texts in quotes, buttons, toggles, fields, sliders). The parts under
  // an inactive object are left out unless `all`.
  static std::string Tree(eng::GameObject* g, bool all);

  // Limits of the waits that end on a condition.
  static constexpr double kMenuGameSeconds = 60;
  static constexpr double kSettleWallSeconds = 20;

 private:
  void run(const ScriptCommand& c);
  void frame();
  void frames(int n);
  eng::GameObject* shown(const ScriptCommand& c, const std::string& what);
  eng::GameObject* any(const ScriptCommand& c);
  void settle(const ScriptCommand& c);
  ScriptClock& clock();
  // The clock shared with the local backend (setting "clock.file"), when the game runs on it.
  static eng::FileClock* sharedClock();
  void moveSharedClock(eng::FileClock& shared, double bySeconds, std::optional<eng::Ticks> zone, int line);
  void sayClock(const eng::Clock& k, int line);
  void say(const std::string& line) { out_(line); }

  eng::Engine& engine_;
  Output out_;
  Step step_;
  long long frames_ = 0;
  int quitLine_ = 0;
  eng::Ref<eng::GameObject> held_;
  std::string heldPath_;
  std::shared_ptr<ScriptClock> clock_;
};
