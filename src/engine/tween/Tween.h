#pragma once
// Tweens: values, positions and scales moved over time, advanced once per frame at the end of
// the frame. Game time by default (a time scale of 0 holds them); SetUpdate(true) makes a tween
// count real time instead. The default ease is out-quad.
//
//   Tweens::DOLocalMoveY(t, y + 5, 0.5f).SetDelay(0.2f).OnComplete([] { ... });
//   Tweener fill = Tweens::To(0, 1, cooldown, [&](float v) { image->setFillAmount(v); });
//   fill.Kill();
//
// A tween starts (takes its start values) when its delay has run out. A tween of a transform
// ends silently once that object is destroyed. Tweens belong to the current engine.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace eng {

class Transform;
class Engine;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  OutBounce,
};
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };
enum class PathType { Linear, CatmullRom };

namespace tween_detail {
struct Core;
}

// A handle to a tween; copies refer to the same tween. Calls on an ended tween do nothing.
class Tweener {
 public:
  Tweener() = default;
  explicit Tweener(std::shared_ptr<tween_detail::Core> core) : core_(std::move(core)) {}

  Tweener& SetDelay(float seconds);
  // loops < 0: forever.
  Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tweener& SetEase(Ease ease);
  // true: real time, whatever the time scale.
  Tweener& SetUpdate(bool ignoreTimeScale);
  Tweener& SetAutoKill(bool autoKill);
  // Ends the tween silently once `target` is destroyed; also what Tweens::Kill(target) matches.
  Tweener& SetTarget(const Object* target);
  Tweener& OnStart(std::function<void()> fn);
  Tweener& OnUpdate(std::function<void()> fn);
  Tweener& OnStepComplete(std::function<void()> fn);
  Tweener& OnComplete(std::function<void()> fn);
  Tweener& OnKill(std::function<void()> fn);

  // Ends the tween; with `complete` it first jumps to its end (running OnComplete).
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const;  // not yet killed or finished
  bool IsPlaying() const;
  bool IsComplete() const;
  float Duration() const;
  // Seconds played in the current loop.
  float Elapsed() const;
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

 private:
  std::shared_ptr<tween_detail::Core> core_;
};

namespace Tweens {

// A float from `from` to `to`, given to `setter` on every update.
Tweener To(float from, float to, float duration, std::function<void(float)> setter);
// A float from the getter's value at the start to `to`.
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tweener ToVector(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);

Tweener DOLocalMove(Transform& t, Vector3 to, float duration);
Tweener DOLocalMoveX(Transform& t, float to, float duration);
Tweener DOLocalMoveY(Transform& t, float to, float duration);
Tweener DOLocalMoveZ(Transform& t, float to, float duration);
Tweener DOMove(Transform& t, Vector3 to, float duration);
Tweener DOScale(Transform& t, Vector3 to, float duration);
Tweener DOScale(Transform& t, float to, float duration);
// Through the waypoints, from the position at the start, at an even speed along the curve.
Tweener DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom);
Tweener DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::CatmullRom);

// `fn` after `delay` seconds (game time unless ignoreTimeScale).
Tweener DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);

// Ends every tween whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
// Ends every tween of this transform.
int Kill(Transform& t, bool complete = false);
int KillAll();
int ActiveCount();

}  // namespace Tweens

// A Catmull-Rom (or straight) path through points, walked at an even speed.
class TweenPath {
 public:
  TweenPath(std::vector<Vector3> points, PathType type);
  // Position at fraction p (0..1) of the path's length.
  Vector3 At(float p) const;
  float Length() const { return total_; }

 private:
  Vector3 point(size_t segment, float u) const;
  std::vector<Vector3> pts_;
  PathType type_;
  struct Sample {
    size_t segment;
    float u;
    float length;  // from the start
  };
  std::vector<Sample> samples_;
  float total_ = 0;
};

// The per-engine list of running tweens (advanced in the end-of-frame phase).
class TweenManager {
 public:
  explicit TweenManager(Engine& e);
  static TweenManager& current();
  void Add(const std::shared_ptr<tween_detail::Core>& core);
  void Advance(float scaledDt, float unscaledDt);
  int Kill(const Object* target, bool complete);
  int KillAll();
  int ActiveCount() const;

 private:
  std::vector<std::shared_ptr<tween_detail::Core>> tweens_;
};

}  // namespace eng
