/*
 * Carries out parsed script commands against a running engine, one after the other. Run prints
 * each command and hands it to run, which finds widgets by path, feeds the scripted input and
 * steps frames so that the game can react. Menu and Backend first let the backend traffic settle,
 * since what they report depends on it. Clock commands move the shared file clock if that is the
 * current one, and otherwise a ScriptClock owned by the runner. A command that cannot be carried
 * out throws ScriptError with its line, which ends the run.
 */
#include "driver/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/timing/Clock.h"
#include "engine/timing/FileClock.h"
#include "engine/ui/Widgets.h"
#include "game/app/AppPlatform.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/NetworkDataQueue.h"
#include "game/backend/NetworkManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/compose/PurchasesSetup.h"
#include "game/menu/Main.h"
#include "game/menu/MenuDescription.h"
#include "platform/ads/Ads.h"
#include "platform/store/Store.h"

using eng::GameObject;
using Verb = ScriptCommand::Verb;

// The script's clock: UTC and the zone as the script set them, running on with the game's frames
// (the engine's unscaled time) from the moment they were set.
class ScriptClock final : public eng::Clock {
 public:
  // Starts from the system's present time and zone. The offset is computed from utc_, which works
  // because utc_ is declared, and so initialised, before offset_.
  ScriptClock() : utc_(eng::SystemClock().UtcNow()), offset_(eng::SystemClock().UtcOffsetAt(utc_)) { since_ = now(); }
  eng::Ticks UtcNow() const override {
    // The set time plus the engine seconds since then: set at engine time 10.0 and read at 12.5,
    // it has moved on by 2.5 seconds.
    return utc_ + static_cast<eng::Ticks>(std::llround((now() - since_) * eng::ticks::kPerSecond));
  }
  eng::Ticks UtcOffsetAt(eng::Ticks) const override { return offset_; }
  void SetUtc(eng::Ticks t) {
    utc_ = t;
    since_ = now();
  }
  // Uses the offset in force now: local 12:00 at +09:00 is stored as 03:00 UTC. A zone must
  // therefore be set before the local time that is meant in it.
  void SetLocal(eng::Ticks t) { SetUtc(t - offset_); }
  void SetZone(eng::Ticks offset) {
    // A new zone leaves the UTC time running and shifts only the local one: at 03:00 UTC, going
    // from +09:00 to -05:00 turns local 12:00 into 22:00 of the day before.
    SetUtc(UtcNow());
    offset_ = offset;
  }

 private:
  // The engine's time needs a current engine; without one the clock stands at 0.
  static double now() { return eng::Engine::tryCurrent() ? eng::Time::unscaledTime() : 0.0; }
  eng::Ticks utc_;
  eng::Ticks offset_;
  double since_ = 0;
};

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Frames after an input command: the input phase of the next frame delivers it, the one after
// lets what it switched on start.
constexpr int kInputFrames = 2;
// Frames in a row without a backend exchange that count as settled.
constexpr int kSettledFrames = 10;

std::string twoDigits(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string timeText(eng::Ticks t) {
  eng::CivilTime c = eng::DateTime::ToCivil(t);
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
  return b;
}

std::string zoneText(eng::Ticks offset) {
  // The sign is taken off before dividing, so -330 minutes prints as -05:30 and not with a minus
  // in both parts.
  const long long minutes = std::llabs(offset / eng::ticks::kPerMinute);
  return std::string(offset < 0 ? "-" : "+") + twoDigits(static_cast<int>(minutes / 60)) + ":" +
         twoDigits(static_cast<int>(minutes % 60));
}

// Newlines are written as \n so that a text with several lines stays on one line of output. Quotes
// and backslashes are escaped the way the script language reads them.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Empty parts are dropped, so /A//B/ gives A and B. The leading slash is lost here too, which is
// why Matches looks for it in the path itself.
std::vector<std::string> segments(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Walks the tree depth first with chain holding the objects from the root down to g, and compares
// the last names of the chain with the wanted ones. Panel/Ok matches Main/Panel/Ok; anchored, the
// lengths must be equal too, so it would not.
void collect(GameObject& g, std::vector<const GameObject*>& chain, const std::vector<std::string>& want, bool anchored,
             std::vector<GameObject*>& out) {
  chain.push_back(&g);
  if (chain.size() >= want.size() && (!anchored || chain.size() == want.size())) {
    bool ok = true;
    for (size_t k = 0; k < want.size() && ok; ++k) ok = chain[chain.size() - want.size() + k]->name() == want[k];
    if (ok) out.push_back(&g);
  }
  // Children are searched even below a match, since a name can occur again deeper down. The pop
  // afterwards restores the chain for the siblings.
  for (auto& ch : g.children()) collect(*ch, chain, want, anchored, out);
  chain.pop_back();
}

// Describes the components a script can act on or read. Each gets the first type that fits, and
// others are left out of the line.
std::string widgets(const GameObject& g) {
  std::string out;
  for (auto& c : g.components()) {
    std::string w;
    if (auto* b = dynamic_cast<eng::Button*>(c.get())) {
      w = b->interactable() ? "[button]" : "[button, not interactable]";
    } else if (auto* t = dynamic_cast<eng::Toggle*>(c.get())) {
      w = t->isOn() ? "[toggle on]" : "[toggle off]";
    } else if (auto* f = dynamic_cast<eng::InputField*>(c.get())) {
      w = "[field " + quoted(f->text()) + (f->isFocused() ? ", focused" : "") + "]";
    } else if (auto* s = dynamic_cast<eng::Slider*>(c.get())) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "[slider %g]", static_cast<double>(s->value()));
      w = buf;
    } else if (auto* text = dynamic_cast<eng::TextWidget*>(c.get())) {
      w = quoted(text->text());
    } else {
      continue;
    }
    if (!c->enabled()) w += " (off)";
    out += " " + w;
  }
  return out;
}

void tree(GameObject& g, int depth, bool all, std::string& out) {
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + g.name();
  if (!g.activeSelf()) out += " (inactive)";
  out += widgets(g) + "\n";
  // An inactive object still gets its own line, so the reader sees that it exists; its children
  // are printed only with all.
  if (!g.activeSelf() && !all) return;
  for (auto& ch : g.children()) tree(*ch, depth + 1, all, out);
}

// True when a text shown on g or inside it (an active object's enabled label or field) holds
// `text`, whole or as a part.
bool showsText(const GameObject& g, const std::string& text) {
  // Looks only at the object's own flag. Going down from g that is enough, but the parents above g
  // are for the caller to check.
  if (!g.activeSelf()) return false;
  for (auto& c : g.components()) {
    if (!c->enabled()) continue;
    if (auto* t = dynamic_cast<eng::TextWidget*>(c.get()); t && t->text().find(text) != std::string::npos) return true;
    if (auto* f = dynamic_cast<eng::InputField*>(c.get()); f && f->text().find(text) != std::string::npos) return true;
  }
  for (auto& ch : g.children())
    if (showsText(*ch, text)) return true;
  return false;
}

// The component that takes a press at g: the nearest one, from g up, that takes pointer events.
eng::Component* pressTaker(GameObject* g) {
  // A component that is disabled or does not handle clicks is passed over and the search goes on
  // upwards, so a label inside a button leads to the button.
  for (; g; g = g->parent())
    for (auto& c : g->components())
      if (auto* h = dynamic_cast<eng::PointerHandler*>(c.get());
          h && c->isActiveAndEnabled() && h->HandlesPointer(eng::PointerEvent::Click))
        return c.get();
  return nullptr;
}

std::string list(const std::vector<GameObject*>& objects) {
  std::string s;
  size_t shownCount = 0;
  for (GameObject* g : objects) {
    // At most three paths are written out, to keep error messages short; a fourth object shows
    // only as dots.
    if (shownCount == 3) {
      s += ", ...";
      break;
    }
    s += (s.empty() ? "" : ", ") + ScriptRunner::PathOf(g);
    ++shownCount;
  }
  return s;
}

}  // namespace

ScriptRunner::ScriptRunner(eng::Engine& engine, Output out, Step step)
    : engine_(engine), out_(std::move(out)), step_(std::move(step)) {}

ScriptRunner::~ScriptRunner() {
  // clock_ is set only where the runner installs its own clock, so a runner that did not do so
  // leaves the current clock alone.
  if (clock_) eng::SetClock(nullptr);
}

// Finds objects whose path ends in the given one, or equals it if it starts with a slash. Inactive
// objects are included, and callers filter them. The active scene is searched before the kept one,
// which sets the order of the results. An empty path, or one of slashes only, matches nothing.
std::vector<GameObject*> ScriptRunner::Matches(eng::Engine& engine, const std::string& path) {
  std::vector<GameObject*> out;
  const std::vector<std::string> want = segments(path);
  if (want.empty()) return out;
  const bool anchored = !path.empty() && path[0] == '/';
  std::vector<const GameObject*> chain;
  for (eng::Scene* scene : {&engine.activeScene(), &engine.keptScene()})
    for (auto& root : scene->roots()) collect(*root, chain, want, anchored, out);
  return out;
}

std::string ScriptRunner::PathOf(const GameObject* g) {
  std::string out;
  // Names are put in front while going up, so the root comes first. There is no leading slash, and
  // a null object gives an empty string.
  for (; g; g = g->parent()) out = g->name() + (out.empty() ? "" : "/" + out);
  return out;
}

std::string ScriptRunner::Tree(GameObject* g, bool all) {
  std::string out;
  if (g) tree(*g, 0, all, out);
  return out;
}

// Commands advance the game through here, so a step given by the owner replaces the fixed 1/60
// second step everywhere.
void ScriptRunner::frame() {
  if (step_) step_();
  else engine_.Step(kFrame);
  ++frames_;
}

void ScriptRunner::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

// Returns the one shown object the target names. Objects about to be destroyed do not count as
// shown. The three failures are told apart: several shown, some found but none shown, and none
// found.
GameObject* ScriptRunner::shown(const ScriptCommand& c, const std::string& what) {
  std::vector<GameObject*> all = Matches(engine_, c.target);
  std::vector<GameObject*> active;
  for (GameObject* g : all)
    if (g->activeInHierarchy() && !g->destroyPending()) active.push_back(g);
  if (active.size() == 1) return active[0];
  if (active.size() > 1)
    throw ScriptError(c.line, quoted(c.target) + " names " + std::to_string(active.size()) + " shown objects (" +
                                  list(active) + "); give more of its path");
  if (!all.empty())
    throw ScriptError(
        c.line, "cannot " + what + " " + quoted(c.target) + ": not shown (" + list(all) + " or a parent is inactive)");
  throw ScriptError(c.line, "no widget " + quoted(c.target));
}

// Like shown, but accepts an inactive object if it is the only match. A single active match wins
// over inactive ones with the same path.
GameObject* ScriptRunner::any(const ScriptCommand& c) {
  std::vector<GameObject*> all = Matches(engine_, c.target);
  if (all.empty()) throw ScriptError(c.line, "no widget " + quoted(c.target));
  std::vector<GameObject*> active;
  for (GameObject* g : all)
    if (g->activeInHierarchy()) active.push_back(g);
  if (active.size() == 1) return active[0];
  if (active.empty() && all.size() == 1) return all[0];
  const auto& pick = active.empty() ? all : active;
  throw ScriptError(c.line, quoted(c.target) + " names " + std::to_string(pick.size()) + " objects (" + list(pick) +
                                "); give more of its path");
}

// Null unless the current clock is a file clock. It is asked anew each time because clock() can
// replace the current clock.
eng::FileClock* ScriptRunner::sharedClock() { return dynamic_cast<eng::FileClock*>(&eng::CurrentClock()); }

// The file holds the whole shift, so the move is added to the one in force: a shift of 3600 moved
// by 1800 is written as 5400. The zone is written along with it, so a caller that wants to keep it
// must pass the present one.
void ScriptRunner::moveSharedClock(eng::FileClock& shared, double bySeconds, std::optional<eng::Ticks> zone, int line) {
  if (!eng::FileClock::Write(shared.file(), shared.ShiftSeconds() + bySeconds, zone))
    throw ScriptError(line, "cannot write the clock file " + shared.file().string());
  // Makes this process read what was just written, so a clock line printed next shows the new
  // time.
  shared.Reload();
}

void ScriptRunner::sayClock(const eng::Clock& k, int line) {
  const eng::Ticks utc = k.UtcNow();
  const eng::Ticks offset = k.UtcOffsetAt(utc);
  try {
    // UTC can be in range while the local time is not, for example in the last hours of year 9999
    // with a zone ahead of UTC.
    say("  clock: UTC " + timeText(utc) + ", local " + timeText(utc + offset) + " (" + zoneText(offset) + ")");
  } catch (const std::out_of_range&) {
    throw ScriptError(line, "the local time falls outside the years 1 to 9999");
  }
}

// Creates and installs the script's clock on first use. Until a clock command needs it, the game
// keeps the clock it had.
ScriptClock& ScriptRunner::clock() {
  if (!clock_) {
    clock_ = std::make_shared<ScriptClock>();
    eng::SetClock(clock_);
  }
  return *clock_;
}

void ScriptRunner::settle(const ScriptCommand& c) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleWallSeconds);
  int quiet = 0;
  while (quiet < kSettledFrames) {
    frame();
    GameStart* root = GameStart::Instance();
    NetworkManager* net = root ? root->networkManager.get() : nullptr;
    const bool lost = net && net->NetworkLost && net->NetworkLost->activeSelf();
    // Idle means no exchange under way and an empty queue. With the connection-lost panel up, a
    // queue that still holds requests counts as idle too, as waiting for it could last until the
    // limit.
    const bool idle = !net || (!net->IsNetwork && (lost || net->Queue().IsEmpty()));
    // One busy frame starts the count again, so a short gap between two exchanges is not taken for
    // the end.
    quiet = idle ? quiet + 1 : 0;
    // Leaves before the time check, so traffic that settles just at the limit is not reported as a
    // failure.
    if (quiet >= kSettledFrames) break;
    if (std::chrono::steady_clock::now() > until)
      throw ScriptError(c.line, "the backend still had requests after " +
                                    std::to_string(static_cast<int>(kSettleWallSeconds)) + " s");
    // The replies come on the wall clock; headless frames would otherwise race far ahead.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
  for (const ScriptCommand& c : commands) {
    // Checked before a command and not after it: a script whose last command quits the game ends
    // normally, while one with further commands fails and names the line that quit.
    if (engine_.quitRequested())
      throw ScriptError(c.line, "the game has quit (at line " + std::to_string(quitLine_) + ")");
    say("> " + c.source);
    run(c);
    if (engine_.quitRequested() && !quitLine_) {
      quitLine_ = c.line;
      say("  the game quit");
    }
  }
}

void ScriptRunner::run(const ScriptCommand& c) {
  eng::ScriptedInput& in = eng::Input::Scripted();
  switch (c.verb) {
    case Verb::Menu: {
      // The limit is counted in frames, 60 to a game second, so it does not depend on how fast the
      // machine runs them.
      const int most = static_cast<int>(kMenuGameSeconds * 60);
      for (int i = 0; i < most; ++i) {
        Main* m = Main::Instance();
        if (m && m->Started()) break;
        GameStart* root = GameStart::Instance();
        // With the disk space panel up, the start-up has stopped, so this fails at once with what
        // is on screen instead of using up the remaining frames.
        if (root && root->checkDiskSpace && root->checkDiskSpace->activeSelf())
          throw ScriptError(c.line, "the start-up stopped: " + DescribeMenu());
        frame();
      }
      // The loop ends both on success and when the frames run out, and the last frame may be the
      // one that brought the menu up, so it is asked once more.
      Main* m = Main::Instance();
      if (!m || !m->Started())
        throw ScriptError(c.line, "the main menu did not come up within " +
                                      std::to_string(static_cast<int>(kMenuGameSeconds)) + " game seconds");
      settle(c);
      return;
    }
    case Verb::Settle: settle(c); return;
    case Verb::Press: {
      GameObject* g = shown(c, "press");
      eng::Component* taker = pressTaker(g);
      if (!taker) throw ScriptError(c.line, "nothing takes a press at " + PathOf(g));
      // Pressing a disabled control is allowed, so a script can show that nothing happens; the
      // output says so and the tap is still sent.
      if (auto* s = dynamic_cast<eng::Selectable*>(taker); s && !s->IsInteractable())
        say("  " + PathOf(taker->gameObject()) + " is not interactable: the press does nothing");
      in.Tap(g);
      frames(kInputFrames);
      return;
    }
    case Verb::Hold: {
      // Only one object can be held at a time, because held_ and heldPath_ have room for one.
      if (held_) throw ScriptError(c.line, "already holding " + heldPath_ + "; release it first");
      GameObject* g = shown(c, "hold");
      if (!pressTaker(g)) throw ScriptError(c.line, "nothing takes a press at " + PathOf(g));
      in.PointerDown(g);
      held_ = g;
      // Taken now, as later messages about the hold print this text.
      heldPath_ = PathOf(g);
      frames(kInputFrames);
      return;
    }
    case Verb::Release: {
      // Uses Matches and not shown, because the held object may have been hidden since it was
      // pressed. Several matches are fine as long as the held one is among them.
      std::vector<GameObject*> all = Matches(engine_, c.target);
      GameObject* g = held_.get();
      bool named = false;
      for (GameObject* m : all) named = named || m == g;
      if (!g || !named)
        throw ScriptError(c.line,
                          quoted(c.target) + " is not held" + (held_ ? " (holding " + heldPath_ + ")" : std::string()));
      // A touch lifted on the object it went down on is a click too.
      in.PointerUp(g);
      in.Click(g);
      // Cleared before the frames run, so the runner no longer refers to the object while the game
      // reacts to the release.
      held_.reset();
      heldPath_.clear();
      frames(kInputFrames);
      return;
    }
    case Verb::Back:
      in.PressBack();
      frames(kInputFrames);
      return;
    case Verb::Key:
      in.PressKey(c.key);
      frames(kInputFrames);
      return;
    case Verb::HoldKey:
      in.HoldKey(c.key);
      frames(kInputFrames);
      return;
    case Verb::ReleaseKey:
      in.ReleaseKey(c.key);
      frames(kInputFrames);
      return;
    case Verb::Stick:
      in.HoldStick(c.x, c.y);
      frames(kInputFrames);
      return;
    case Verb::ReleaseStick:
      in.ReleaseStick();
      frames(kInputFrames);
      return;
    case Verb::Type: {
      // Text goes to the focused field, so without one the command fails instead of sending text
      // that nothing would take.
      eng::TextInputHandler* h = eng::EventSystem::FocusedText();
      if (!h) throw ScriptError(c.line, "no field has the focus to type into (press one first)");
      if (auto* comp = dynamic_cast<eng::Component*>(h)) say("  into " + PathOf(comp->gameObject()));
      in.TypeText(c.target);
      frames(kInputFrames);
      return;
    }
    case Verb::Wait: {
      const auto started = std::chrono::steady_clock::now();
      // Waiting is counted in frames: 0.5 seconds is 30 frames, however long they take on the wall
      // clock.
      frames(static_cast<int>(std::llround(c.seconds * 60)));
      // The shared clock runs on the wall clock: it is moved on by the game time the wall clock
      // did not cover, so that it too moves by the seconds waited.
      if (eng::FileClock* shared = sharedClock()) {
        // If a wait of 60 seconds took 2 seconds to compute, the shared clock has moved by 2 and
        // is pushed on by the other 58. If the frames took as long as the wait or longer, nothing
        // is added.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (c.seconds > wall) moveSharedClock(*shared, c.seconds - wall, shared->Zone(), c.line);
      }
      return;
    }
    case Verb::ClockUtc:
    case Verb::ClockLocal:
    case Verb::ClockZone:
    case Verb::Advance: {
      // The file clock takes precedence if it is the current one. It can only be shifted, so an
      // absolute time is turned into its distance from now: asking for 10:00 UTC at 09:30 moves it
      // by 1800 seconds. For local times the zone's offset is taken off first.
      if (eng::FileClock* shared = sharedClock()) {
        const eng::Ticks utc = shared->UtcNow();
        const eng::Ticks offset = shared->UtcOffsetAt(utc);
        double by = 0;
        std::optional<eng::Ticks> zone = shared->Zone();
        // For a zone command by stays 0, so only the offset changes; the other commands pass the
        // present zone back unchanged.
        if (c.verb == Verb::ClockUtc) by = eng::DateTime::TotalSeconds(c.ticks - utc);
        else if (c.verb == Verb::ClockLocal) by = eng::DateTime::TotalSeconds(c.ticks - offset - utc);
        else if (c.verb == Verb::ClockZone) zone = c.ticks;
        else by = c.seconds;
        moveSharedClock(*shared, by, zone, c.line);
        sayClock(*shared, c.line);
        return;
      }
      // Without a file clock the runner's own clock is set directly, and only this process sees
      // the change.
      ScriptClock& k = clock();
      if (c.verb == Verb::ClockUtc) k.SetUtc(c.ticks);
      else if (c.verb == Verb::ClockLocal) k.SetLocal(c.ticks);
      else if (c.verb == Verb::ClockZone) k.SetZone(c.ticks);
      else k.SetUtc(k.UtcNow() + static_cast<eng::Ticks>(std::llround(c.seconds * eng::ticks::kPerSecond)));
      sayClock(k, c.line);
      return;
    }
    case Verb::Pause: {
      // As the desktop reports leaving: the focus goes, then the application pauses.
      engine_.ApplicationFocus(false);
      engine_.ApplicationPause(true);
      // Read after the game has been told of the pause, so notifications it schedules in response
      // are in the list.
      if (PlatformServices* services = PlatformServices::Current())
        for (const plat::LocalNotification& n : services->notifications.Scheduled())
          say("  notification " + std::to_string(n.id) + " in " + std::to_string(n.delaySeconds) +
              " s: " + quoted(n.text));
      frames(kInputFrames);
      return;
    }
    case Verb::Resume: {
      // The reverse of the order used for leaving: the pause ends before the focus returns.
      engine_.ApplicationPause(false);
      engine_.ApplicationFocus(true);
      if (PlatformServices* services = PlatformServices::Current())
        say("  notifications scheduled: " + std::to_string(services->notifications.Scheduled().size()));
      frames(kInputFrames);
      return;
    }
    case Verb::Store: {
      plat::LocalStore* store = PurchaseStore();
      if (!store) throw ScriptError(c.line, "no store in this run");
      // "settle" acts on a purchase already waiting, and frames follow so that the game can react.
      // The other words only set the result of the next purchase, so no frame is run.
      if (c.target == "settle") {
        bool settled = store->Settle();
        say(settled ? "  store: the pending purchase is delivered" : "  store: no purchase is pending");
        frames(kInputFrames);
        return;
      }
      // The optional is read without a check because the parser has accepted only names that give
      // an outcome.
      store->QueueOutcome(*plat::ParsePurchaseOutcome(c.target));
      say("  store: the next purchase is " + c.target);
      return;
    }
    case Verb::Ads: {
      plat::LocalAds* ads = PurchaseAds();
      if (!ads) throw ScriptError(c.line, "no ads in this run");
      // As with the store, the name was checked when the script was parsed.
      ads->QueueOutcome(*plat::ParseAdOutcome(c.target));
      say("  ads: the next ad is " + c.target);
      return;
    }
    case Verb::Disk: {
      // The parser has made sure of a whole number, so the cast drops no fraction. The value stays
      // in the settings until something sets it again.
      eng::Settings::instance().set("device.free_disk_mb", std::to_string(static_cast<long long>(c.seconds)));
      say("  free disk space reads " + std::to_string(static_cast<long long>(c.seconds)) + " MB");
      return;
    }
    case Verb::Tree: {
      GameObject* g = nullptr;
      // Without a target the main menu's canvas is printed. This searches inactive objects as
      // well, so the canvas need not be shown.
      if (c.target.empty()) {
        Main* m = Main::Instance();
        std::vector<GameObject*> canvas = Matches(engine_, "Main/Main_UI/Main_UI_Canvas");
        if (!m || canvas.empty()) throw ScriptError(c.line, "no main menu to print (run \"menu\" first)");
        g = canvas[0];
      } else {
        g = any(c);
      }
      std::istringstream lines(Tree(g, c.all));
      std::string line;
      while (std::getline(lines, line)) say("  " + line);
      return;
    }
    case Verb::Stored: {
      GameStart* root = GameStart::Instance();
      LocalDataManager* local = root ? root->localDataManager.get() : nullptr;
      if (!local) throw ScriptError(c.line, "no local store yet (run \"menu\" first)");
      for (const std::string& key : c.keys) {
        // A missing key is reported as (none) and is not an error, so a script can show that
        // something has not been stored.
        std::optional<std::string> v = local->GetData(key);
        say("  " + key + (v ? " = " + *v : std::string(": (none)")));
      }
      return;
    }
    case Verb::Backend: {
      // The backend's copy of each category, as a fresh select of the user data answers it. What
      // the game still sends goes first, so the answer holds it and no other reply is taken.
      settle(c);
      // The callback writes to these locals by reference, so it must be removed before this block
      // is left.
      bool answered = false;
      DefineType::ResponseCode code = DefineType::ResponseCode::Fail;
      std::string reply;
      Protocol_UserDatas::Request(
          [&answered, &code, &reply](DefineType::ResponseCode rCode, const std::string& rDataStr) {
            answered = true;
            code = rCode;
            reply = rDataStr;
          },
          REQ_UserDatas_CallType::Select, std::nullopt);
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kSettleWallSeconds);
      while (!answered) {
        // The game has to keep running while the answer is awaited; the wait is limited on the
        // wall clock, as in settle.
        frame();
        if (std::chrono::steady_clock::now() > until) {
          // The request may still be answered later; its callback must not outlive this frame.
          Protocol_UserDatas::Callback = nullptr;
          throw ScriptError(
              c.line, "the backend did not answer in " + std::to_string(static_cast<int>(kSettleWallSeconds)) + " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      // Removed once the answer is in, before the checks below can throw and take the captured
      // locals away.
      Protocol_UserDatas::Callback = nullptr;
      if (code != DefineType::ResponseCode::Success)
        throw ScriptError(c.line, "the backend answered " + std::string(eng::json::enumName(code)));
      RES_UserDatas res;
      try {
        res = eng::json::read<RES_UserDatas>(reply);
      } catch (const eng::json::Error& e) {
        throw ScriptError(c.line, std::string("the backend's answer does not read: ") + e.what());
      }
      for (const std::string& key : c.keys) {
        const UserDatas_JSON* found = nullptr;
        // The search does not stop at a match, so if a category came twice the last entry would be
        // printed.
        for (const UserDatas_JSON& d : res.jsonDatas)
          if (eng::json::enumName(d.key) == key) found = &d;
        say("  backend " + key + (found ? " = " + found->dataJSON : std::string(": (none)")));
      }
      return;
    }
    case Verb::Until: {
      // Another game or a server decides when it comes: the frames are paced on the wall clock
      // (a windowed run's own pacing counts), and so is the limit.
      const auto start = std::chrono::steady_clock::now();
      const auto end = start + std::chrono::duration<double>(c.seconds);
      auto due = start;
      // Unlike shown, this accepts several matches: one that is active and shows the text is
      // enough. The search is repeated each time because objects come and go between frames.
      auto holds = [&] {
        for (GameObject* g : Matches(engine_, c.target))
          if (g->activeInHierarchy() && !g->destroyPending() && (c.text.empty() || showsText(*g, c.text))) return true;
        return false;
      };
      // Tested before the first frame, so a widget that is already up ends the command without
      // running one.
      while (!holds()) {
        if (std::chrono::steady_clock::now() > end) {
          char limit[32];
          std::snprintf(limit, sizeof limit, "%g", c.seconds);
          throw ScriptError(c.line, quoted(c.target) +
                                        (c.text.empty() ? " was not shown" : " did not show " + quoted(c.text)) +
                                        " within " + limit + " s");
        }
        frame();
        // Late frames are not made up for with a burst.
        due = std::max(due + std::chrono::microseconds(1000000 / 60), std::chrono::steady_clock::now());
        // A frame is due every 16666 microseconds. One that took 10 ms is followed by a sleep of
        // about 6.7 ms, one that took 30 ms by none.
        std::this_thread::sleep_until(due);
      }
      say("  " + quoted(c.target) + (c.text.empty() ? " shown" : " shows " + quoted(c.text)));
      return;
    }
    case Verb::Show: {
      std::istringstream lines(DescribeMenu());
      std::string line;
      while (std::getline(lines, line)) say("  " + line);
      return;
    }
  }
}
