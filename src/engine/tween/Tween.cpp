/*
 * Each tween is one shared Core record. The factories near the end give it up to two closures, one
 * reading the start value and one writing the value for an eased fraction, and add it to the
 * current engine's manager. The manager steps its records from an end-of-frame hook: a step uses
 * up the delay, then counts time within the loops and hands the eased progress to the writing
 * closure. A Tweener points at the same record, so its calls also work from inside a callback.
 * Killing through a handle only marks the record; the next pass drops it from the list.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

// ---- easing -------------------------------------------------------------------------------------

namespace {
// Four parabolas joined where they reach 1: at t = 1/d, 2/d, 2.5/d and finally t = 1. Between them
// the value dips to 0.75, 0.9375 and 0.984375. Each branch shifts t so that its dip lies at 0; at
// t = 2/d the second gives n * (0.5/d)^2 + 0.75 = 0.25 + 0.75 = 1. The constants belong together:
// changing one alone opens a jump between the arcs.
float bounceOut(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
constexpr float kPi = 3.14159265f;
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The two halves meet at 0.5; for t = 0.75 the second gives -1 + 2.5 * 0.75 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::OutBounce: return bounceOut(t);
  }
  // Reached only for a value outside the enum, which then runs linearly.
  return t;
}

// ---- the tween itself ---------------------------------------------------------------------------

namespace tween_detail {

struct Core {
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;
  bool autoKill = true;

  bool started = false, killed = false, complete = false, paused = false;
  float delayElapsed = 0, elapsed = 0;
  int completedLoops = 0;

  std::shared_ptr<ObjectHandle> target;
  const Object* targetPtr = nullptr;

  // These run in the middle of a step and may kill or complete this very tween through a handle,
  // which is why advance looks at the flags again after calling them.
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::function<void()> startup;                     // takes the start values
  std::function<void(float eased, int loop)> apply;  // sets the value for an eased fraction of a loop

  // The shared handle stays readable after the object is gone. A tween without a target never
  // counts as gone.
  bool targetGone() const { return target && !target->alive; }

  // Odd Yoyo loops run the curve itself backward: a quarter of the way in, the ease is taken at
  // 0.75. Only Incremental passes the loop index on, and the writing closures add it to the
  // fraction: from 0 to 10, halfway through loop 2 with a linear ease, gives 10 * (0.5 + 2) = 25.
  void applyAt(float time, int loopIndex) {
    if (!apply) return;
    // A zero duration counts as finished, which also avoids dividing by zero.
    float p = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    float e = EaseValue(ease, backward ? 1 - p : p);
    apply(e, loopType == LoopType::Incremental ? loopIndex : 0);
  }

  // Runs once, either when the delay is over or when the tween is made to jump to its end. The
  // start value is read before onStart, so changes that callback makes to the animated value do
  // not alter where the tween starts from.
  void begin() {
    if (started) return;
    started = true;
    if (startup) startup();
    if (onStart) onStart();
  }

  void kill() {
    if (killed) return;
    // Set before the callback, so a Kill from inside onKill returns at once and the callback
    // cannot run twice.
    killed = true;
    auto fn = std::move(onKill);
    if (fn) fn();
  }

  void finish() {
    complete = true;
    if (onComplete) {
      // Called through a copy, so that replacing onComplete from inside the callback does not
      // destroy the function being run.
      auto fn = onComplete;
      fn();
    }
    // Without auto-kill the record stays in the manager's list, complete but idle, until it is
    // killed or its target goes away.
    if (autoKill) kill();
  }

  void jumpToEnd() {
    if (killed || complete) return;
    if (targetGone()) {
      killed = true;
      return;
    }
    // A tween still in its delay has no start value yet; the closures need one before the end can
    // be applied.
    begin();
    // An endless tween ends at the end of its current loop. With a Yoyo of 2 loops the last index
    // is 1, a backward loop, so the jump lands on the start value. onStepComplete is not called
    // for the loops skipped.
    int last = loops > 0 ? loops - 1 : completedLoops;
    applyAt(duration, last);
    completedLoops = last + 1;
    if (onUpdate) onUpdate();
    finish();
  }

  void advance(float dt) {
    if (killed || complete || paused) return;
    if (targetGone()) {
      killed = true;  // the object went away: end without callbacks
      return;
    }
    if (delayElapsed < delay) {
      delayElapsed += dt;
      if (delayElapsed < delay) return;
      // Only the time beyond the delay counts as play: with a delay of 0.2, 0.15 already waited
      // and a step of 0.1, the tween starts 0.05 in.
      dt = delayElapsed - delay;
    }
    begin();
    if (killed) return;
    elapsed += dt;
    // One step may cover several loops: with a duration of 0.5 and 0.7 elapsed, the loop's end is
    // applied and counted, then the next loop is shown at 0.2. The bound limits the work of one
    // step; time left over stays in elapsed for the next.
    for (int guard = 0; guard < 10000; ++guard) {
      if (elapsed < duration) {
        applyAt(elapsed, completedLoops);
        if (onUpdate) onUpdate();
        return;
      }
      applyAt(duration, completedLoops);
      ++completedLoops;
      // A negative count never ends. Comparing with >= also ends a tween whose loop count was
      // lowered below the loops already done.
      bool last = loops >= 0 && completedLoops >= loops;
      if (last) {
        if (onUpdate) onUpdate();
        if (killed) return;
        if (onStepComplete) onStepComplete();
        if (killed) return;
        finish();
        return;
      }
      if (onStepComplete) onStepComplete();
      // With auto-kill off, completing from the callback sets only the complete flag, so both are
      // tested.
      if (killed || complete) return;
      // Subtracting a zero duration would make no headway, and the loop would spin up to its
      // bound.
      if (duration <= 0) {
        elapsed = 0;
        return;  // an empty loop: one per update
      }
      elapsed -= duration;
    }
  }
};

}  // namespace tween_detail

using tween_detail::Core;

Tweener& Tweener::SetDelay(float s) {
  if (core_) core_->delay = std::max(0.0f, s);
  return *this;
}
// A count of 0 is taken as 1, so a tween plays at least one loop.
Tweener& Tweener::SetLoops(int loops, LoopType type) {
  if (core_) {
    core_->loops = loops == 0 ? 1 : loops;
    core_->loopType = type;
  }
  return *this;
}
Tweener& Tweener::SetEase(Ease e) {
  if (core_) core_->ease = e;
  return *this;
}
Tweener& Tweener::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->ignoreTimeScale = ignoreTimeScale;
  return *this;
}
Tweener& Tweener::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}
// Keeps the pointer for matching in Kill and the handle for noticing destruction. A null target
// removes both.
Tweener& Tweener::SetTarget(const Object* target) {
  if (core_) {
    core_->targetPtr = target;
    core_->target = target ? target->handle() : nullptr;
  }
  return *this;
}
Tweener& Tweener::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tweener& Tweener::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tweener& Tweener::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tweener& Tweener::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

// With auto-kill on, the jump has already killed the tween and the second kill does nothing; with
// it off, that call is what ends it. Either way onKill runs once.
void Tweener::Kill(bool complete) {
  if (!core_ || core_->killed) return;
  if (complete) core_->jumpToEnd();
  core_->kill();
}
void Tweener::Complete() {
  if (core_) core_->jumpToEnd();
}
// A paused tween counts nothing, its delay included.
void Tweener::Pause() {
  if (core_) core_->paused = true;
}
void Tweener::Play() {
  if (core_) core_->paused = false;
}
// A completed tween with auto-kill off still counts as active; IsPlaying is the one that turns
// false.
bool Tweener::IsActive() const { return core_ && !core_->killed && !core_->targetGone(); }
bool Tweener::IsPlaying() const { return IsActive() && !core_->paused && !core_->complete; }
bool Tweener::IsComplete() const { return core_ && core_->complete; }
float Tweener::Duration() const { return core_ ? core_->duration : 0; }
float Tweener::Elapsed() const { return core_ ? core_->elapsed : 0; }
int Tweener::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

// ---- paths --------------------------------------------------------------------------------------

TweenPath::TweenPath(std::vector<Vector3> points, PathType type) : pts_(std::move(points)), type_(type) {
  // With fewer than two points there are no samples and the length stays 0; At handles that case
  // itself.
  if (pts_.size() < 2) return;
  const int perSegment = 24;
  samples_.push_back({0, 0, 0});
  Vector3 prev = pts_[0];
  for (size_t s = 0; s + 1 < pts_.size(); ++s) {
    // Builds a table of running length against curve parameter, summing the straight distances
    // between 24 steps per segment. Three points make two segments and 49 samples, the first being
    // the start.
    for (int k = 1; k <= perSegment; ++k) {
      float u = static_cast<float>(k) / perSegment;
      Vector3 p = point(s, u);
      total_ += (p - prev).magnitude();
      samples_.push_back({s, u, total_});
      prev = p;
    }
  }
}

Vector3 TweenPath::point(size_t s, float u) const {
  const Vector3& p1 = pts_[s];
  const Vector3& p2 = pts_[s + 1];
  if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
  size_t n = pts_.size();
  // The end segments lack an outer neighbour, so one is made by mirroring: for p1 = 0 and p2 = 10,
  // p0 becomes -10. The curve still passes through p1 at u = 0 and p2 at u = 1.
  Vector3 p0 = s == 0 ? p1 * 2.0f - p2 : pts_[s - 1];
  Vector3 p3 = s + 2 < n ? pts_[s + 2] : p2 * 2.0f - p1;
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

Vector3 TweenPath::At(float p) const {
  if (pts_.empty()) return {};
  // Fractions outside 0..1 stop at the end points, so a Back ease does not overshoot on a path.
  if (pts_.size() == 1 || p <= 0 || total_ <= 0) return p >= 1 ? pts_.back() : pts_.front();
  if (p >= 1) return pts_.back();
  float target = p * total_;
  // Finds the first sample at or beyond the wanted length, then interpolates the parameter between
  // it and the one before: for 3.25 between samples at 3 and 4, a quarter of the step.
  auto it = std::lower_bound(samples_.begin(), samples_.end(), target,
                             [](const Sample& s, float len) { return s.length < len; });
  if (it == samples_.begin()) return pts_.front();
  if (it == samples_.end()) return pts_.back();
  const Sample& cur = *it;
  const Sample& prev = *(it - 1);
  // At the first sample of a segment the previous one is the end of the segment before, with u =
  // 1. That is the same place as u = 0 here, so 0 has to be used.
  float prevU = prev.segment == cur.segment ? prev.u : 0.0f;
  float span = cur.length - prev.length;
  float f = span > 0 ? (target - prev.length) / span : 1.0f;
  return point(cur.segment, prevU + (cur.u - prevU) * f);
}

// ---- manager ------------------------------------------------------------------------------------

TweenManager::TweenManager(Engine& e) {
  e.AddHook(Phase::EndOfFrame,
            [this] { Advance(static_cast<float>(Time::deltaTime()), static_cast<float>(Time::unscaledDeltaTime())); });
}

TweenManager& TweenManager::current() { return EngineLocal<TweenManager>::get(); }

void TweenManager::Add(const std::shared_ptr<Core>& core) { tweens_.push_back(core); }

void TweenManager::Advance(float scaledDt, float unscaledDt) {
  size_t n = tweens_.size();  // tweens made during this pass start next frame
  // Callbacks may add tweens, which can reallocate the list, or clear it with KillAll. Hence
  // indexes instead of iterators, the second bound, and a copied pointer that keeps the record
  // alive during its step.
  for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
    std::shared_ptr<Core> c = tweens_[i];
    c->advance(c->ignoreTimeScale ? unscaledDt : scaledDt);
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::shared_ptr<Core>& c) { return c->killed || c->targetGone(); }),
                tweens_.end());
}

int TweenManager::Kill(const Object* target, bool complete) {
  int n = 0;
  // Works on a copy, since the callbacks run here may change the list. A null target matches
  // nothing.
  auto list = tweens_;
  for (auto& c : list) {
    if (!target || c->targetPtr != target || c->killed) continue;
    if (complete) c->jumpToEnd();
    c->kill();
    ++n;
  }
  return n;
}

int TweenManager::KillAll() {
  int n = 0;
  auto list = tweens_;
  for (auto& c : list)
    if (!c->killed) {
      c->kill();
      ++n;
    }
  tweens_.clear();
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& c : tweens_)
    if (!c->killed && !c->targetGone()) ++n;
  return n;
}

// ---- factories ----------------------------------------------------------------------------------

namespace Tweens {

namespace {

// Nothing runs until the manager's next pass, so setters chained onto the returned handle take
// effect before the first step.
Tweener make(float duration, const Object* target, std::function<void()> startup,
             std::function<void(float, int)> apply) {
  auto c = std::make_shared<Core>();
  c->duration = std::max(0.0f, duration);
  c->startup = std::move(startup);
  c->apply = std::move(apply);
  TweenManager::current().Add(c);
  Tweener t(c);
  if (target) t.SetTarget(target);
  return t;
}

const Object* ownerOf(Transform& t) { return t.gameObject(); }

Tweener moveVector(Transform& t, Vector3 to, float duration, bool local) {
  // Shared because the reading and writing closures are separate functions and must see the same
  // start value. The raw transform pointer relies on the owner being the tween's target, which is
  // checked before either closure runs.
  auto from = std::make_shared<Vector3>();
  Transform* tp = &t;
  return make(
      duration, ownerOf(t), [tp, from, local] { *from = local ? tp->localPosition() : tp->position(); },
      [tp, from, to, local](float e, int loop) {
        Vector3 d = to - *from;
        Vector3 v = *from + d * (e + static_cast<float>(loop));
        if (local) tp->setLocalPosition(v);
        else tp->setPosition(v);
      });
}

Tweener moveAxis(Transform& t, int axis, float to, float duration) {
  auto from = std::make_shared<float>(0.0f);
  Transform* tp = &t;
  return make(
      duration, ownerOf(t), [tp, from, axis] { *from = tp->localPosition()[axis]; },
      [tp, from, to, axis](float e, int loop) {
        // Reads the position afresh and replaces one axis, so tweens on X and Y of the same
        // transform can run side by side.
        Vector3 p = tp->localPosition();
        float v = *from + (to - *from) * (e + static_cast<float>(loop));
        if (axis == 0) p.x = v;
        else if (axis == 1) p.y = v;
        else p.z = v;
        tp->setLocalPosition(p);
      });
}

Tweener path(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type, bool local) {
  auto built = std::make_shared<std::unique_ptr<TweenPath>>();
  Transform* tp = &t;
  // The path can only be built at the start, because its first point is where the transform is
  // then. The loop index is ignored, so Incremental repeats the path like Restart.
  return make(
      duration, ownerOf(t),
      [tp, built, waypoints = std::move(waypoints), type, local] {
        std::vector<Vector3> pts;
        pts.push_back(local ? tp->localPosition() : tp->position());
        pts.insert(pts.end(), waypoints.begin(), waypoints.end());
        *built = std::make_unique<TweenPath>(std::move(pts), type);
      },
      [tp, built, local](float e, int) {
        if (!*built) return;
        Vector3 v = (*built)->At(e);
        if (local) tp->setLocalPosition(v);
        else tp->setPosition(v);
      });
}

}  // namespace

// These value tweens have no target: unless SetTarget is called, they end by themselves, through
// their handle or by KillAll.
Tweener To(float from, float to, float duration, std::function<void(float)> setter) {
  return make(duration, nullptr, nullptr, [from, to, setter = std::move(setter)](float e, int loop) {
    if (setter) setter(from + (to - from) * (e + static_cast<float>(loop)));
  });
}

Tweener To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  auto from = std::make_shared<float>(0.0f);
  return make(
      duration, nullptr, [getter = std::move(getter), from] { *from = getter ? getter() : 0.0f; },
      [from, to, setter = std::move(setter)](float e, int loop) {
        if (setter) setter(*from + (to - *from) * (e + static_cast<float>(loop)));
      });
}

Tweener ToVector(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
  auto from = std::make_shared<Vector3>();
  return make(
      duration, nullptr, [getter = std::move(getter), from] { *from = getter ? getter() : Vector3{}; },
      [from, to, setter = std::move(setter)](float e, int loop) {
        if (setter) setter(*from + (to - *from) * (e + static_cast<float>(loop)));
      });
}

Tweener DOLocalMove(Transform& t, Vector3 to, float duration) { return moveVector(t, to, duration, true); }
Tweener DOMove(Transform& t, Vector3 to, float duration) { return moveVector(t, to, duration, false); }
Tweener DOLocalMoveX(Transform& t, float to, float duration) { return moveAxis(t, 0, to, duration); }
Tweener DOLocalMoveY(Transform& t, float to, float duration) { return moveAxis(t, 1, to, duration); }
Tweener DOLocalMoveZ(Transform& t, float to, float duration) { return moveAxis(t, 2, to, duration); }

Tweener DOScale(Transform& t, Vector3 to, float duration) {
  auto from = std::make_shared<Vector3>();
  Transform* tp = &t;
  return make(
      duration, ownerOf(t), [tp, from] { *from = tp->localScale(); },
      [tp, from, to](float e, int loop) { tp->setLocalScale(*from + (to - *from) * (e + static_cast<float>(loop))); });
}

Tweener DOScale(Transform& t, float to, float duration) { return DOScale(t, Vector3{to, to, to}, duration); }

Tweener DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type) {
  return path(t, std::move(waypoints), duration, type, true);
}
Tweener DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type) {
  return path(t, std::move(waypoints), duration, type, false);
}

Tweener DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // The delay is the tween's duration and nothing is written. As fn is the completion callback,
  // Complete() runs it early, a plain Kill() drops it, and added loops postpone it instead of
  // repeating it.
  Tweener t = make(delay, nullptr, nullptr, nullptr);
  t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(fn));
  return t;
}

int Kill(const Object* target, bool complete) { return TweenManager::current().Kill(target, complete); }
// The factories use the owning object as target, so this ends moves, scales and paths alike.
int Kill(Transform& t, bool complete) { return TweenManager::current().Kill(ownerOf(t), complete); }
int KillAll() { return TweenManager::current().KillAll(); }
int ActiveCount() { return TweenManager::current().ActiveCount(); }

}  // namespace Tweens

}  // namespace eng
