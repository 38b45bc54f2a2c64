#pragma once
// Routines: functions that wait for time, frames or other routines, written as C++ coroutines.
//
//   Routine Component::Blink() {
//     for (;;) {
//       co_await WaitSeconds{0.5};
//       ...
//     }
//   }
//   StartRoutine(this, Blink(), "Blink");      // runs at once up to its first wait
//   StopRoutine(this, "Blink");                // stops every instance of that name
//
// A routine belongs to an owner component: it stops when the owner is destroyed or its object
// is no longer active in the hierarchy (checked whenever routines are resumed), and it cannot be
// started on an owner that is not active. Routines resume in the engine's Routines phase, except
// those waiting for WaitEndOfFrame, which resume in the EndOfFrame phase. A wait never ends in
// the frame it began in (WaitSeconds{0} waits one frame), except a wait for a routine that has
// already ended, and WaitEndOfFrame, which ends in the same frame.
//
// Awaiting another routine: `co_await StartRoutine(...)` (or a stored RoutineHandle) resumes
// when that routine ends, whether it completed or was stopped. `co_await Child()` runs Child as
// part of this routine on the same owner; stopping this routine stops it too.
//
// A routine that throws is logged and ends.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/timing/TimeKind.h"

namespace eng {

class Component;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;
  struct promise_type {
    detail::RoutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Refers to a started routine; does not keep it running or stop it when dropped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
  // Started and not yet ended.
  bool Running() const;
  // Ended (completed or stopped); an empty handle reads as done.
  bool Done() const { return !Running(); }
  void Stop() const;
  const std::weak_ptr<detail::RoutineState>& state() const { return s_; }

  struct Awaiter;
  Awaiter operator co_await() const;

 private:
  std::weak_ptr<detail::RoutineState> s_;
};

namespace detail {
enum class WaitKind { None, Seconds, Frames, EndOfFrame, Until, Routine };
// Records what the suspended routine waits for.
void WaitFor(RoutineState* s, WaitKind kind, double seconds, TimeKind clock, int frames);
void WaitUntil(RoutineState* s, std::function<bool()> pred);
// Makes `s` resume when `other` ends; false when it has ended already.
bool WaitForRoutine(RoutineState* s, const std::weak_ptr<RoutineState>& other);
// Starts `child` as part of `parent`; false when it ended before its first wait.
bool StartChild(RoutineState* parent, Routine child);
}  // namespace detail

// ---- what a routine can wait for ----

struct WaitSeconds {
  double seconds = 0;
  TimeKind clock = TimeKind::Scaled;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::WaitFor(h.promise().state, detail::WaitKind::Seconds, seconds, clock, 0);
  }
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int frames = 1;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::WaitFor(h.promise().state, detail::WaitKind::Frames, 0, TimeKind::Scaled, frames);
  }
  void await_resume() const noexcept {}
};

// One frame.
struct WaitNextFrame : WaitFrames {
  WaitNextFrame() : WaitFrames{1} {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::WaitFor(h.promise().state, detail::WaitKind::EndOfFrame, 0, TimeKind::Scaled, 0);
  }
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on, in the Routines phase.
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { detail::WaitUntil(h.promise().state, std::move(pred)); }
  void await_resume() const noexcept {}
};

struct RoutineHandle::Awaiter {
  std::weak_ptr<detail::RoutineState> other;
  bool await_ready() const noexcept { return RoutineHandle(other).Done(); }
  bool await_suspend(Routine::Handle h) const { return detail::WaitForRoutine(h.promise().state, other); }
  void await_resume() const noexcept {}
};
inline RoutineHandle::Awaiter RoutineHandle::operator co_await() const { return Awaiter{s_}; }

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Routine::Handle h) { return detail::StartChild(h.promise().state, std::move(child)); }
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// ---- starting and stopping ----

// Runs the routine at once up to its first wait. Without an owner it runs until it ends or is
// stopped through its handle. On an owner that is not active it does not run (empty handle).
RoutineHandle StartRoutine(Component* owner, Routine routine, std::string name = {});
// Starts the routine registered under this name on the owner; an unknown name does nothing.
RoutineHandle StartRoutine(Component* owner, const std::string& name);
RoutineHandle StartRoutine(Component* owner, const char* name);
// Makes a routine startable by name on this owner (replaces an earlier one of that name).
void RegisterRoutine(Component* owner, const std::string& name, std::function<Routine()> make);
// Stops every running routine of this name on the owner.
void StopRoutine(Component* owner, const std::string& name);
void StopRoutine(const RoutineHandle& handle);
void StopAllRoutines(Component* owner);
// Routines started and not ended, of one owner or of all (owner null).
int RunningRoutineCount(const Component* owner = nullptr);

}  // namespace eng
