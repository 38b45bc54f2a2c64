#pragma once
// Smooths the positions and rotations that arrive in the state stream: snapshots are kept with
// the sender's time stamps and played back a fixed delay behind the newest one, interpolating
// between the two snapshots around the playback time (linear for positions, spherical for
// rotations). Past the newest snapshot the copy holds still.
#include <cstdint>
#include <deque>
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace rt {

class TransformInterpolator {
 public:
  explicit TransformInterpolator(int64_t delayMs = 150) : delay_(delayMs) {}

  void setDelay(int64_t ms) { delay_ = ms; }
  // Jumps to a transform and forgets the snapshots (creation, change of controller).
  void reset(eng::Vector3 p, eng::Quaternion q);
  // A snapshot stamped senderTimeMs by its sender, received at localNowMs. Snapshots that are
  // not newer than the newest one are ignored.
  void push(int64_t senderTimeMs, int64_t localNowMs, eng::Vector3 p, eng::Quaternion q);
  void sample(int64_t localNowMs, eng::Vector3& p, eng::Quaternion& q) const;
  size_t snapshotCount() const { return snaps_.size(); }

 private:
  struct Snap {
    int64_t t;
    eng::Vector3 p;
    eng::Quaternion q;
  };
  static constexpr size_t kMaxSnaps = 32;
  std::deque<Snap> snaps_;
  std::optional<int64_t> offset_;  // smallest (local receive time - sender time) seen
  int64_t delay_;
  eng::Vector3 baseP_;
  eng::Quaternion baseQ_;
};

}  // namespace rt
