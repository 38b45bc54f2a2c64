#pragma once
// Monotonic milliseconds for the services' timers. Injectable so tests can drive time.
#include <chrono>
#include <cstdint>
#include <functional>

namespace rt {

using Clock = std::function<int64_t()>;

inline int64_t steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline Clock steadyClock() { return &steadyMillis; }

}  // namespace rt
