/*
 * Estimates the gap between the sender's clock and the local one, then plays buffered snapshots
 * back on the sender's clock. push() must have supplied a snapshot before sample() can use the
 * offset; until then the base transform answers.
 */
#include "realtime/Interpolation.h"

namespace rt {

void TransformInterpolator::reset(eng::Vector3 p, eng::Quaternion q) {
  snaps_.clear();
  offset_.reset();
  baseP_ = p;
  baseQ_ = q;
}

void TransformInterpolator::push(int64_t senderTimeMs, int64_t localNowMs, eng::Vector3 p, eng::Quaternion q) {
  if (!snaps_.empty() && senderTimeMs <= snaps_.back().t) return;
  int64_t off = localNowMs - senderTimeMs;
  if (!offset_ || off < *offset_) offset_ = off;
  snaps_.push_back({senderTimeMs, p, q});
  while (snaps_.size() > kMaxSnaps) snaps_.pop_front();
}

void TransformInterpolator::sample(int64_t localNowMs, eng::Vector3& p, eng::Quaternion& q) const {
  if (snaps_.empty()) {
    p = baseP_;
    q = baseQ_;
    return;
  }
  // With a smallest gap of 1000 and a delay of 150, local time 5000 plays sender time 3850,
  // halfway between snapshots at 3800 and 3900.
  int64_t t = localNowMs - *offset_ - delay_;
  if (t <= snaps_.front().t) {
    p = snaps_.front().p;
    q = snaps_.front().q;
    return;
  }
  if (t >= snaps_.back().t) {
    p = snaps_.back().p;
    q = snaps_.back().q;
    return;
  }
  for (size_t i = 1; i < snaps_.size(); ++i) {
    const Snap& b = snaps_[i];
    if (b.t < t) continue;
    const Snap& a = snaps_[i - 1];
    float f = static_cast<float>(t - a.t) / static_cast<float>(b.t - a.t);
    p = eng::Vector3::Lerp(a.p, b.p, f);
    q = eng::Quaternion::Slerp(a.q, b.q, f);
    return;
  }
}

}  // namespace rt
