/*
 * Supplies the current time and does calendar arithmetic on tick counts. Reading the time and
 * converting between UTC and local go through CurrentClock, so a clock installed with SetClock
 * takes effect on the next call; the other functions depend on their arguments alone. FromCivil
 * and ToCivil join dates and ticks by way of a day number. Month and year steps take a date apart
 * and rebuild it, while units of fixed length are added directly as ticks and range-checked.
 */
#include "engine/timing/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

namespace eng {

namespace {

std::shared_ptr<Clock>& installed() {
  // A local static is built on first use, so a clock can be installed during static initialisation
  // elsewhere.
  static std::shared_ptr<Clock> c;
  return c;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 0 for 1 March, 306 for 1 January. Adding -3 to the unsigned month wraps
  // round to the right value.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days, so that the last days of a leap year don't spill into the
  // next one.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// 719162, the days from 0001-01-01 to 1970-01-01; it shifts between the day helpers' origin and
// that of ticks.
constexpr std::int64_t kDaysTo1970 = ticks::kUnixEpoch / ticks::kPerDay;

Ticks checked(long double t) {
  // Written as a negated range test so that NaN is refused too. Callers add in long double,
  // because a 64-bit sum could overflow before this test.
  if (!(t >= 0 && t <= static_cast<long double>(ticks::kMaxValue)))
    throw std::out_of_range("date and time outside the years 1 to 9999");
  return static_cast<Ticks>(t);
}

Ticks addScaled(Ticks t, double value, std::int64_t msPerUnit) {
  if (!std::isfinite(value)) throw std::out_of_range("date and time offset is not a number");
  long double ms = static_cast<long double>(value) * msPerUnit;
  // 2.5 ms becomes 3 and -2.5 ms becomes -3. Amounts under half a millisecond vanish; AddTicks
  // keeps them.
  ms = ms >= 0 ? std::floor(ms + 0.5L) : std::ceil(ms - 0.5L);
  return checked(static_cast<long double>(t) + ms * ticks::kPerMillisecond);
}

}  // namespace

Ticks Clock::LocalNow() const {
  // Read once, so that the offset belongs to the same instant as the time.
  Ticks u = UtcNow();
  return u + UtcOffsetAt(u);
}

Ticks SystemClock::UtcNow() const {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return ticks::kUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

Ticks SystemClock::UtcOffsetAt(Ticks utc) const {
  std::time_t secs = static_cast<std::time_t>(DateTime::ToPosixSeconds(utc));
  std::tm local{};
  // If the system can't convert the time, local time equals UTC.
  if (!localtime_r(&secs, &local)) return 0;
  return static_cast<Ticks>(local.tm_gmtoff) * ticks::kPerSecond;
}

Clock& CurrentClock() {
  static SystemClock system;
  auto& c = installed();
  // The reference must not be kept across SetClock, which may destroy the clock it refers to.
  return c ? *c : system;
}

void SetClock(std::shared_ptr<Clock> clock) { installed() = std::move(clock); }

namespace DateTime {

Ticks UtcNow() { return CurrentClock().UtcNow(); }
Ticks LocalNow() { return CurrentClock().LocalNow(); }
Ticks ToLocal(Ticks utc) { return utc + CurrentClock().UtcOffsetAt(utc); }
Ticks ToUtc(Ticks local) {
  Clock& c = CurrentClock();
  // The offset in force at the guessed instant; exact except within a daylight-saving switch.
  Ticks guess = local - c.UtcOffsetAt(local);
  // Corrects a first guess that took local time for UTC. Where -5 h turns to -4 h at 07:00 UTC,
  // local 03:30 first gives 08:30 UTC; the offset there is -4 h, so the result is 07:30.
  return local - c.UtcOffsetAt(guess);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw std::out_of_range("month " + std::to_string(month));
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

Ticks FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  // The month is tested before DaysInMonth is called with it. Second 60 is refused, so leap
  // seconds can't be expressed.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw std::out_of_range("no such date and time");
  std::int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
  return days * ticks::kPerDay + hour * ticks::kPerHour + minute * ticks::kPerMinute + second * ticks::kPerSecond +
         millisecond * ticks::kPerMillisecond;
}

CivilTime ToCivil(Ticks t) {
  // With negatives refused, the divisions and remainders below need no correction.
  if (t < 0 || t > ticks::kMaxValue) throw std::out_of_range("ticks outside the years 1 to 9999");
  CivilTime c;
  std::int64_t days = t / ticks::kPerDay;
  Ticks rest = t % ticks::kPerDay;
  civilFromDays(days - kDaysTo1970, c.year, c.month, c.day);
  c.hour = static_cast<int>(rest / ticks::kPerHour);
  c.minute = static_cast<int>(rest / ticks::kPerMinute % 60);
  c.second = static_cast<int>(rest / ticks::kPerSecond % 60);
  c.subSecond = rest % ticks::kPerSecond;
  return c;
}

int Year(Ticks t) { return ToCivil(t).year; }
int Month(Ticks t) { return ToCivil(t).month; }
int DayOfMonth(Ticks t) { return ToCivil(t).day; }
int DayOfWeek(Ticks t) { return static_cast<int>((t / ticks::kPerDay + 1) % 7); }  // 0001-01-01 was a Monday

Ticks AddMilliseconds(Ticks t, double ms) { return addScaled(t, ms, 1); }
Ticks AddSeconds(Ticks t, double s) { return addScaled(t, s, 1000); }
Ticks AddMinutes(Ticks t, double m) { return addScaled(t, m, 60'000); }
Ticks AddHours(Ticks t, double h) { return addScaled(t, h, 3'600'000); }
// A day is a flat 24 hours, whatever the time zone does.
Ticks AddDays(Ticks t, double d) { return addScaled(t, d, 86'400'000); }
Ticks AddTicks(Ticks t, Ticks d) { return checked(static_cast<long double>(t) + static_cast<long double>(d)); }

Ticks AddMonths(Ticks t, int months) {
  CivilTime c = ToCivil(t);
  // Months counted from year 0, in 64 bits so a large step can't overflow. November 2023 plus 3 is
  // 24289, which is year 2024, remainder 1: February.
  std::int64_t index = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  // A negative index becomes year -1 and is refused below, so the remainder is never taken of a
  // negative number.
  std::int64_t year = index >= 0 ? index / 12 : -1;
  if (year < 1 || year > 9999) throw std::out_of_range("date and time outside the years 1 to 9999");
  int month = static_cast<int>(index % 12) + 1;
  int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
  // Added back as ticks, since FromCivil takes nothing finer than milliseconds.
  Ticks timeOfDay = t % ticks::kPerDay;
  return FromCivil(static_cast<int>(year), month, day) + timeOfDay;
}

Ticks AddYears(Ticks t, int years) {
  // Keeps years * 12 within int; 29 February is clipped by AddMonths to the 28th in a common year.
  if (years < -10000 || years > 10000) throw std::out_of_range("date and time outside the years 1 to 9999");
  return AddMonths(t, years * 12);
}

std::int64_t ToPosixSeconds(Ticks utc) {
  Ticks d = utc - ticks::kUnixEpoch;
  std::int64_t s = d / ticks::kPerSecond;
  // Division truncates toward zero, so half a second before 1970 gives 0 and must go down to -1.
  if (d % ticks::kPerSecond < 0) --s;
  return s;
}

Ticks FromPosixSeconds(std::int64_t seconds) {
  return checked(static_cast<long double>(seconds) * ticks::kPerSecond + ticks::kUnixEpoch);
}

double TotalSeconds(Ticks span) { return static_cast<double>(span) / ticks::kPerSecond; }

}  // namespace DateTime
}  // namespace eng
