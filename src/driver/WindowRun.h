#pragma once
// The game in its window: runs the engine in the desktop window until keepGoing() is false or
// the game quits; closing the window quits as the exit popup's quit does. False (with the
// reason) when no window could be opened.
#include <functional>
#include <string>

#include "render/Window.h"

namespace eng {
class Engine;
}

bool RunInWindow(eng::Engine& engine, render::WindowRunOptions options, long long screenshotAfterFrames,
                 const std::function<bool()>& keepGoing, long long& framesRan, std::string* why);
