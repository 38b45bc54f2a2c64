/*
 * Connects the desktop window's events to the engine and the shell, then hands the whole frame
 * loop to render::RunWindowed and returns its result unchanged.
 */
#include "driver/WindowRun.h"

#include "engine/core/Engine.h"
#include "platform/shell/Shell.h"

bool RunInWindow(eng::Engine& engine, render::WindowRunOptions options, long long screenshotAfterFrames,
                 const std::function<bool()>& keepGoing, long long& framesRan, std::string* why) {
  // The options come by value, so the settings and handlers put in here do not reach the caller's
  // copy.
  options.screenshotAfter = screenshotAfterFrames;
  options.onClose = [] { plat::Shell::Quit(); };
  // The desktop's focus and minimise are the application's focus and pause.
  options.onFocus = [&engine](bool focused) { engine.ApplicationFocus(focused); };
  options.onMinimise = [&engine](bool minimised) { engine.ApplicationPause(minimised); };
  return render::RunWindowed(engine, options, keepGoing, framesRan, why);
}
