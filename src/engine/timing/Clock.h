#pragma once
// Wall-clock time as the game stores it: ticks of 100 ns since 0001-01-01 00:00:00, in UTC or
// local time, with calendar arithmetic.
//
// The clock is injectable: tests install a FakeClock and set UTC now, local now and the time
// zone; the game uses the system clock. Calendar operations throw std::out_of_range when the
// result would leave the years 1 to 9999.
#include <cstdint>
#include <memory>

namespace eng {

using Ticks = std::int64_t;

namespace ticks {
constexpr Ticks kPerMillisecond = 10'000;
constexpr Ticks kPerSecond = 10'000'000;
constexpr Ticks kPerMinute = 60 * kPerSecond;
constexpr Ticks kPerHour = 60 * kPerMinute;
constexpr Ticks kPerDay = 24 * kPerHour;
constexpr Ticks kUnixEpoch = 621'355'968'000'000'000;   // 1970-01-01 00:00:00
constexpr Ticks kMaxValue = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
}  // namespace ticks

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Ticks UtcNow() const = 0;
  // Local time minus UTC at the given UTC instant.
  virtual Ticks UtcOffsetAt(Ticks utc) const = 0;
  Ticks LocalNow() const;
};

// The operating system's clock and time zone.
class SystemClock final : public Clock {
 public:
  Ticks UtcNow() const override;
  Ticks UtcOffsetAt(Ticks utc) const override;
};

// A clock that stands still until told otherwise, in a fixed time zone.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(Ticks utcNow = ticks::kUnixEpoch, Ticks utcOffset = 0) : utc_(utcNow), offset_(utcOffset) {}
  Ticks UtcNow() const override { return utc_; }
  Ticks UtcOffsetAt(Ticks) const override { return offset_; }
  void SetUtcNow(Ticks t) { utc_ = t; }
  // Moves the clock so that local now reads `t` in the current time zone.
  void SetLocalNow(Ticks t) { utc_ = t - offset_; }
  void SetUtcOffset(Ticks offset) { offset_ = offset; }
  void SetUtcOffsetMinutes(int minutes) { offset_ = minutes * ticks::kPerMinute; }
  void Advance(Ticks d) { utc_ += d; }
  void AdvanceSeconds(double s) { utc_ += static_cast<Ticks>(s * ticks::kPerSecond); }

 private:
  Ticks utc_;
  Ticks offset_;
};

// The clock in use (the system clock unless a test installed another).
Clock& CurrentClock();
// Installs a clock; null puts the system clock back.
void SetClock(std::shared_ptr<Clock> clock);

struct CivilTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  Ticks subSecond = 0;  // ticks within the second
};

namespace DateTime {
Ticks UtcNow();
Ticks LocalNow();
Ticks ToLocal(Ticks utc);
Ticks ToUtc(Ticks local);

// Throws std::out_of_range for a date or time that does not exist.
Ticks FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
CivilTime ToCivil(Ticks t);
int Year(Ticks t);
int Month(Ticks t);
int DayOfMonth(Ticks t);
int DayOfWeek(Ticks t);  // 0 Sunday .. 6 Saturday
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);

// Fractional amounts are rounded to the nearest millisecond, half away from zero.
Ticks AddSeconds(Ticks t, double seconds);
Ticks AddMinutes(Ticks t, double minutes);
Ticks AddHours(Ticks t, double hours);
Ticks AddDays(Ticks t, double days);
Ticks AddMilliseconds(Ticks t, double ms);
Ticks AddTicks(Ticks t, Ticks d);
// Keeps the time of day; the day is clipped to the length of the target month.
Ticks AddMonths(Ticks t, int months);
Ticks AddYears(Ticks t, int years);

// Whole seconds since 1970-01-01 00:00:00 (rounded down), and back.
std::int64_t ToPosixSeconds(Ticks utc);
Ticks FromPosixSeconds(std::int64_t seconds);

double TotalSeconds(Ticks span);
}  // namespace DateTime

}  // namespace eng
