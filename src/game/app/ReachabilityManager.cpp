#include "game/app/ReachabilityManager.h"

#include "engine/core/Time.h"

ReachabilityManager::~ReachabilityManager() {
  if (listener_) verifier_.StatusChanged.RemoveListener(listener_);
}

void ReachabilityManager::Start() {
  listener_ = verifier_.StatusChanged.AddListener([](plat::ReachabilityStatus) {});
}

void ReachabilityManager::Update() { verifier_.Poll(eng::Time::unscaledTime()); }
