/*
 * Checks date arithmetic on a single tick count and the replaceable clock behind UtcNow and
 * LocalNow. Civil dates are turned into ticks, shifted, and compared with ticks built directly
 * from the expected date. The last test installs a fake clock for the whole process and has to put
 * the system clock back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/timing/Clock.h"

using namespace eng;
using namespace eng::DateTime;

TEST(Clock, KnownTickValues) {
  EXPECT_EQ(FromCivil(1, 1, 1), 0);
  EXPECT_EQ(FromCivil(1970, 1, 1), ticks::kUnixEpoch);
  // A millisecond has 10,000 ticks, so 999 ms plus 9,999 ticks is the last tick of year 9999.
  EXPECT_EQ(FromCivil(9999, 12, 31, 23, 59, 59, 999) + 9999, ticks::kMaxValue);
  EXPECT_EQ(FromCivil(2024, 2, 29, 13, 45, 30), 638448111300000000);
  EXPECT_EQ(ToPosixSeconds(FromCivil(2024, 2, 29, 13, 45, 30)), 1709214330);
  EXPECT_EQ(FromPosixSeconds(1709214330), FromCivil(2024, 2, 29, 13, 45, 30));
  // One tick before 1970 is a tiny fraction of a second, yet it gives -1, where cutting off toward
  // zero would give 0.
  EXPECT_EQ(ToPosixSeconds(ticks::kUnixEpoch - 1), -1);  // rounds down
  EXPECT_EQ(DayOfWeek(FromCivil(2024, 2, 29)), 4);       // a Thursday
  EXPECT_THROW(FromCivil(2023, 2, 29), std::out_of_range);
}

TEST(Clock, CalendarArithmeticAcrossMonthAndYearEnds) {
  struct Case {
    const char* what;
    Ticks got;
    Ticks want;
  };
  const Ticks newYearsEve = FromCivil(2023, 12, 31, 23, 59, 30);
  // Seconds are rounded to whole milliseconds first: 0.00049 s is 0.49 ms and adds nothing, 0.0005
  // s adds one. Month steps keep the day where they can and otherwise take the month's last day,
  // so January 31 plus one month is February 29 in 2024.
  const Case cases[] = {
      {"seconds over the year end", AddSeconds(newYearsEve, 45), FromCivil(2024, 1, 1, 0, 0, 15)},
      {"minutes back over the year end", AddMinutes(FromCivil(2024, 1, 1, 0, 10), -20),
       FromCivil(2023, 12, 31, 23, 50)},
      {"hours over a month end", AddHours(FromCivil(2024, 4, 30, 20), 5), FromCivil(2024, 5, 1, 1)},
      {"a day into leap day", AddDays(FromCivil(2024, 2, 28, 6), 1), FromCivil(2024, 2, 29, 6)},
      {"a day over February's end", AddDays(FromCivil(2023, 2, 28, 6), 1), FromCivil(2023, 3, 1, 6)},
      {"fractional days", AddDays(FromCivil(2024, 1, 31), 1.5), FromCivil(2024, 2, 1, 12)},
      {"seconds round to milliseconds", AddSeconds(0, 0.00049), 0},
      {"half a millisecond rounds away", AddSeconds(0, 0.0005), ticks::kPerMillisecond},
      {"month end is clipped", AddMonths(FromCivil(2024, 1, 31, 8), 1), FromCivil(2024, 2, 29, 8)},
      {"month into the next year", AddMonths(FromCivil(2023, 11, 30), 3), FromCivil(2024, 2, 29)},
      {"months back over the year", AddMonths(FromCivil(2024, 3, 31), -4), FromCivil(2023, 11, 30)},
      {"leap day plus a year", AddYears(FromCivil(2024, 2, 29), 1), FromCivil(2025, 2, 28)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(DayOfMonth(AddSeconds(newYearsEve, 30)), 1);
  // Leaving the range of years 1 to 9999 throws at either end and does not wrap.
  EXPECT_THROW(AddDays(ticks::kMaxValue, 1), std::out_of_range);
  EXPECT_THROW(AddMonths(FromCivil(1, 1, 1), -1), std::out_of_range);
}

TEST(Clock, InjectedClockSetsUtcLocalAndZone) {
  auto fake = std::make_shared<FakeClock>();
  SetClock(fake);
  fake->SetUtcNow(FromCivil(2024, 3, 31, 22, 30));
  fake->SetUtcOffsetMinutes(9 * 60);  // local is ahead: already April 1st
  EXPECT_EQ(UtcNow(), FromCivil(2024, 3, 31, 22, 30));
  EXPECT_EQ(LocalNow(), FromCivil(2024, 4, 1, 7, 30));
  EXPECT_EQ(DayOfMonth(UtcNow()), 31);
  EXPECT_EQ(DayOfMonth(LocalNow()), 1);
  // Setting local time keeps the offset and moves UTC: 09:00 less nine hours is 00:00.
  fake->SetLocalNow(FromCivil(2024, 4, 2, 9));
  EXPECT_EQ(UtcNow(), FromCivil(2024, 4, 2, 0));
  EXPECT_EQ(ToUtc(ToLocal(UtcNow())), UtcNow());
  // Null brings back the system clock. Without this line, later tests in the process would go on
  // reading the fake time.
  SetClock(nullptr);
  EXPECT_GT(UtcNow(), FromCivil(2024, 1, 1));  // the system clock again
}
