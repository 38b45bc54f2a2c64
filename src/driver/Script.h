#pragma once
// The command language of scripted runs (`grumbleball --script FILE`, docs/scripts.md): one
// command a line, words separated by blanks, a word in double quotes may hold blanks (a backslash
// keeps a quote or a backslash inside it), "#" outside quotes starts a comment, blank lines are
// skipped.
//
// Parse reads a whole script before anything runs, so a mistake on a late line costs no run.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/timing/Clock.h"

// A script that cannot be read or a command that cannot be carried out, with its line (1-based).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct ScriptCommand {
  enum class Verb {
    Menu,          // menu: wait for the main menu, then settle
    Settle,        // settle: wait until the backend has nothing in flight or waiting
    Press,         // press TARGET
    Hold,          // hold TARGET
    Release,       // release TARGET
    Back,          // back
    Key,           // key NAME
    HoldKey,       // hold-key NAME
    ReleaseKey,    // release-key NAME
    Stick,         // stick X Y
    ReleaseStick,  // release-stick
    Type,          // type TEXT
    Wait,          // wait SECONDS
    ClockUtc,      // clock utc DATE TIME
    ClockLocal,    // clock local DATE TIME
    ClockZone,     // clock zone +HH:MM
    Tree,          // tree [all] [TARGET]
    Stored,        // stored KEY...
    Backend,       // backend CATEGORY...
    Pause,         // pause: the game leaves the foreground (focus lost, then paused)
    Resume,        // resume: the game comes back (pause off, then focus)
    Advance,       // advance DURATION: moves the clock on (90m, 4h, 61s, 1d, or seconds)
    Disk,          // disk MB: the free disk space the game reads from now on
    Show,          // show
    Until,         // until WIDGET [TEXT [SECONDS]]: frames on the wall clock until it is shown (and shows TEXT)
    Store,         // store success|cancelled|failed|pending|settle: the store stand-in
    Ads,           // ads watched|skipped|failed|nofill: the ads stand-in
  };
  Verb verb = Verb::Show;
  int line = 0;
  std::string source;             // the line as written, without its comment
  std::string target;             // press, hold, release, tree, until; type: the text
  std::string text;               // until: the text the widget is to show (empty: any)
  std::vector<std::string> keys;  // stored, backend
  bool all = false;               // tree all
  eng::KeyCode key = eng::KeyCode::Escape;
  float x = 0, y = 0;    // stick
  double seconds = 0;    // wait, advance; until: the wall-clock limit; disk: megabytes
  eng::Ticks ticks = 0;  // clock utc / local: the time; clock zone: the offset
};

namespace Script {

// Throws ScriptError naming the first line that is wrong.
std::vector<ScriptCommand> Parse(const std::string& text);
// Reads and parses a file; a file that cannot be read is an error of line 0.
std::vector<ScriptCommand> ParseFile(const std::string& path);

// The key names the language knows: Escape Return Space Backspace Tab Up Down Left Right.
bool KeyFromName(const std::string& name, eng::KeyCode& out);

}  // namespace Script
