#pragma once
// Leaving the game: opening an outside address (a store page, the maker's page) and quitting the
// application. On our build an address is not opened in a browser: it is recorded (last address,
// count) and written to the event log when one is given, so a tester sees what the game asked
// for. Quitting asks the running engine to stop after the current frame.
#include <functional>
#include <string>

namespace plat {

class EventLog;

class Shell {
 public:
  static void OpenURL(const std::string& url);
  static void Quit();

  // Where opened addresses are logged (null: nowhere).
  static void SetEventLog(EventLog* log);
  static const std::string& LastOpenedURL();
  static int OpenedCount();
  static int QuitCount();
  // Replaces the quit action (tests); empty restores the engine's.
  static void SetQuitAction(std::function<void()> quit);
  // Back to a fresh process's state (tests).
  static void Reset();
};

}  // namespace plat
