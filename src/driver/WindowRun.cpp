#include "driver/WindowRun.h"

#include "platform/shell/Shell.h"

bool RunInWindow(eng::Engine& engine, render::WindowRunOptions options, long long screenshotAfterFrames,
                 const std::function<bool()>& keepGoing, long long& framesRan, std::string* why) {
  options.screenshotAfter = screenshotAfterFrames;
  options.onClose = [] { plat::Shell::Quit(); };
  return render::RunWindowed(engine, options, keepGoing, framesRan, why);
}
