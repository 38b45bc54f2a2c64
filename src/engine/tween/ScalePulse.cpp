/*
 * Makes an object's scale swing around its starting value and settle back. PunchScale picks an
 * idle pulse on the target or adds one, begin records the base scale and the amounts, and Update
 * moves the pulse along until its time is up. running_ and the component's enabled state are
 * switched together.
 */
#include "engine/tween/ScalePulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
float arg(const ScalePulse::Args& args, const char* key, float fallback) {
  auto it = args.find(key);
  return it == args.end() ? fallback : it->second;
}
}  // namespace

float ScalePulse::Swing(float t) {
  if (t <= 0 || t >= 1) return 0;
  constexpr float kPeriod = 0.3f;
  constexpr float kTwoPi = 6.28318530718f;
  // A sine of period 0.3 under a decaying factor: at t = 0.075 the sine peaks at 1 and the factor
  // is 2^-0.75, so the result is about 0.59.
  return std::pow(2.0f, -10.0f * t) * std::sin(t * kTwoPi / kPeriod);
}

ScalePulse* ScalePulse::PunchScale(GameObject& target, const Args& args) {
  ScalePulse* pulse = nullptr;
  for (auto* p : target.GetComponents<ScalePulse>())
    if (!p->running_) {
      pulse = p;
      break;
    }
  if (!pulse) pulse = target.AddComponent<ScalePulse>();
  pulse->begin(args);
  return pulse;
}

int ScalePulse::Stop(GameObject& target) {
  int stopped = 0;
  for (auto* p : target.GetComponents<ScalePulse>())
    if (p->running_) {
      p->running_ = false;
      p->setEnabled(false);
      ++stopped;
    }
  return stopped;
}

int ScalePulse::RunningCount(const GameObject& target) {
  int n = 0;
  for (auto* p : target.GetComponents<ScalePulse>()) n += p->running_ ? 1 : 0;
  return n;
}

void ScalePulse::begin(const Args& args) {
  amount_ = {arg(args, "x", 0), arg(args, "y", 0), arg(args, "z", 0)};
  float t = arg(args, "time", 1);
  // Zero, negative, infinite and NaN times all become 0, which ends the pulse below before Update
  // could divide by it.
  duration_ = std::isfinite(t) && t > 0 ? t : 0;
  base_ = transform().localScale();
  elapsed_ = 0;
  running_ = true;
  setEnabled(true);
  if (duration_ == 0) {  // nothing to swing through
    running_ = false;
    setEnabled(false);
  }
}

void ScalePulse::Update() {
  if (!running_) return;
  elapsed_ += static_cast<float>(Time::deltaTime());
  float t = elapsed_ / duration_;
  if (t >= 1) {
    // Writes the base itself, so no remainder of the swing is left.
    transform().setLocalScale(base_);
    running_ = false;
    setEnabled(false);
    return;
  }
  transform().setLocalScale(base_ + amount_ * Swing(t));
}

}  // namespace eng
