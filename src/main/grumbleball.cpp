// The game binary: runs the start-up from the splash to the main menu and on.
//
//   grumbleball [--headless] [--frames N] [--until-menu] [--trace] [--data DIR] [--picker-file FILE]
//               [--debug-battle] [--offline-match [--fast] [--seed N] [--match-seconds S]]
//               [--online-match ffa|10v10|10v10-2 [--speed K] [--ladder N] [--nickname NAME] [--evade]
//                [--control] [--fast] [--seed N] [--match-seconds S]]
//               [--script FILE]
//
// --headless steps frames of 1/60 s as fast as they run, without a window; otherwise frames are
// paced on the wall clock. --frames stops after N frames. --trace prints each start-up step with
// the frame it ran on. --until-menu stops on the frame the main menu is up and says how long the
// start took ("grumbleball: main menu up at frame N, T ms after start"; exit code 1 when the menu
// is not up within 60 game seconds). --data points the game at a data folder (player preferences, save files).
// At the end it prints what the main menu shows.
//
// --debug-battle enters the battle display with each map once the menu is up, prints each map's
// item point counts, leaves the display again and ends.
//
// --offline-match plays a whole offline free-for-all match once the menu is up: the autopilot
// steers the own spinner, a line per game second shows the spinners alive, the own energy, kills
// and stars, then the result panel's values; the run returns to the menu and ends. Its frames are
// paced on the wall clock (headless too) unless --fast is given. --seed fixes the match's random
// draws (default 1); --match-seconds is how long the autopilot plays before it leaves the match
// (default 180; the match ends earlier when the own spinner is defeated).
//
// --online-match plays an online match on the room server of the settings (rooms.host,
// rooms.port) once the menu is up and logged in: the mode is stored as the battle-mode popup
// stores it and the start popup's quick join finds or creates the room; the autopilot steers and
// one "online: ..." line per event is written (see driver/OnlineMatch.h). Headless frames are
// paced so that game time runs --speed times the wall clock (default 1; the match clocks follow
// game time) unless --fast. --ladder sets the own ladder score first, --nickname the nickname,
// --evade makes the spinner keep away from the others, --control reads the commands "start" and
// "leave" from standard input. The exit code is 0 when the result panel was reached.
//
// Without --headless the game opens a window (--window WxH, default 1280x720; --fullscreen) and is
// played with the mouse and keys; --fps shows the frame times; --screenshot FILE writes a PNG of
// the frame after --frames N (or of the last frame). Closing the window quits the game. Where no
// display can be opened the run goes on headless and says so.
//
// --script runs the commands of FILE (docs/scripts.md) from the first frame on: presses through
// the input layer, waits, the clock, widget trees and stored keys, written to standard output. A
// script that cannot be read exits with 2 before anything runs; a command that fails stops the run
// with its line number and exit code 1.
//
// Ctrl-Z (SIGTSTP) tells the game it lost the focus and paused, then stops the process as usual;
// fg (SIGCONT) tells it the pause is over and the focus is back. SIGINT and SIGTERM tell it that it
// quits. The setting "clock.file" names a clock shared with the local backend.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "driver/OfflineMatch.h"
#include "driver/OnlineMatch.h"
#include "driver/RunOptions.h"
#include "driver/Script.h"
#include "driver/ScriptRunner.h"
#include "driver/WindowRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/timing/FileClock.h"
#include "game/app/StartupTrace.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/compose/GameScenes.h"
#include "game/menu/Main.h"
#include "game/menu/MenuDescription.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_suspend = 0;
volatile std::sig_atomic_t g_continued = 0;
void onSignal(int) { g_stop = 1; }
void onSuspend(int) { g_suspend = 1; }
void onContinue(int) { g_continued = 1; }

// The terminal's job control as the game's application state, handled between frames: Ctrl-Z
// (SIGTSTP) is focus lost and pause, then the game stops itself as Ctrl-Z would; SIGCONT (fg) is
// pause off and focus; SIGINT and SIGTERM tell the game it quits before the binary ends.
void PumpSignals(eng::Engine& engine) {
  if (g_suspend) {
    g_suspend = 0;
    engine.ApplicationFocus(false);
    engine.ApplicationPause(true);
    std::fflush(stdout);
    // Stopped here until SIGCONT. SIGSTOP, as a stop that no process group state can drop (a
    // terminal stop is discarded in an orphaned process group).
    std::raise(SIGSTOP);
  }
  if (g_continued) {
    g_continued = 0;
    engine.ApplicationPause(false);
    engine.ApplicationFocus(true);
  }
}

// The application's quit notice, once, before the binary ends.
void Quit(eng::Engine& engine) {
  static bool told = false;
  if (told) return;
  told = true;
  engine.ApplicationQuit();
}
}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  const std::optional<RunOptions> options = ParseRunOptions(argc, argv);
  if (!options || options->help) {
    PrintRunUsage(stderr);
    return options ? 0 : 2;
  }
  const bool headless = options->headless;
  const bool offlineMatch = options->offlineMatch;
  const bool fast = options->fast;
  const long long frames = options->frames;
  OfflineMatchOptions match = options->match;
  OnlineMatchArgs online = options->online;

  std::vector<ScriptCommand> script;
  const std::string& scriptFile = options->scriptFile;
  if (!scriptFile.empty()) {
    try {
      script = Script::ParseFile(scriptFile);
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "grumbleball: script %s, %s\n", scriptFile.c_str(), e.what());
      return 2;
    }
  }

  try {
    eng::Settings& settings = eng::Settings::instance();
    if (!options->dataDir.empty()) settings.set("data.folder", options->dataDir);
    if (!options->pickerFile.empty()) settings.set("picker.file", options->pickerFile);
    StartupTrace::SetEcho(options->trace);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGTSTP, onSuspend);
    std::signal(SIGCONT, onContinue);
    // One clock with the local backend when a shared clock file is set.
    if (const std::string file = settings.get("clock.file"); !file.empty())
      eng::SetClock(std::make_shared<eng::FileClock>(file));

    eng::Engine engine;
    GameScenes::Boot(engine);
    if (!scriptFile.empty()) {
      // Headless frames run as fast as they can; otherwise each is due 1/60 s after the last.
      auto due = std::chrono::steady_clock::now();
      ScriptRunner runner(
          engine,
          [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);  // each line as it happens, also into a pipe or file
          },
          [&] {
            PumpSignals(engine);
            if (g_stop) {
              Quit(engine);
              throw std::runtime_error("stopped by a signal");
            }
            engine.Step(1.0 / 60.0);
            if (headless) return;
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
          });
      try {
        runner.Run(script);
      } catch (const ScriptError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "grumbleball: script %s, %s\n", scriptFile.c_str(), e.what());
        return 1;
      }
      std::printf("grumbleball: script done, %zu commands, %lld frames%s\n", script.size(), runner.frames(),
                  headless ? " headless" : "");
      return 0;
    }
    long long ran = 0;
    bool matchDone = false;
    bool matchBack = true;
    if (online.on) {
      online.options.playSeconds = match.playSeconds;
      online.options.seed = options->seedGiven ? match.seed : 0;
      InstallGameTimeClock();
      OnlineMatch::Begin(online.options, [&](bool ok) {
        matchDone = true;
        matchBack = ok;
      });
    } else if (options->debugBattle) {
      // Enters the battle display with each map once the menu is up, then leaves and stops.
      DebugEnterBattleDisplay(30, [&](const std::string& summary) {
        std::fputs(summary.c_str(), stdout);
        matchDone = true;
      });
    } else if (offlineMatch) {
      OfflineMatch::Begin(match, [&](const OfflineMatchResult& r) {
        matchDone = true;
        matchBack = r.backAtMenu;
      });
    }
    bool menuUp = false;
    auto keepGoing = [&] {
      PumpSignals(engine);
      if (g_stop) Quit(engine);
      if (options->untilMenu && !menuUp && Main::Instance() && Main::Instance()->Started()) {
        menuUp = true;
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::printf("grumbleball: main menu up at frame %lld, %.1f ms after start\n", ran, ms);
        std::fflush(stdout);
      }
      // A timed start gives up after a minute of game time (a start held at the low-disk panel).
      if (options->untilMenu && !menuUp && ran >= 60 * 60) return false;
      return !g_stop && !matchDone && !menuUp && (frames < 0 || ran < frames);
    };
    if (headless && online.on && !fast) {
      RunPacedHeadless(engine, online.speed, keepGoing, ran);
    } else if (headless && !(offlineMatch && !fast)) {
      while (keepGoing() && !engine.quitRequested()) {
        engine.Step(1.0 / 60.0);
        ++ran;
      }
    } else {
      std::string why;
      if (headless || !RunInWindow(engine, options->window, frames, keepGoing, ran, &why)) {
        if (!headless) std::fprintf(stderr, "grumbleball: no window (%s); running without one\n", why.c_str());
        engine.Run([&] {
          if (!keepGoing()) return false;
          ++ran;
          return true;
        });
      }
    }
    std::printf("grumbleball: ran %lld frames%s\n", ran, headless ? " headless" : "");
    std::fputs(DescribeMenu().c_str(), stdout);
    if (online.on && (!matchDone || !matchBack)) {
      std::fprintf(stderr, "grumbleball: the online match did not reach the result panel\n");
      return 1;
    }
    if (options->untilMenu && !menuUp) {
      std::fprintf(stderr, "grumbleball: the main menu did not come up\n");
      return 1;
    }
    if (offlineMatch && (!matchDone || !matchBack)) {
      std::fprintf(stderr, "grumbleball: the offline match did not finish back at the menu\n");
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumbleball: %s\n", e.what());
    return 1;
  }
  return 0;
}
