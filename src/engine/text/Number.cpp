/*
 * Converts numbers to text and back. The writers for doubles deal with non-finite values first,
 * then split the magnitude into decimal digits and an exponent and build the result by string
 * work, adding the sign separately. Floating-point parsing goes the other way: normalise rewrites
 * the text into the form std::from_chars accepts, and parseFloating converts it and sorts out
 * range errors. Integer parsing skips that clean-up.
 */
#include "engine/text/Number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace eng::text {

namespace {

// Decimal digits and exponent of |v|: v = 0.d1d2d3... x 10^(exp+1), i.e. d1.d2d3... x 10^exp.
struct Decimal {
  // Digits without the point; exp belongs to the first one, so 1234.5 is "12345" with exp 3.
  std::string digits;
  int exp = 0;
};

Decimal shortestDigits(double v) {
  char buf[64];
  // Without a precision argument to_chars gives the fewest digits that read back to the same
  // value. The sign is dropped here, so callers pass it on themselves.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string s(buf, r.ptr);
  Decimal d;
  auto e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.exp = std::stoi(s.substr(e + 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

Decimal precisionDigits(double v, int significant) {
  char buf[64];
  // The precision counts digits after the point, hence one less than `significant`. A carry is
  // already in the exponent: 9.9996 to 4 digits comes back as "1000" with exp 1.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
  std::string s(buf, r.ptr);
  Decimal d;
  auto e = s.find('e');
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') d.digits += s[i];
  d.exp = std::stoi(s.substr(e + 1));
  return d;
}

std::string nonFinite(double v) {
  // NaN must be tested first, since v < 0 is false for it and it would be written as "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// Fixed or scientific layout of significant digits, trailing zeros dropped.
std::string layoutGeneral(bool negative, Decimal d, int sciFrom) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out = negative ? "-" : "";
  // With sciFrom 7, 1234567 (exp 6) is written plainly, while 12345678 (exp 7) becomes
  // "1.234568E+07".
  if (d.exp > -5 && d.exp < sciFrom) {
    if (d.exp < 0) {
      out += "0.";
      // For 0.00123 exp is -3, so two zeros go between the point and "123".
      out.append(static_cast<size_t>(-d.exp - 1), '0');
      out += d.digits;
    } else {
      size_t intDigits = static_cast<size_t>(d.exp) + 1;
      if (d.digits.size() <= intDigits) {
        out += d.digits;
        // Puts back the zeros stripped above: 1200 arrives as "12" with exp 3 and needs two more
        // digits.
        out.append(intDigits - d.digits.size(), '0');
      } else {
        out.append(d.digits, 0, intDigits);
        out += '.';
        out.append(d.digits, intDigits);
      }
    }
    return out;
  }
  out += d.digits.substr(0, 1);
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  char e[16];
  std::snprintf(e, sizeof e, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
  return out + e;
}

std::string group(const std::string& intDigits) {
  std::string out;
  size_t n = intDigits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes where the digits left are a multiple of three: before the 3 in "12345". The
    // input must carry no sign, or "-123" would become "-,123".
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += intDigits[i];
  }
  return out;
}

// Removes spaces around, a "+" sign and "," between integer digits; checks the rest is a
// plain decimal number or a named non-finite value.
bool normalise(std::string_view s, std::string& out) {
  size_t b = 0, e = s.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  s = s.substr(b, e - b);
  out.clear();
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // A "+" is dropped because from_chars refuses one at the start.
    if (s[i] == '-') out += '-';
    ++i;
  }
  std::string_view rest = s.substr(i);
  if (rest == "Infinity" || rest == "NaN") {
    if (rest == "NaN" && i > 0) return false;
    out += rest == "NaN" ? "nan" : "inf";
    return true;
  }
  bool digits = false;
  // A comma counts only after a digit, so ",5" is refused. Group sizes are not checked: "1,2,3"
  // reads as 123.
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == ',' && digits))) {
    if (s[i] != ',') {
      out += s[i];
      digits = true;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    out += '.';
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      out += s[i++];
      digits = true;
    }
  }
  // At least one digit is needed on either side of the point: ".5" and "5." pass, "." does not.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    bool expDigits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      out += s[i++];
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  // Leftover characters, as in "12px", make the text malformed.
  return i == s.size();
}

template <class T>
std::optional<T> parseFloating(std::string_view s) {
  std::string clean;
  if (!normalise(s, clean)) return std::nullopt;
  T v{};
  auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
  if (r.ptr != clean.data() + clean.size()) return std::nullopt;
  // from_chars reports too large and too small with the same code and leaves v untouched, so the
  // text is read again as a double to tell them apart.
  if (r.ec == std::errc::result_out_of_range) {
    // Too small is zero (or a tiny value); too large is an error.
    double wide = 0;
    auto r2 = std::from_chars(clean.data(), clean.data() + clean.size(), wide);
    // As a float, "1e-50" fits a double and narrows to 0, while "1e39" exceeds the float maximum
    // and gives no value.
    if (r2.ec == std::errc() && std::fabs(wide) <= std::numeric_limits<T>::max()) return static_cast<T>(wide);
    // Reached when even a double can't hold the value. normalise writes the exponent letter in
    // lower case, so "e-" finds a negative exponent: "-1e-400" gives -0, "1e400" no value.
    if (r2.ec == std::errc::result_out_of_range && clean.find("e-") != std::string::npos)
      return static_cast<T>(clean[0] == '-' ? -0.0 : 0.0);
    return std::nullopt;
  }
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

template <class T>
std::optional<T> parseStrictInt(std::string_view s) {
  if (s.empty()) return std::nullopt;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  T v{};
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // Catches overflow: "2147483648" has no value as a 32-bit integer.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

template <class T>
T truncTo(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  // The test must include equality: the 64-bit maximum rounds up to 2^63 as a double, and casting
  // that value would overflow.
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

}  // namespace

std::string FormatRoundTrip(double v) {
  if (!std::isfinite(v)) return nonFinite(v);
  // Negative zero keeps its sign so that it reads back unchanged; FormatGeneral writes plain "0"
  // for it.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  return layoutGeneral(v < 0, shortestDigits(v), 15);
}

std::string FormatGeneral(double v, int digits) {
  if (!std::isfinite(v)) return nonFinite(v);
  if (digits < 1) digits = 1;
  if (v == 0) return "0";
  // `digits` is also the exponent at which scientific layout starts, so 1234567 with 3 digits
  // gives "1.23E+06".
  return layoutGeneral(v < 0, precisionDigits(v, digits), digits);
}

// Rounds decimal digits, not the binary value. 2.675 with two decimals becomes "267500000000000",
// is cut after three digits, sees a 5 and gives 2.68, though the stored double lies slightly below
// 2.675.
std::string FormatFixed(double v, int decimals, bool grouping, int significant) {
  if (!std::isfinite(v)) return nonFinite(v);
  decimals = std::clamp(decimals, 0, 99);
  std::string intPart = "0", frac(static_cast<size_t>(decimals), '0');
  bool nonZero = false;
  if (v != 0) {
    Decimal d = precisionDigits(v, std::clamp(significant, 1, 17));
    // Keep the digits down to the wanted decimal, rounding the first dropped one half up.
    long keep = static_cast<long>(d.exp) + 1 + decimals;
    std::string digits = d.digits;
    int exp = d.exp;
    // Even the first dropped place lies above the leading digit, so the result is zero: 0.001 with
    // one decimal has keep -1.
    if (keep < 0) {
      digits.clear();
    } else if (keep < static_cast<long>(digits.size())) {
      // keep may be 0: 0.06 with one decimal drops its only nonzero digit, rounds up and gives 0.1
      // through the carry below.
      bool up = digits[static_cast<size_t>(keep)] >= '5';
      digits.resize(static_cast<size_t>(keep));
      if (up) {
        long i = keep - 1;
        for (; i >= 0; --i) {
          if (digits[static_cast<size_t>(i)] == '9') {
            digits[static_cast<size_t>(i)] = '0';
          } else {
            ++digits[static_cast<size_t>(i)];
            break;
          }
        }
        // The carry ran past the first digit: 9.96 with one decimal goes from "99" to "00", then
        // "100" with exp 1, giving 10.0.
        if (i < 0) {
          digits.insert(digits.begin(), '1');
          ++exp;
        }
      }
    }
    // digits now stand for d1.d2... x 10^exp, cut after the wanted decimal.
    long intDigits = exp + 1;
    std::string all = digits;
    long totalWanted = intDigits + decimals;
    // Fills places beyond the significant digits: 1e20 without decimals has 15 digits and needs
    // 21.
    if (totalWanted > static_cast<long>(all.size()))
      all.append(static_cast<size_t>(totalWanted - static_cast<long>(all.size())), '0');
    if (intDigits <= 0) {
      std::string f(static_cast<size_t>(-intDigits), '0');
      f += all;
      // Also shortens the run of leading zeros when the value is far below the last decimal.
      f.resize(static_cast<size_t>(decimals), '0');
      frac.swap(f);
    } else {
      intPart = all.substr(0, static_cast<size_t>(intDigits));
      frac = all.substr(static_cast<size_t>(intDigits), static_cast<size_t>(decimals));
    }
    // Checked after rounding, so -0.001 with two decimals gives "0.00" without a minus sign.
    nonZero = intPart.find_first_not_of('0') != std::string::npos || frac.find_first_not_of('0') != std::string::npos;
  }
  std::string out = (v < 0 && nonZero) ? "-" : "";
  out += grouping ? group(intPart) : intPart;
  if (decimals > 0) {
    out += '.';
    out += frac;
  }
  return out;
}

std::string FormatN0(std::int64_t v) {
  std::string digits = std::to_string(v);
  // The sign is cut from the text instead of negating v, which would overflow for the smallest
  // 64-bit value.
  if (v < 0) return std::string(1, '-').append(group(digits.substr(1)));
  return group(digits);
}

std::string FormatPadded(std::int64_t v, int width) {
  std::string digits = std::to_string(v);
  bool neg = v < 0;
  if (neg) digits.erase(0, 1);
  // The width counts digits only: -5 with width 3 gives "-005".
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return neg ? std::string(1, '-').append(digits) : digits;
}

std::optional<double> ParseDouble(std::string_view s) { return parseFloating<double>(s); }

std::optional<double> ParseFloat32(std::string_view s) {
  // Converts straight to float, so the text is normally rounded once and not first to double.
  auto f = parseFloating<float>(s);
  if (!f) return std::nullopt;
  return static_cast<double>(*f);
}

std::optional<std::int32_t> ParseInt32(std::string_view s) { return parseStrictInt<std::int32_t>(s); }
std::optional<std::int64_t> ParseInt64(std::string_view s) { return parseStrictInt<std::int64_t>(s); }

std::int32_t TruncToInt32(double v) { return truncTo<std::int32_t>(v); }
std::int64_t TruncToInt64(double v) { return truncTo<std::int64_t>(v); }

float RoundHalfEven(float v) {
  if (!std::isfinite(v)) return v;
  const float down = std::floor(v);
  const float diff = v - down;
  if (diff < 0.5f) return down;
  if (diff > 0.5f) return down + 1;
  // An exact half goes to the even neighbour. The floor makes this work below zero too: for -2.5
  // down is -3, which is odd, so the result is -2.
  return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

}  // namespace eng::text
