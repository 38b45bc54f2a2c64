/*
 * Runs coroutines from two engine hooks, one in the Routines phase and one in EndOfFrame. Start
 * takes over the coroutine frame and resumes it at once; inside that resume an awaiter records in
 * the RoutineState what to wait for, and a later Sweep resumes the routine when that is due. End
 * frees the frame and queues the routines waiting on it in ready_, which DrainReady empties. list_
 * holds the lasting strong references, while handles, waiters and children are weak. Nothing here
 * locks, so calls must not overlap across threads.
 */
#include "engine/timing/Routine.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/timing/EngineLink.h"

namespace eng {

namespace detail {

struct RoutineState {
  Routine::Handle h;
  // Once the routine has started, this is dereferenced only after ownerHandle reads alive, since
  // the component may be gone.
  Component* owner = nullptr;
  std::shared_ptr<ObjectHandle> ownerHandle;
  std::string name;

  WaitKind wait = WaitKind::None;
  TimeKind clock = TimeKind::Scaled;
  // An absolute time on `clock`, not a duration; dueFrame is likewise an absolute frame number.
  double due = 0;
  long long armFrame = 0;
  long long dueFrame = 0;
  std::function<bool()> until;

  std::vector<std::weak_ptr<RoutineState>> waiters;  // resumed when this one ends
  std::weak_ptr<RoutineState> child;                 // a part started with co_await Child()
  std::weak_ptr<RoutineState> self;
  bool running = false;
  bool ended = false;
  bool stopRequested = false;

  ~RoutineState() {
    if (h) h.destroy();
  }
};

}  // namespace detail

namespace {

using detail::RoutineState;
using detail::WaitKind;
// Absorbs rounding: a wait of 0.2 armed at 0.1 is due at 0.30000000000000004, and a clock reading
// 0.3 must still end it.
constexpr double kEpsilon = 1e-9;

class RoutineRunner {
 public:
  static RoutineRunner& instance() {
    static RoutineRunner r;
    return r;
  }

  Engine& Attach() {
    return link_.Ensure(
        [this](Engine& e, const std::shared_ptr<detail::EngineLink::Token>& token) {
          e.AddHook(Phase::Routines, [this, token] { Sweep(false); });
          e.AddHook(
              Phase::EndOfFrame, [this, token] { Sweep(true); }, -1000);
        },
        [this] { Drop(); });
  }

  std::shared_ptr<RoutineState> Start(Component* owner, Routine routine, std::string name) {
    Attach();
    if (!routine.Valid()) return nullptr;
    if (owner && !OwnerActive(owner, owner->handle().get())) return nullptr;
    auto s = std::make_shared<RoutineState>();
    s->h = routine.Release();
    // Must be set before the first Resume, because awaiters reach the state through the promise.
    s->h.promise().state = s.get();
    s->self = s;
    s->owner = owner;
    if (owner) s->ownerHandle = owner->handle();
    s->name = std::move(name);
    list_.push_back(s);
    Resume(*s);
    return s;
  }

  void Register(Component* owner, const std::string& name, std::function<Routine()> make) {
    Attach();
    for (auto& n : named_) {
      // The alive test matters because a new component can get the address of a destroyed one.
      if (n.owner == owner && n.handle->alive && n.name == name) {
        n.make = std::move(make);
        return;
      }
    }
    named_.push_back({owner, owner->handle(), name, std::move(make)});
  }

  std::function<Routine()> Lookup(Component* owner, const std::string& name) {
    for (auto& n : named_)
      if (n.owner == owner && n.handle->alive && n.name == name) return n.make;
    return {};
  }

  void Stop(RoutineState& s) {
    if (s.ended) return;
    // A coroutine's frame must not be destroyed while it executes, so Resume ends the routine
    // after resume() returns.
    if (s.running) {
      s.stopRequested = true;  // ends once it reaches its next wait
      return;
    }
    End(s);
  }

  template <class Pred>
  void StopWhere(Pred pred) {
    // Stopping frees frames whose locals may start routines and grow list_, so the loop walks a
    // copy. `ended` is tested per entry because stopping a parent also stops its child.
    auto snapshot = list_;
    for (auto& s : snapshot)
      if (!s->ended && pred(*s)) Stop(*s);
  }

  static bool OwnedBy(const RoutineState& s, const Component* owner) { return Owns(s, owner); }

  int Count(const Component* owner) const {
    int n = 0;
    for (auto& s : list_)
      if (!s->ended && (!owner || Owns(*s, owner))) ++n;
    return n;
  }

  void WaitFor(RoutineState& s, WaitKind kind, double seconds, TimeKind clock, int frames) {
    const TimeState& t = Engine::current().time();
    s.wait = kind;
    s.clock = clock;
    s.armFrame = t.frameCount;
    // Negative waits count as 0 and frame counts below 1 as 1. At time 10 and frame 100, a wait of
    // 0.5 seconds is due at 10.5 and one of 3 frames at 103.
    s.due = (clock == TimeKind::Scaled ? t.time : t.unscaledTime) + std::max(0.0, seconds);
    s.dueFrame = t.frameCount + std::max(1, frames);
  }

  void WaitUntil(RoutineState& s, std::function<bool()> pred) {
    s.wait = WaitKind::Until;
    s.armFrame = Engine::current().time().frameCount;
    s.until = std::move(pred);
  }

  bool WaitForRoutine(RoutineState& s, const std::shared_ptr<RoutineState>& other) {
    if (!other || other->ended) return false;
    s.wait = WaitKind::Routine;
    other->waiters.push_back(s.self);
    return true;
  }

  bool StartChild(RoutineState& parent, Routine child) {
    // The child runs to its first wait here. Returning false lets the parent continue without
    // suspending, as when the child has finished already or could not start.
    auto c = Start(parent.owner, std::move(child), parent.name);
    if (!c || c->ended) return false;
    parent.child = c;
    return WaitForRoutine(parent, c);
  }

 private:
  struct Named {
    Component* owner;
    std::shared_ptr<ObjectHandle> handle;
    std::string name;
    std::function<Routine()> make;
  };

  static bool OwnerActive(const Component* owner, const ObjectHandle* handle) {
    // The handle is tested first, as owner may point to a destroyed component.
    if (!handle || !handle->alive) return false;
    GameObject* g = owner->gameObject();
    return g && !g->destroyPending() && g->activeInHierarchy();
  }
  static bool Owns(const RoutineState& s, const Component* owner) {
    return s.owner == owner && s.ownerHandle && s.ownerHandle->alive;
  }
  // A routine started without an owner has no handle and is never gone.
  static bool OwnerGone(const RoutineState& s) { return s.ownerHandle && !OwnerActive(s.owner, s.ownerHandle.get()); }

  void Resume(RoutineState& s) {
    if (s.ended || !s.h) return;
    // Cleared before resuming, since the next awaiter fills these in during resume().
    s.wait = WaitKind::None;
    s.until = nullptr;
    s.running = true;
    s.h.resume();
    s.running = false;
    if (s.h.done() || s.stopRequested) End(s);
  }

  void End(RoutineState& s) {
    if (s.ended) return;
    // Set first, so that a Stop or End reached again through the child or a local's destructor
    // returns at once.
    s.ended = true;
    if (s.h && s.h.done() && s.h.promise().error) {
      try {
        std::rethrow_exception(s.h.promise().error);
      } catch (const std::exception& ex) {
        LogError("routine", "'" + s.name + "' failed: " + ex.what());
      } catch (...) {
        LogError("routine", "'" + s.name + "' failed");
      }
    }
    // A part started with co_await ends with its parent.
    if (auto c = s.child.lock()) Stop(*c);
    // Queued rather than resumed here, so no other coroutine runs in the middle of this cleanup.
    for (auto& w : s.waiters) ready_.push_back(w);
    s.waiters.clear();
    // Free the frame now; its locals may stop or start other routines as they go.
    if (auto h = std::exchange(s.h, {})) h.destroy();
  }

  void DrainReady() {
    // Resuming a waiter can end it and queue its own waiters, so a chain of finished routines
    // unwinds in one call.
    while (!ready_.empty()) {
      auto w = ready_.front().lock();
      ready_.pop_front();
      // The waiter may have been stopped or have moved on since it was queued.
      if (!w || w->ended || w->running || w->wait != WaitKind::Routine) continue;
      if (OwnerGone(*w)) {
        End(*w);
        continue;
      }
      Resume(*w);
    }
  }

  void Sweep(bool endOfFrame) {
    const TimeState& t = Engine::current().time();
    DrainReady();
    // Routines started during the sweep join list_ but not this copy.
    auto snapshot = list_;
    for (auto& sp : snapshot) {
      RoutineState& s = *sp;
      if (s.ended || s.running) continue;
      if (OwnerGone(s)) {
        End(s);
        continue;
      }
      bool due = false;
      // There is no armFrame test here, so an end-of-frame wait can finish in the frame it began.
      if (endOfFrame) {
        due = s.wait == WaitKind::EndOfFrame;
      } else if (t.frameCount > s.armFrame) {
        double now = s.clock == TimeKind::Scaled ? t.time : t.unscaledTime;
        switch (s.wait) {
          case WaitKind::Seconds: due = now + kEpsilon >= s.due; break;
          case WaitKind::Frames: due = t.frameCount >= s.dueFrame; break;
          // The predicate runs outside the coroutine, so its exception does not reach the promise;
          // it is logged here and the routine is ended.
          case WaitKind::Until: try { due = !s.until || s.until();
            } catch (const std::exception& ex) {
              LogError("routine", "'" + s.name + "' wait failed: " + ex.what());
              End(s);
              continue;
            }
            break;
          default: break;
        }
      }
      if (due) Resume(s);
      DrainReady();
    }
    // Erasing is left until here so that End never frees a state its caller still uses. Handles to
    // the erased routines then expire.
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](auto& s) { return s->ended; }), list_.end());
    named_.erase(std::remove_if(named_.begin(), named_.end(), [](auto& n) { return !n.handle->alive; }), named_.end());
  }

  // The engine these routines ran in is gone: free every frame without resuming anything.
  void Drop() {
    std::vector<std::shared_ptr<RoutineState>> old;
    old.swap(list_);
    ready_.clear();
    named_.clear();
    for (auto& s : old) {
      // With `ended` set, a Stop from a local's destructor finds nothing to do.
      s->ended = true;
      s->waiters.clear();
      if (auto h = std::exchange(s->h, {})) h.destroy();
    }
  }

  detail::EngineLink link_;
  std::vector<std::shared_ptr<RoutineState>> list_;  // in start order
  std::deque<std::weak_ptr<RoutineState>> ready_;    // waiting on a routine that has ended
  std::vector<Named> named_;
};

}  // namespace

namespace detail {
void WaitFor(RoutineState* s, WaitKind kind, double seconds, TimeKind clock, int frames) {
  RoutineRunner::instance().WaitFor(*s, kind, seconds, clock, frames);
}
void WaitUntil(RoutineState* s, std::function<bool()> pred) {
  RoutineRunner::instance().WaitUntil(*s, std::move(pred));
}
bool WaitForRoutine(RoutineState* s, const std::weak_ptr<RoutineState>& other) {
  return RoutineRunner::instance().WaitForRoutine(*s, other.lock());
}
bool StartChild(RoutineState* parent, Routine child) {
  return RoutineRunner::instance().StartChild(*parent, std::move(child));
}
}  // namespace detail

bool RoutineHandle::Running() const {
  auto s = s_.lock();
  // The state outlives its routine until a sweep erases it, so `ended` is tested as well.
  return s && !s->ended;
}

void RoutineHandle::Stop() const {
  if (auto s = s_.lock()) RoutineRunner::instance().Stop(*s);
}

RoutineHandle StartRoutine(Component* owner, Routine routine, std::string name) {
  return RoutineHandle(RoutineRunner::instance().Start(owner, std::move(routine), std::move(name)));
}

RoutineHandle StartRoutine(Component* owner, const std::string& name) {
  if (!owner) return {};
  // Lookup returns a copy, so the factory may register routines itself without disturbing the
  // function being run.
  auto make = RoutineRunner::instance().Lookup(owner, name);
  if (!make) return {};
  return StartRoutine(owner, make(), name);
}

RoutineHandle StartRoutine(Component* owner, const char* name) { return StartRoutine(owner, std::string(name)); }

void RegisterRoutine(Component* owner, const std::string& name, std::function<Routine()> make) {
  if (owner && make) RoutineRunner::instance().Register(owner, name, std::move(make));
}

void StopRoutine(Component* owner, const std::string& name) {
  if (!owner) return;
  RoutineRunner::instance().StopWhere(
      [&](const RoutineState& s) { return RoutineRunner::OwnedBy(s, owner) && s.name == name; });
}

void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }

void StopAllRoutines(Component* owner) {
  if (!owner) return;
  RoutineRunner::instance().StopWhere([&](const RoutineState& s) { return RoutineRunner::OwnedBy(s, owner); });
}

int RunningRoutineCount(const Component* owner) { return RoutineRunner::instance().Count(owner); }

}  // namespace eng
