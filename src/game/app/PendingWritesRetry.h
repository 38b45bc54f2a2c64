#pragma once
// Tries the writes the disk refused again, every couple of seconds of real time while any is
// pending, so that what was kept in memory reaches the disk once space is back. On the root.
#include "engine/core/Component.h"

class LocalStorage;

class PendingWritesRetry : public eng::Component {
 public:
  static constexpr double kIntervalSeconds = 2.0;
  explicit PendingWritesRetry(LocalStorage& storage) : storage_(storage) {}
  void Update() override;

 private:
  LocalStorage& storage_;
  double waited_ = 0;
};
