#pragma once
// The game in a real window (a display is needed: CI runs these under Xvfb with Mesa's software
// rendering; elsewhere they skip with a message when no display can be opened). The game's own
// scenes and wiring run; input arrives as SDL events, read by the window as a player's would be.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/app/StartupTrace.h"
#include "game/app/startup/StartupFixture.h"
#include "game/compose/GameScenes.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "render/Layout.h"
#include "render/Window.h"
#include "support/Seams.h"

namespace window_test {

// Skips (or fails on CI, where a display is always started) when no window can be opened.
#define GRUMBLE_NEED_DISPLAY()                                                                 \
  do {                                                                                         \
    std::string why;                                                                           \
    if (!render::DisplayAvailable(&why)) {                                                     \
      if (std::getenv("CI")) FAIL() << "no display on CI: " << why;                            \
      GTEST_SKIP() << "no display (" << why << "); the window tests run under Xvfb (.ci/run)"; \
    }                                                                                          \
  } while (0)

struct Pixel {
  int r = 0, g = 0, b = 0;
  int Distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

struct Frame {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  Pixel at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = &rgba[static_cast<size_t>((y * width + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  // The share of pixels inside the rectangle (inset a little) that differ from `background`.
  double ShareDiffering(const render::PixelRect& r, Pixel background, int inset = 3) const {
    int total = 0, differing = 0;
    for (int y = static_cast<int>(r.y) + inset; y < static_cast<int>(r.y + r.h) - inset; ++y)
      for (int x = static_cast<int>(r.x) + inset; x < static_cast<int>(r.x + r.w) - inset; ++x) {
        ++total;
        differing += at(x, y).Distance(background) > 30;
      }
    return total ? static_cast<double>(differing) / total : 0;
  }
};

class WindowTest : public ::testing::Test {
 protected:
  startup_test::TempStorage temp;
  eng::Engine engine;
  render::GameWindow window;

  // Boots the game in a window of this size and runs it to the main menu.
  void Open(int width, int height) {
    ResetSeams();
    StartupTrace::Clear();
    render::WindowOptions o;
    o.width = width;
    o.height = height;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    window.AttachInput(engine);
    GameScenes::Boot(engine);
    for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) Frame();
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
    MatchLinks& links = Seam<MatchLinks>();
    links.isInternetReachable = [] { return false; };
    for (int i = 0; i < 10; ++i) Frame();
  }
  void TearDown() override {
    eng::Input::Scripted();
    ResetSeams();
  }

  // One frame as the window runs it: events, the engine's step, the drawing.
  void Frame(double dt = 1.0 / 60) {
    window.PumpEvents();
    engine.Step(dt);
    window.Draw(engine);
  }
  window_test::Frame Read() { return {window.ReadFrame(), window.width(), window.height()}; }

  // The object's rectangle from its model, on this window.
  render::PixelRect PixelsOf(const eng::GameObject& g) const {
    eng::Canvas* canvas = render::CanvasOf(g);
    EXPECT_NE(canvas, nullptr) << g.name();
    auto fit = render::CanvasFit::For(canvas ? canvas->referenceResolution() : eng::Vector2{1280, 720}, window.width(),
                                      window.height());
    return fit.ToPixels(render::WidgetRect(g));
  }

  static void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  void Click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
  }
  void Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    Push(e);
  }
};

}  // namespace window_test
