/*
 * Fires callbacks from one Timers-phase hook that sweeps the armed entries. The factories build a
 * TimerEntry holding relative times; Arm turns these into absolute ones, stores the entry and
 * returns a Subscription sharing it. Sweep tests what is due and calls Fire, which runs the
 * callback and frees it once the entry is disposed. Disposing only marks an entry and leaves its
 * removal to Sweep, so the list does not shrink while it is being walked.
 */
#include "engine/timing/Timer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/timing/EngineLink.h"

namespace eng {

namespace {

constexpr double kEpsilon = 1e-9;

struct TimerEntry final : Disposable {
  enum class Kind { Seconds, Frames, Interval, EveryFrame };
  Kind kind = Kind::Seconds;
  TimeKind clock = TimeKind::Scaled;
  std::function<void(long long)> fn;
  // A delay until Arm adds the current time, absolute from then on. dueFrame works the same way.
  double due = 0;
  double period = 0;
  long long dueFrame = 0;
  long long armFrame = 0;
  long long count = 0;
  std::shared_ptr<ObjectHandle> owner;
  bool disposed = false;
  // Set while fn is on the stack, where freeing it would destroy the closure being executed.
  bool firing = false;

  void Dispose() override {
    if (disposed) return;
    disposed = true;
    // Free what the callback holds now, unless it is running (it is freed after it returns).
    if (!firing) std::function<void(long long)>().swap(fn);
  }
  bool Alive() const override { return !disposed; }
};

class TimerService {
 public:
  static TimerService& instance() {
    static TimerService s;
    return s;
  }

  Subscription Arm(std::shared_ptr<TimerEntry> e, const Object* owner) {
    Engine& eng = link_.Ensure(
        [this](Engine& en, const std::shared_ptr<detail::EngineLink::Token>& token) {
          en.AddHook(Phase::Timers, [this, token] { Sweep(); });
        },
        [this] { Drop(); });
    const TimeState& t = eng.time();
    e->armFrame = t.frameCount;
    // Once(2.0) armed at game time 10 becomes due at 12.
    e->due += e->clock == TimeKind::Scaled ? t.time : t.unscaledTime;
    e->dueFrame += t.frameCount;
    // Holding the owner's handle lets Sweep see that the owner is gone without touching it.
    if (owner) e->owner = owner->handle();
    (sweeping_ ? armedDuringSweep_ : entries_).push_back(e);
    return Subscription(std::move(e));
  }

  int ActiveCount() const {
    int n = 0;
    // Disposed entries stay listed until a sweep erases them, so they are skipped here.
    for (auto& e : entries_) n += e->disposed ? 0 : 1;
    for (auto& e : armedDuringSweep_) n += e->disposed ? 0 : 1;
    return n;
  }

 private:
  void Sweep() {
    const TimeState& t = Engine::current().time();
    sweeping_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
      // This copy of the pointer keeps the entry alive while its callback runs.
      std::shared_ptr<TimerEntry> e = entries_[i];
      if (e->disposed) continue;
      if (e->owner && !e->owner->alive) {
        e->Dispose();
        continue;
      }
      if (t.frameCount <= e->armFrame) continue;
      double now = e->clock == TimeKind::Scaled ? t.time : t.unscaledTime;
      switch (e->kind) {
        case TimerEntry::Kind::Seconds:
          if (now + kEpsilon >= e->due) Fire(*e, true);
          break;
        case TimerEntry::Kind::Frames:
          if (t.frameCount >= e->dueFrame) Fire(*e, true);
          break;
        case TimerEntry::Kind::Interval:
          if (now + kEpsilon >= e->due) {
            // Adding the period to the old due time keeps ticks on a fixed grid. With a period of
            // 0.5 and a tick due at 10.5, a frame at 10.6 moves due to 11.0. If the next frame
            // comes at 11.7, the step to 11.5 has passed too, so due becomes 12.2 and the grid
            // restarts there.
            e->due += e->period;
            if (e->due <= now + kEpsilon) e->due = now + e->period;  // fell behind: drop the missed ticks
            Fire(*e, false);
          }
          break;
        case TimerEntry::Kind::EveryFrame: Fire(*e, false); break;
      }
    }
    sweeping_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->disposed; }),
                   entries_.end());
    // Entries armed by callbacks join at the end, which keeps the arming order.
    entries_.insert(entries_.end(), armedDuringSweep_.begin(), armedDuringSweep_.end());
    armedDuringSweep_.clear();
  }

  static void Fire(TimerEntry& e, bool last) {
    if (last) e.disposed = true;  // finished: Active() reads false inside its own callback
    e.firing = true;
    long long n = e.count++;
    try {
      if (e.fn) e.fn(n);
    } catch (const std::exception& ex) {
      LogError("timer", std::string("a callback failed: ") + ex.what());
      e.disposed = true;
    } catch (...) {
      LogError("timer", "a callback failed");
      e.disposed = true;
    }
    e.firing = false;
    // Dispose does not free a callback that is firing, and on a last firing it finds `disposed`
    // already set, so the callback is freed here.
    if (e.disposed) std::function<void(long long)>().swap(e.fn);
  }

  // The engine these timers belonged to is gone.
  void Drop() {
    std::vector<std::shared_ptr<TimerEntry>> old;
    // Both lists are emptied before anything is disposed, since freeing callbacks can run
    // destructors that reach this service again.
    old.swap(entries_);
    old.insert(old.end(), armedDuringSweep_.begin(), armedDuringSweep_.end());
    armedDuringSweep_.clear();
    sweeping_ = false;
    for (auto& e : old) e->Dispose();
  }

  detail::EngineLink link_;
  std::vector<std::shared_ptr<TimerEntry>> entries_;
  std::vector<std::shared_ptr<TimerEntry>> armedDuringSweep_;
  bool sweeping_ = false;
};

std::shared_ptr<TimerEntry> make(TimerEntry::Kind kind, std::function<void(long long)> fn) {
  auto e = std::make_shared<TimerEntry>();
  e->kind = kind;
  e->fn = std::move(fn);
  return e;
}

std::function<void(long long)> ignoreCount(std::function<void()> fn) {
  // Wrapping an empty function would make a non-empty one that throws when called; staying empty
  // lets Fire skip it.
  if (!fn) return {};
  return [f = std::move(fn)](long long) { f(); };
}

}  // namespace

namespace Timer {

Subscription Once(double seconds, std::function<void()> fn, TimeKind kind, const Object* owner) {
  auto e = make(TimerEntry::Kind::Seconds, ignoreCount(std::move(fn)));
  e->clock = kind;
  // With 0.0 as the first argument, std::max also turns NaN into 0.
  e->due = std::max(0.0, seconds);
  return TimerService::instance().Arm(std::move(e), owner);
}

Subscription OnceFrames(int frames, std::function<void()> fn, const Object* owner) {
  auto e = make(TimerEntry::Kind::Frames, ignoreCount(std::move(fn)));
  e->dueFrame = std::max(1, frames);
  return TimerService::instance().Arm(std::move(e), owner);
}

Subscription NextFrame(std::function<void()> fn, const Object* owner) { return OnceFrames(1, std::move(fn), owner); }

Subscription Interval(double period, std::function<void(long long)> fn, TimeKind kind, const Object* owner) {
  auto e = make(TimerEntry::Kind::Interval, std::move(fn));
  e->clock = kind;
  // A period of 0 fires once per frame, as due is reached again by the next sweep.
  e->period = std::max(0.0, period);
  e->due = e->period;
  return TimerService::instance().Arm(std::move(e), owner);
}

Subscription Interval(double period, std::function<void()> fn, TimeKind kind, const Object* owner) {
  return Interval(period, ignoreCount(std::move(fn)), kind, owner);
}

Subscription EveryFrame(std::function<void(long long)> fn, const Object* owner) {
  return TimerService::instance().Arm(make(TimerEntry::Kind::EveryFrame, std::move(fn)), owner);
}

Subscription EveryFrame(std::function<void()> fn, const Object* owner) {
  return EveryFrame(ignoreCount(std::move(fn)), owner);
}

int ActiveCount() { return TimerService::instance().ActiveCount(); }

}  // namespace Timer
}  // namespace eng
