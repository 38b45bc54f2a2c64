/*
 * Adds up unscaled frame time only while writes are pending, so each new backlog waits a full
 * interval.
 */
#include "game/app/PendingWritesRetry.h"

#include "engine/core/Time.h"
#include "game/app/LocalStorage.h"

void PendingWritesRetry::Update() {
  if (!storage_.writesPending()) {
    waited_ = 0;
    return;
  }
  waited_ += eng::Time::unscaledDeltaTime();
  if (waited_ < kIntervalSeconds) return;
  waited_ = 0;
  storage_.retryPendingWrites();
}
