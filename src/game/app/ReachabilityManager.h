#pragma once
// Whether the internet is reachable (`GameStart.reachabilityManager`); online actions ask it
// first. It follows the reachability verifier (on our build the backend host check of the
// platform layer) and drives the verifier's checks from the frame loop.
#include "engine/core/Component.h"
#include "platform/reachability/Reachability.h"

class ReachabilityManager : public eng::Component {
 public:
  explicit ReachabilityManager(plat::ReachabilityVerifier& verifier) : verifier_(verifier) {}
  ~ReachabilityManager() override;

  // True only while the verifier's status is the verified one.
  bool IsConnected() const { return verifier_.status() == plat::ReachabilityStatus::NetVerified; }

  // Subscribes to the verifier's status changes (no action is taken on them).
  void Start() override;
  // Polls the verifier with the unscaled time.
  void Update() override;
  void OnDestroy() override;

  plat::ReachabilityVerifier& verifier() { return verifier_; }

 private:
  plat::ReachabilityVerifier& verifier_;
  int listener_ = 0;
};
