#include "game/app/ReachabilityManager.h"

#include "engine/core/Time.h"

ReachabilityManager::~ReachabilityManager() { OnDestroy(); }

void ReachabilityManager::OnDestroy() {
  if (listener_) verifier_.StatusChanged.RemoveListener(listener_);
  listener_ = 0;
}

void ReachabilityManager::Start() {
  // Subscribed on purpose and takes no action: IsConnected reads the current status.
  listener_ = verifier_.StatusChanged.AddListener([](plat::ReachabilityStatus) {});
}

void ReachabilityManager::Update() { verifier_.Poll(eng::Time::unscaledTime()); }
