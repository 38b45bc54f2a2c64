#pragma once
// The options of the game binary (see src/main/grumbleball.cpp for what each does).
#include <cstdio>
#include <optional>
#include <string>

#include "driver/OfflineMatch.h"
#include "driver/OnlineMatch.h"
#include "render/Window.h"

struct RunOptions {
  bool headless = false;
  bool trace = false;
  long long frames = -1;  // -1: no limit
  std::string dataDir;
  std::string pickerFile;
  bool debugBattle = false;
  bool offlineMatch = false;
  bool fast = false;
  bool seedGiven = false;
  OfflineMatchOptions match;
  OnlineMatchArgs online;
  render::WindowRunOptions window;  // --window WxH, --fullscreen, --fps, --screenshot FILE
  std::string scriptFile;           // --script FILE: a scripted run, alone (no --frames, match or debug run)
  bool untilMenu = false;           // --until-menu: stop once the main menu is up, saying after how long
  bool help = false;                // --help / -h: print the usage and stop
};

// Reads the options; nothing when one is unknown, lacks its value or has a wrong value.
std::optional<RunOptions> ParseRunOptions(int argc, char** argv);
void PrintRunUsage(std::FILE* out);
