#pragma once
// Number text as the game writes and reads it.
//
// Formatting: round-trip text for doubles (shortest text that reads back to the same value;
// plain digits for decimal exponents -5 < e < 15, else "1.5E+20" / "1E-05"); the 7-digit general
// format of single-precision values ("0.3", "1.234568E+07"); "{0:n0}"-style grouping with ","
// and rounding half away from zero (on the value's 15 significant digits, so 2.4999999999999996
// shows as 3).
//
// Parsing: decimal text with optional surrounding spaces, a leading "+" or "-", "," between
// integer digits, a fraction, an exponent, or "Infinity", "-Infinity", "NaN"; 32-bit parsing
// rounds to single precision and widens ("1.1" reads 1.100000023841858). A value outside the
// type's range or malformed text gives no value. Integer parsing is strict: an optional "-"
// and digits only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng::text {

std::string FormatRoundTrip(double v);
// General format with `digits` significant digits (7 is the single-precision default).
std::string FormatGeneral(double v, int digits);
inline std::string FormatFloat(float v) { return FormatGeneral(v, 7); }
// Fixed decimals with optional "," grouping, rounded half away from zero on the value's first
// `significant` digits (7 for single-precision values).
std::string FormatFixed(double v, int decimals, bool grouping, int significant = 15);
inline std::string FormatN0(double v) { return FormatFixed(v, 0, true); }
std::string FormatN0(std::int64_t v);
inline std::string FormatN0(int v) { return FormatN0(static_cast<std::int64_t>(v)); }
// Integer digits padded with zeros to at least `width`.
std::string FormatPadded(std::int64_t v, int width);

std::optional<double> ParseDouble(std::string_view s);
std::optional<double> ParseFloat32(std::string_view s);
std::optional<std::int32_t> ParseInt32(std::string_view s);
std::optional<std::int64_t> ParseInt64(std::string_view s);

// Truncation toward zero; values beyond the type's range give its limit, NaN gives 0.
std::int32_t TruncToInt32(double v);
std::int64_t TruncToInt64(double v);
// A value computed in single precision, as game arithmetic on floats does.
inline float ToFloat(double v) { return static_cast<float>(v); }
// The nearest whole number in single precision, halves to the even one (12.5 gives 12, 13.5
// gives 14).
float RoundHalfEven(float v);

}  // namespace eng::text
