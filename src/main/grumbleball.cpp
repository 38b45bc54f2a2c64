// The game binary: runs the start-up from the splash to the main menu and on.
//
//   grumbleball [--headless] [--frames N] [--trace] [--data DIR] [--picker-file FILE]
//               [--debug-battle] [--offline-match [--fast] [--seed N] [--match-seconds S]]
//               [--online-match ffa|10v10|10v10-2 [--speed K] [--ladder N] [--nickname NAME] [--evade]
//                [--control] [--fast] [--seed N] [--match-seconds S]]
//
// --headless steps frames of 1/60 s as fast as they run, without a window; otherwise frames are
// paced on the wall clock. --frames stops after N frames. --trace prints each start-up step with
// the frame it ran on. --data points the game at a data folder (player preferences, save files).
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
// one "online: ..." line per event is written (see game/match/OnlineMatch.h). Headless frames are
// paced so that game time runs --speed times the wall clock (default 1; the match clocks follow
// game time) unless --fast. --ladder sets the own ladder score first, --nickname the nickname,
// --evade makes the spinner keep away from the others, --control reads the commands "start" and
// "leave" from standard input. The exit code is 0 when the result panel was reached.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/compose/GameScenes.h"
#include "game/app/StartupTrace.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/match/OfflineMatch.h"
#include "game/match/OnlineMatch.h"
#include "game/menu/MenuDescription.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage() {
  std::fprintf(stderr,
               "usage: grumbleball [--headless] [--frames N] [--trace] [--data DIR] [--picker-file FILE]\n"
               "                   [--debug-battle]\n"
               "                   [--offline-match [--fast] [--seed N] [--match-seconds S]]\n"
               "                   [--online-match ffa|10v10|10v10-2 [--speed K] [--ladder N] [--nickname NAME]\n"
               "                    [--evade] [--control] [--fast] [--seed N] [--match-seconds S]]\n");
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  bool trace = false;
  long long frames = -1;
  std::string dataDir;
  std::string pickerFile;
  bool offlineMatch = false;
  bool debugBattle = false;
  bool fast = false;
  OfflineMatchOptions match;
  OnlineMatchArgs online;
  bool seedGiven = false;
  auto number = [&](int& i, auto& out) {
    char* end = nullptr;
    const double v = std::strtod(argv[++i], &end);
    if (!end || *end || v < 0) return false;
    out = static_cast<std::remove_reference_t<decltype(out)>>(v);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      headless = true;
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      frames = std::strtoll(argv[++i], &end, 10);
      if (!end || *end || frames < 0) {
        usage();
        return 2;
      }
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--picker-file" && i + 1 < argc) {
      pickerFile = argv[++i];
    } else if (a == "--debug-battle") {
      debugBattle = true;
    } else if (a == "--offline-match") {
      offlineMatch = true;
    } else if (a == "--fast") {
      fast = true;
    } else if (a == "--seed" && i + 1 < argc) {
      seedGiven = true;
      if (!number(i, match.seed)) {
        usage();
        return 2;
      }
    } else if (a == "--match-seconds" && i + 1 < argc) {
      if (!number(i, match.playSeconds)) {
        usage();
        return 2;
      }
    } else if (int used = ParseOnlineMatchArg(argc, argv, i, online); used != 0) {
      if (used < 0) {
        usage();
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      usage();
      return 2;
    }
  }

  try {
    eng::Settings& settings = eng::Settings::instance();
    if (!dataDir.empty()) settings.set("data.folder", dataDir);
    if (!pickerFile.empty()) settings.set("picker.file", pickerFile);
    StartupTrace::SetEcho(trace);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    eng::Engine engine;
    GameScenes::Boot(engine);
    long long ran = 0;
    bool matchDone = false;
    bool matchBack = true;
    if (online.on) {
      online.options.playSeconds = match.playSeconds;
      online.options.seed = seedGiven ? match.seed : 0;
      InstallGameTimeClock();
      OnlineMatch::Begin(online.options, [&](bool ok) {
        matchDone = true;
        matchBack = ok;
      });
    } else if (debugBattle) {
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
    auto keepGoing = [&] { return !g_stop && !matchDone && (frames < 0 || ran < frames); };
    if (headless && online.on && !fast) {
      RunPacedHeadless(engine, online.speed, keepGoing, ran);
    } else if (headless && !(offlineMatch && !fast)) {
      while (keepGoing() && !engine.quitRequested()) {
        engine.Step(1.0 / 60.0);
        ++ran;
      }
    } else {
      engine.Run([&] {
        if (!keepGoing()) return false;
        ++ran;
        return true;
      });
    }
    std::printf("grumbleball: ran %lld frames%s\n", ran, headless ? " headless" : "");
    std::fputs(DescribeMenu().c_str(), stdout);
    if (online.on && (!matchDone || !matchBack)) {
      std::fprintf(stderr, "grumbleball: the online match did not reach the result panel\n");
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
