#pragma once
// Reactive timers, fired on the main thread in the engine's Timers phase.
//
//   Subscription s = Timer::Once(2.0, [this] { ... });        // 2 s of game time
//   Subscription s = Timer::Interval(0.5, [this](long long i) { ... });  // ticks 0, 1, ... from 0.5 s
//   Subscription s = Timer::OnceFrames(2, [this] { ... });
//   Subscription s = Timer::NextFrame([this] { ... });
//   Subscription s = Timer::EveryFrame([this](long long i) { ... });
//
// A timer never fires in the frame it was armed in. Second-based timers count scaled game time
// unless TimeKind::Unscaled is given; frame-based timers count frames whatever the time scale.
// An interval fires at most once per frame; ticks it falls behind by are dropped. Timers fire in
// arming order; a timer armed by another timer's callback is first considered the next frame.
// A callback that throws is logged and its timer stops.
//
// The returned Subscription owns the timer (see Subscription.h). Bind a timer to an owner to
// have it stop on its own once the owner is destroyed; that makes Detach()ed timers safe.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/timing/TimeKind.h"

namespace eng::Timer {

[[nodiscard]] Subscription Once(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled,
                                const Object* owner = nullptr);
[[nodiscard]] Subscription OnceFrames(int frames, std::function<void()> fn, const Object* owner = nullptr);
[[nodiscard]] Subscription NextFrame(std::function<void()> fn, const Object* owner = nullptr);
// The callback receives the tick number, from 0.
[[nodiscard]] Subscription Interval(double period, std::function<void(long long)> fn, TimeKind kind = TimeKind::Scaled,
                                    const Object* owner = nullptr);
[[nodiscard]] Subscription Interval(double period, std::function<void()> fn, TimeKind kind = TimeKind::Scaled,
                                    const Object* owner = nullptr);
// From the next frame on, once per frame; the callback receives the call number, from 0.
[[nodiscard]] Subscription EveryFrame(std::function<void(long long)> fn, const Object* owner = nullptr);
[[nodiscard]] Subscription EveryFrame(std::function<void()> fn, const Object* owner = nullptr);

// Timers armed and not yet finished or disposed (for tests and diagnostics).
int ActiveCount();

}  // namespace eng::Timer
