#pragma once
// The countdown text of the menu's timers (the chest slots, the free chest, the login reward, the
// shop's offers): hours:minutes:seconds from a span of ticks (100 ns). The hours are not reduced
// modulo 24 and take as many digits as they need; each part below 10 gets a leading "0".
//
//   LongToTime(eng::ticks::kPerHour + 5 * eng::ticks::kPerMinute + 7 * eng::ticks::kPerSecond)
//       == "01:05:07"
//   LongToTime(100 * eng::ticks::kPerHour) == "100:00:00"
//
// A span below zero reads as zero.
#include <cstdio>
#include <string>

#include "engine/timing/Clock.h"

inline std::string LongToTime(eng::Ticks t) {
  if (t < 0) t = 0;
  const long long hours = t / eng::ticks::kPerHour;
  const long long s = t / eng::ticks::kPerSecond;
  char b[48];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", hours, (s % 3600) / 60, s % 60);
  return b;
}
