#pragma once
// The desktop window: SDL2 for the window, the mouse, the keys and text entry, OpenGL 3.3 core
// for drawing. Input reaches the game through the engine's input layer (a source installed in
// place of the scripted one): clicks and drags become pointer events on the widget drawn under
// the pointer, WASD / arrows and mouse drags move the stick, Space presses the dash button, Esc
// is the back key, the wheel and drags scroll lists, and typed text goes to the focused field.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/Gpu.h"
#include "render/Looks.h"
#include "render/SceneDrawer.h"
#include "render/TextAtlas.h"

struct SDL_Window;

namespace eng {
class Engine;
}

namespace render {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool fps = false;     // the frame-time overlay
  bool hidden = false;  // no window on screen (offscreen drawing, tests, benchmarks)
  bool vsync = true;
  bool allowOffscreen = true;  // take SDL's offscreen driver when there is no display
};

// True when a window with an OpenGL 3.3 core context can be opened (on a display, or off screen
// where SDL offers that).
bool DisplayAvailable(std::string* reason = nullptr);

struct WindowInputState;

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  bool Open(const WindowOptions& options, std::string* error);
  bool isOpen() const { return window_ != nullptr; }
  // Makes the window the engine's input source.
  void AttachInput(eng::Engine& engine);

  // Handles the window's events; false once the window was asked to close.
  bool PumpEvents();
  bool closeRequested() const { return closeRequested_; }
  // The window's focus and minimise changes, as PumpEvents handles them.
  std::function<void(bool focused)> onFocus;
  std::function<void(bool minimised)> onMinimise;

  // Draws the engine's scenes; `overlay` adds a line at the top left (the frame times).
  void Draw(eng::Engine& engine, const std::string& overlay = {});
  // Shows the drawn frame.
  void Present();
  // The last drawn frame, RGBA, top row first.
  std::vector<std::uint8_t> ReadFrame();
  bool Screenshot(const std::string& path, std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  SceneDrawer& drawer() { return *drawer_; }
  Gpu& gpu() { return *gpu_; }
  ShapeTable& shapes() { return shapes_; }
  LayoutTable& layout() { return layout_; }
  // Draws into an offscreen framebuffer of the window's size from now on.
  bool UseOffscreen();

 private:
  void handle(const void* event);
  ::SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool closeRequested_ = false;
  bool offscreen_ = false;
  TextAtlas text_;
  ShapeTable shapes_;
  LayoutTable layout_;
  std::unique_ptr<SceneDrawer> drawer_;
  std::unique_ptr<Gpu> gpu_;
  std::shared_ptr<WindowInputState> input_;
  eng::Engine* engine_ = nullptr;
};

struct WindowRunOptions {
  WindowOptions window;
  std::string screenshot;  // written after `screenshotAfter` frames (or at the end)
  long long screenshotAfter = -1;
  std::function<void()> onClose;  // what closing the window does (quits as the exit popup does)
  // The window gained or lost the focus; it was minimised or restored.
  std::function<void(bool focused)> onFocus;
  std::function<void(bool minimised)> onMinimise;
};

// Runs the engine in a window until keepGoing() is false, the engine quits or the window is
// closed (closing calls onClose, which should quit the game). Frames are paced by vsync, or at 60
// per second when the display does not pace them; the fixed physics step is the engine's own.
// False (with the reason) when no window could be opened: the caller runs headless then.
bool RunWindowed(eng::Engine& engine, const WindowRunOptions& options, const std::function<bool()>& keepGoing,
                 long long& framesRan, std::string* error);

// "1280x720" -> width and height.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace render

namespace render {

// The window options of the game binary: --window WxH, --fullscreen, --fps, --screenshot FILE.
// Returns how many arguments it took at argv[i] (0: not a window option, -1: a bad value) and
// leaves i on the last one taken.
int ParseWindowArg(int argc, char** argv, int& i, WindowRunOptions& out);
inline constexpr const char* kWindowUsage = "[--window WxH] [--fullscreen] [--fps] [--screenshot FILE]";

}  // namespace render
