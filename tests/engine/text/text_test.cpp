/*
 * Pins down number formatting, placeholder replacement and number parsing with tables of inputs
 * and exact results. Formatting and parsing meet in the round-trip check, where a double turned
 * into text must parse back to the same value. Parsers answer with an empty optional for text they
 * refuse, while truncation to int has a result for each input tried, NaN included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/text/Format.h"
#include "engine/text/Number.h"

using namespace eng::text;

TEST(Text, GroupedWholeNumbersRoundHalfAwayFromZero) {
  struct Case {
    double v;
    const char* want;
  };
  // Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3, not the even neighbour. A
  // negative value that rounds to zero loses its sign: -0.4 gives "0".
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567.0, "1,234,567"},
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {-2.5, "-3"},
      {-0.4, "0"},
      {999.5, "1,000"},
      {2.4999999999999996, "3"},  // 15 significant digits first: 2.50000000000000
      {12345678901.49, "12,345,678,901"},
      {1e20, "100,000,000,000,000,000,000"},
      {-1234.5, "-1,235"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatN0(c.v), c.want) << c.v;
    EXPECT_EQ(Format("{0:n0}", c.v), c.want) << c.v;
  }
  // The smallest 64-bit value has no positive counterpart in its type, so formatting cannot simply
  // negate it. The exact digits also rule out a detour through double.
  EXPECT_EQ(Format("{0:n0}", std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(Format("{0:N2}|{1:f1}|{2:n1}", 1234.565, 0.05, -0.04), "1,234.57|0.1|0.0");
  // The float is stored as 123456792 and shown with seven significant digits, hence 123,456,800.
  // The double keeps its digits.
  EXPECT_EQ(Format("{0:n0}|{1:n0}", 123456789.0f, 123456789.0), "123,456,800|123,456,789");
}

TEST(Text, PlaceholdersAndFormats) {
  struct Case {
    std::string got;
    const char* want;
  };
  // D2 sets a minimum width, so 5 becomes 05 but 123 is not cut. An unknown format such as zz
  // falls back to the plain number.
  const Case cases[] = {
      {Format("{0} beat {1}", "Ann", "Bo"), "Ann beat Bo"},
      {Format("{1}{0}{1}", 1, 2), "212"},
      {Format("{0:D2}:{1:00}:{2:d2}", 5, 7.0, 123), "05:07:123"},
      {Format("{{0}} {0}", true), "{0} True"},
      {Format("{0} {2} {x} {", 1), "1 {2} {x} {"},  // missing or unreadable placeholders stay
      {Format("{0:zz}", 12), "12"},
      {Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
      {Format("{0}", 0.3f), "0.3"},
      {ReplaceAll("{0} and {0}", "{0}", "x"), "x and x"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Text, FloatingTextRoundTripsAndSevenDigitGeneral) {
  struct Case {
    std::string got;
    const char* want;
  };
  // Round-trip text switches to an exponent at 1E+15 and for 1.5E-05, but not for 0.0001.
  // Seven-digit text switches sooner: 12345678 has eight digits and becomes 1.234568E+07.
  const Case cases[] = {
      {FormatRoundTrip(1.1), "1.1"},
      {FormatRoundTrip(-0.1), "-0.1"},
      {FormatRoundTrip(123456789012345.0), "123456789012345"},
      {FormatRoundTrip(1e15), "1E+15"},
      {FormatRoundTrip(1.5e-5), "1.5E-05"},
      {FormatRoundTrip(0.0001), "0.0001"},
      {FormatRoundTrip(1.100000023841858), "1.100000023841858"},
      {FormatRoundTrip(std::numeric_limits<double>::infinity()), "Infinity"},
      {FormatFloat(1.1f), "1.1"},
      {FormatFloat(0.1f + 0.2f), "0.3"},
      {FormatFloat(1234567.0f), "1234567"},
      {FormatFloat(12345678.0f), "1.234568E+07"},
      {FormatFloat(1.0f / 3.0f), "0.3333333"},
      {FormatFloat(0.00001f), "1E-05"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // Includes the smallest and the largest positive double, where a digit too few would change the
  // value.
  for (double v : {0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, -123.456e-7})
    EXPECT_EQ(ParseDouble(FormatRoundTrip(v)), v) << FormatRoundTrip(v);
}

TEST(Text, FloatParsingIsSinglePrecisionWidened) {
  struct Case {
    const char* in;
    std::optional<double> want;
  };
  // Text is rounded to float before widening, so "1.1" gives 1.100000023841858. Too small becomes
  // 0, but 1e39 is beyond the float range and is refused.
  const Case cases[] = {
      {"1.1", 1.100000023841858},   {" -2.5 ", -2.5},      {"+3", 3.0},
      {"1,000.5", 1000.5},          {".5", 0.5},           {"1e3", 1000.0},
      {"0.1", 0.10000000149011612}, {"1e-50", 0.0},        {"1e39", std::nullopt},
      {"", std::nullopt},           {"abc", std::nullopt}, {"1.2.3", std::nullopt},
      {"1e", std::nullopt},         {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = ParseFloat32(c.in);
    // Must be an ASSERT: the loop body reads c.want once got has a value, so both have to agree
    // first.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.in;
    if (got) {
      EXPECT_EQ(*got, *c.want) << c.in;
    }
  }
  EXPECT_EQ(ParseDouble("1.1"), 1.1);
}

TEST(Text, StrictIntParsingAndTruncation) {
  struct Case {
    const char* in;
    std::optional<std::int32_t> want;
  };
  // Stricter than the float parser, which takes a plus sign, spaces around the number and
  // thousands commas.
  const Case cases[] = {
      {"0", 0},
      {"-17", -17},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"1,000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt32(c.in), c.want) << c.in;
  EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());

  EXPECT_EQ(TruncToInt32(2.9), 2);
  EXPECT_EQ(TruncToInt32(-2.9), -2);
  // Out-of-range values stop at the nearest limit, and NaN becomes 0.
  EXPECT_EQ(TruncToInt32(1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(TruncToInt32(-1e12), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(TruncToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}
