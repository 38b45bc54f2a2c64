/*
 * Opens an SDL window with an OpenGL context, draws the engine's scenes into it and feeds mouse
 * and keyboard to the engine. Input events are not delivered as they arrive: the pump records them
 * in a shared state, and the input source drains that state when the engine samples input during
 * its step. Hit tests use the rectangles of the last drawn frame, so a click meets what was on
 * screen. The run loop therefore pumps, steps, draws and presents, until the engine quits, the
 * caller stops it or the window closes.
 */
#include "render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Widgets.h"
#include "render/Png.h"

namespace render {

using eng::GameObject;
using eng::KeyCode;
using eng::PointerEvent;

// What the window saw since the last frame, handed to the engine when its input phase samples.
struct WindowInputState {
  struct Pointer {
    eng::Ref<GameObject> target;
    PointerEvent ev;
    eng::Vector2 position;
  };
  std::vector<Pointer> pointer;
  // held follows the keys' current state, while taps remembers presses since the last sample, so a
  // key pressed and released between two frames is still seen for one frame.
  std::set<KeyCode> held, taps;
  // Raw key codes for steering, kept apart because W, A, S and D have no entry in keyOf.
  std::set<SDL_Keycode> moveKeys;
  bool dragStick = false;
  float dragX = 0, dragY = 0;
  bool mouseDown = false;
  std::string typed;
  int backspaces = 0;
  bool submit = false;
  std::vector<std::pair<eng::Ref<eng::ScrollList>, float>> scrolls;
  eng::Ref<eng::InputField> focus;
  bool wantText = false;
  // The mouse drag being followed.
  struct Drag {
    eng::Ref<GameObject> pressed;
    eng::Ref<eng::ScrollList> list;
    bool stick = false, scrolling = false;
    float startX = 0, startY = 0, lastY = 0;
  } drag;
  // The object pressed by the Space key, remembered so that the release goes to the same object.
  eng::Ref<GameObject> keyPressed;
};

namespace {

class WindowInputSource : public eng::InputSource {
 public:
  // The state is shared, not borrowed, so the source stays valid if the engine keeps it after the
  // window is gone.
  explicit WindowInputSource(std::shared_ptr<WindowInputState> s) : s_(std::move(s)) {}
  // Turns the recorded input into one engine frame: keys and stick are written to the frame, then
  // pointer events are sent, then typing goes to the focused field. Pointer events come before
  // typing because a click may move the focus.
  void Sample(eng::InputFrame& frame, long long) override {
    WindowInputState& s = *s_;
    frame.held = s.held;
    frame.held.insert(s.taps.begin(), s.taps.end());
    s.taps.clear();
    frame.touchCount = s.mouseDown ? 1 : 0;
    float x = 0, y = 0;
    auto down = [&](SDL_Keycode a, SDL_Keycode b) { return s.moveKeys.count(a) || s.moveKeys.count(b); };
    if (down(SDLK_a, SDLK_LEFT)) x -= 1;
    if (down(SDLK_d, SDLK_RIGHT)) x += 1;
    if (down(SDLK_w, SDLK_UP)) y += 1;
    if (down(SDLK_s, SDLK_DOWN)) y -= 1;
    // A mouse drag replaces the keyboard direction altogether; the two are not added.
    if (s.dragStick) {
      x = s.dragX;
      y = s.dragY;
    }
    float m = std::sqrt(x * x + y * y);
    // Limits the stick to the unit circle, so diagonals are no faster: 1, 1 has length 1.41 and
    // becomes 0.71, 0.71.
    if (m > 1) x /= m, y /= m;
    // A held drag reports the stick even at its centre, so resting there reads as a touch with no
    // direction.
    if (m > 0.05f || s.dragStick) frame.stick = {true, x, y};
    std::vector<WindowInputState::Pointer> events;
    // The queue is emptied before anything is sent, so the loop walks its own list whatever the
    // handlers do.
    events.swap(s.pointer);
    for (auto& p : events) {
      GameObject* g = p.target.get();
      // The target may have been destroyed between the event and this sample.
      if (!g) continue;
      eng::EventSystem::Send(g, p.ev, p.position);
      if (p.ev == PointerEvent::Click) {
        auto* field = g->GetComponentInParent<eng::InputField>();
        // Runs after the click was sent, because the field takes the focus in handling it and
        // isFocused() is read just below. A click outside any field ends the current focus.
        if (s.focus && s.focus.get() != field) s.focus->DeactivateInputField();
        s.focus = field && field->isFocused() ? field : nullptr;
      }
    }
    if (eng::InputField* f = s.focus.get()) {
      if (!f->isActiveAndEnabled()) {
        s.focus = nullptr;
      } else {
        if (!s.typed.empty()) f->Type(s.typed);
        for (int i = 0; i < s.backspaces; ++i) f->Backspace();
        if (s.submit) {
          f->DeactivateInputField();
          s.focus = nullptr;
        }
      }
    }
    // Cleared even when no field took the input, so that old typing cannot land in a field focused
    // later.
    s.typed.clear();
    s.backspaces = 0;
    s.submit = false;
    for (auto& [list, by] : s.scrolls)
      if (eng::ScrollList* l = list.get()) l->ScrollBy(by);
    s.scrolls.clear();
    // PumpEvents reads this to switch SDL's text input on or off, so the change takes effect at
    // the next pump.
    s.wantText = s.focus.get() != nullptr;
  }

 private:
  std::shared_ptr<WindowInputState> s_;
};

std::optional<KeyCode> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return std::nullopt;
  }
}

bool isMoveKey(SDL_Keycode k) {
  return k == SDLK_w || k == SDLK_a || k == SDLK_s || k == SDLK_d || k == SDLK_UP || k == SDLK_DOWN || k == SDLK_LEFT ||
         k == SDLK_RIGHT;
}

// Counts the windows that were opened. The video subsystem is shut down only when this is zero, so
// a probe or a failed open does not pull it from under a live window.
int g_sdlUsers = 0;
bool startVideo(std::string* reason) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (reason) *reason = SDL_GetError();
    return false;
  }
  return true;
}

GameObject* findActive(eng::Engine& engine, const std::string& name) {
  GameObject* found = nullptr;
  engine.ForEachObject([&](GameObject& g) {
    // Keeps the first object with the name; later ones are still visited but ignored.
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // Exactly three conversions must succeed. "1280x720" gives 3, "1280" gives 1, and "1280x720p"
  // gives 4 because the extra character is read too.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  // Both sides must lie within 64 to 8192, limits included. On failure the outputs are left as
  // they were.
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

bool DisplayAvailable(std::string* reason) {
  if (!startVideo(reason)) return false;
  // A small hidden window with an OpenGL 3.3 core context tells for sure.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
  // The message is fetched before the cleanup calls, which could replace SDL's last error.
  if (!c && reason) *reason = SDL_GetError();
  if (c) SDL_GL_DeleteContext(c);
  if (w) SDL_DestroyWindow(w);
  if (g_sdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return c != nullptr;
}

GameWindow::GameWindow() : gpu_(std::make_unique<Gpu>()), input_(std::make_shared<WindowInputState>()) {
  drawer_ = std::make_unique<SceneDrawer>(text_, shapes_, layout_);
}

GameWindow::~GameWindow() {
  // The drawer holds references to the text, shape and layout tables of this window, so it goes
  // first.
  drawer_.reset();
  if (context_) {
    // The GPU objects belong to this context, which must be current while they are released and
    // must outlive them.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    gpu_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  // The count was raised only if a window was created, so window_ is also the test for lowering
  // it.
  if (window_ && --g_sdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Creates the window, the context and the drawing resources in that order. A failure after the
// window exists just returns false; the destructor then releases whatever was made.
bool GameWindow::Open(const WindowOptions& o, std::string* error) {
  if (!startVideo(error)) return false;
  if (!o.allowOffscreen) {
    // Without a display SDL may still draw off screen; nobody would see that window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
      if (error) *error = "no display (DISPLAY is not set)";
      if (g_sdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
  }
  // Context attributes only affect windows and contexts made afterwards, so they are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Grumbleball", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    if (error) *error = std::string("window: ") + SDL_GetError();
    if (g_sdlUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  ++g_sdlUsers;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (error) *error = std::string("OpenGL 3.3 core: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (o.vsync) SDL_GL_SetSwapInterval(1);
  else SDL_GL_SetSwapInterval(0);
  // On high-density displays the drawable can have more pixels than the window's nominal size, so
  // the size is asked for, not taken from the options.
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (!gpu_->Init(error)) return false;
  if (!text_.Open(error)) return false;
  std::string why;
  // A table that fails to load is reported on stderr but does not stop the window from opening.
  if (!shapes_.Load(&why)) std::fprintf(stderr, "window: shape table: %s\n", why.c_str());
  if (!layout_.Load(&why)) std::fprintf(stderr, "window: layout table: %s\n", why.c_str());
  // SDL can start with text input on; it stays off until a field has the focus.
  SDL_StopTextInput();
  return true;
}

// Switches drawing to an offscreen target of the current size. From then on resize events leave
// the size alone and Present does not swap.
bool GameWindow::UseOffscreen() {
  if (!gpu_->MakeOffscreen(width_, height_)) return false;
  gpu_->BindOffscreen(true);
  offscreen_ = true;
  return true;
}

void GameWindow::AttachInput(eng::Engine& engine) {
  engine_ = &engine;
  eng::Input::SetSource(std::make_unique<WindowInputSource>(input_));
}

bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(&e);
  if (input_->wantText && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!input_->wantText && SDL_IsTextInputActive()) SDL_StopTextInput();
  return !closeRequested_;
}

// Records one SDL event. Close, focus and minimise take effect at once; pointer, key and text
// input waits in the state for the next Sample.
void GameWindow::handle(const void* ev) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  WindowInputState& s = *input_;
  switch (e.type) {
    case SDL_QUIT: closeRequested_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocus) onFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocus) onFocus(false);
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onMinimise) onMinimise(true);
      if (e.window.event == SDL_WINDOWEVENT_RESTORED && onMinimise) onMinimise(false);
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !offscreen_)
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
      break;
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
      s.mouseDown = true;
      s.drag = {};
      s.drag.startX = x, s.drag.startY = y, s.drag.lastY = y;
      // The list is remembered along with the pressed object, because it is not yet known whether
      // this will be a click or a scroll.
      s.drag.list = drawer_->ScrollAt(x, y);
      if (GameObject* g = drawer_->HitTest(x, y)) {
        s.drag.pressed = g;
        s.pointer.push_back({g, PointerEvent::Down, {x, y}});
      } else if (auto stick = drawer_->joystickRect()) {
        // Off the buttons the stick follows the drag from where it began.
        (void)stick;
        s.drag.stick = true;
        s.dragStick = true;
        s.dragX = s.dragY = 0;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (!s.mouseDown) break;
      float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
      if (s.drag.stick) {
        // Full tilt is reached at 8% of the window's shorter side: 57.6 pixels at 1280 by 720. The
        // y axis is turned round because window y grows downwards.
        float radius = 0.08f * static_cast<float>(std::min(width_, height_));
        s.dragX = std::clamp((x - s.drag.startX) / radius, -1.0f, 1.0f);
        s.dragY = std::clamp(-(y - s.drag.startY) / radius, -1.0f, 1.0f);
      } else if (s.drag.list && (s.drag.scrolling || std::fabs(y - s.drag.startY) > 8)) {
        // The pressed object is told that the pointer left and is then forgotten, so the release
        // sends it neither Up nor Click.
        if (!s.drag.scrolling && s.drag.pressed) s.pointer.push_back({s.drag.pressed, PointerEvent::Exit, {x, y}});
        s.drag.scrolling = true;
        s.drag.pressed = nullptr;
        s.scrolls.push_back({s.drag.list, s.drag.lastY - y});
      }
      s.drag.lastY = y;
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
      s.mouseDown = false;
      if (GameObject* g = s.drag.pressed.get()) {
        s.pointer.push_back({g, PointerEvent::Up, {x, y}});
        // A click needs the release to land on the object that was pressed; released elsewhere, it
        // gets Up alone.
        if (drawer_->HitTest(x, y) == g) s.pointer.push_back({g, PointerEvent::Click, {x, y}});
      }
      if (s.drag.stick) s.dragStick = false;
      s.drag = {};
      break;
    }
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      if (eng::ScrollList* l = drawer_->ScrollAt(static_cast<float>(mx), static_cast<float>(my)))
        s.scrolls.push_back({l, -static_cast<float>(e.wheel.y) * 40.0f});
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (s.focus) {
        // Counted before the repeat check below, so holding Backspace keeps deleting.
        if (k == SDLK_BACKSPACE) ++s.backspaces;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER) s.submit = true;
        if (k != SDLK_ESCAPE) break;  // typing does not steer
      }
      if (e.key.repeat) break;
      if (isMoveKey(k)) s.moveKeys.insert(k);
      if (auto kc = keyOf(k)) {
        s.held.insert(*kc);
        s.taps.insert(*kc);
      }
      if (k == SDLK_SPACE && engine_) {
        // The layout table names the object that Space presses; an empty name means none. It gets
        // Down here and Up on release, with no Click.
        std::string name = layout_.KeyTarget("Space");
        if (GameObject* g = name.empty() ? nullptr : findActive(*engine_, name)) {
          s.keyPressed = g;
          s.pointer.push_back({g, PointerEvent::Down, {}});
        }
      }
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode k = e.key.keysym.sym;
      // Releases are handled even while a field has the focus, so a key held when the focus
      // arrived does not stay stuck.
      s.moveKeys.erase(k);
      if (auto kc = keyOf(k)) s.held.erase(*kc);
      if (k == SDLK_SPACE && s.keyPressed) {
        s.pointer.push_back({s.keyPressed, PointerEvent::Up, {}});
        s.keyPressed = nullptr;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (s.focus) s.typed += e.text.text;
      break;
    default: break;
  }
}

void GameWindow::Draw(eng::Engine& engine, const std::string& overlay) {
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // Build clears the UI batch, so the overlay has to be added after it, which also puts it on top
  // of every canvas.
  drawer_->Build(engine, width_, height_);
  if (!overlay.empty()) {
    Batch& ui = drawer_->ui();
    ui.NoClip();
    float w = text_.Measure(overlay, 14) + 12, x = (static_cast<float>(width_) - w) / 2;
    ui.Quad(x, 4, w, 22, Rgba{0, 0, 0, 170});
    text_.Draw(ui, overlay, x + 6, 4, w, 22, 14, Rgba{255, 255, 120, 255}, Align::Left);
  }
  gpu_->ResetCounters();
  // Uploaded only now, because both the build and the overlay may have added glyphs to the atlas.
  gpu_->UploadAtlas(text_);
  gpu_->Clear(width_, height_, drawer_->background());
  if (drawer_->hasWorld()) gpu_->Draw(drawer_->world(), drawer_->worldMatrix(), true, width_, height_);
  gpu_->Draw(drawer_->ui(), PixelMatrix(width_, height_), false, width_, height_);
}

void GameWindow::Present() {
  if (window_ && !offscreen_) SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> GameWindow::ReadFrame() { return gpu_->ReadPixels(width_, height_); }

bool GameWindow::Screenshot(const std::string& path, std::string* error) {
  return WritePng(path, ReadFrame(), width_, height_, error);
}

// Runs the engine in a window until one side ends it. framesRan is added to, not reset, so a count
// brought in by the caller also counts towards screenshotAfter.
bool RunWindowed(eng::Engine& engine, const WindowRunOptions& o, const std::function<bool()>& keepGoing,
                 long long& framesRan, std::string* error) {
  GameWindow window;
  WindowOptions wo = o.window;
  wo.allowOffscreen = !o.screenshot.empty();  // a screenshot needs no one to look
  if (!window.Open(wo, error)) return false;
  window.AttachInput(engine);
  window.onFocus = o.onFocus;
  window.onMinimise = o.onMinimise;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double frameMs = 0, worstMs = 0;
  bool shot = false;
  auto takeShot = [&] {
    std::string why;
    if (!window.Screenshot(o.screenshot, &why)) std::fprintf(stderr, "grumbleball: screenshot: %s\n", why.c_str());
    else std::printf("grumbleball: screenshot %s (%dx%d)\n", o.screenshot.c_str(), window.width(), window.height());
    shot = true;
  };
  while (!engine.quitRequested() && keepGoing()) {
    auto start = clock::now();
    if (!window.PumpEvents()) {
      // Closing the window quits as the game's own quit does.
      if (o.onClose) o.onClose();
      if (!engine.quitRequested()) engine.RequestQuit();
      break;
    }
    // Caps the step, so a 2 s stall advances the game by 0.1 s and not in one great leap.
    double dt = std::min(0.1, std::chrono::duration<double>(start - last).count());
    last = start;
    engine.Step(dt);
    ++framesRan;
    auto cpuStart = clock::now();
    std::string overlay;
    if (o.window.fps) {
      char buf[96];
      // Draw time and call count are those of the previous frame, since this text is made before
      // the new one is drawn.
      std::snprintf(buf, sizeof buf, "%.1f ms draw  %.0f fps  worst %.1f ms  %d calls", frameMs, dt > 0 ? 1 / dt : 0.0,
                    worstMs, window.gpu().drawCalls());
      overlay = buf;
    }
    window.Draw(engine, overlay);
    frameMs = std::chrono::duration<double, std::milli>(clock::now() - cpuStart).count();
    // The worst time fades by 0.5% a frame, so a single spike halves in about 138 frames and does
    // not stay for good.
    worstMs = std::max(worstMs * 0.995, frameMs);
    // Taken before Present, because the back buffer's content is undefined after a swap.
    if (!o.screenshot.empty() && !shot && o.screenshotAfter >= 0 && framesRan >= o.screenshotAfter) takeShot();
    window.Present();
    // Vsync paces the swap; where the display does not, the frame waits out its 1/60 s.
    auto next = start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    if (clock::now() < next) std::this_thread::sleep_until(next);
  }
  // Covers a run that ended before screenshotAfter was reached, or one where it is negative.
  if (!o.screenshot.empty() && !shot) takeShot();
  eng::Input::Scripted();  // the scripted source again, as without a window
  return true;
}

}  // namespace render

namespace render {

// Returns how many arguments the option used, 0 if it is not a window option, or -1 if its value
// is missing or bad. With a value, i is left on that value: "--window 1280x720" at i = 3 returns 2
// with i = 4.
int ParseWindowArg(int argc, char** argv, int& i, WindowRunOptions& out) {
  std::string a = argv[i];
  if (a == "--fullscreen") {
    out.window.fullscreen = true;
    return 1;
  }
  if (a == "--fps") {
    out.window.fps = true;
    return 1;
  }
  if ((a == "--window" || a == "--screenshot") && i + 1 >= argc) return -1;
  if (a == "--window") {
    if (!ParseWindowSize(argv[++i], out.window.width, out.window.height)) return -1;
    return 2;
  }
  if (a == "--screenshot") {
    out.screenshot = argv[++i];
    return out.screenshot.empty() ? -1 : 2;
  }
  return 0;
}

}  // namespace render
