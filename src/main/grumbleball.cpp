// The game binary: runs the start-up from the splash to the main menu and on.
//
//   grumbleball [--headless] [--frames N] [--trace] [--data DIR] [--picker-file FILE]
//
// --headless steps frames of 1/60 s as fast as they run, without a window; otherwise frames are
// paced on the wall clock. --frames stops after N frames. --trace prints each start-up step with
// the frame it ran on. --data points the game at a data folder (player preferences, save files).
// At the end it prints what the main menu shows.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/app/GameScenes.h"
#include "game/app/StartupTrace.h"
#include "game/menu/MenuDescription.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage() {
  std::fprintf(stderr, "usage: grumbleball [--headless] [--frames N] [--trace] [--data DIR] [--picker-file FILE]\n");
}
}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  bool trace = false;
  long long frames = -1;
  std::string dataDir;
  std::string pickerFile;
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
    auto keepGoing = [&] { return !g_stop && (frames < 0 || ran < frames); };
    if (headless) {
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "grumbleball: %s\n", e.what());
    return 1;
  }
  return 0;
}
