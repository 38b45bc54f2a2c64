#pragma once
// Readers for the text forms of balance values. Each returns nothing when the text does not have
// the form, so the caller decides whether that is an error to report or a default to keep.
//
//   integer  decimal digits with an optional leading '-'; no spaces, no '+', no fraction; 32-bit
//   single   a decimal number as the game's number reader takes it, rounded to the nearest 32-bit
//            float and widened to double, so "1.1" reads 1.100000023841858
//   double   the same, rounded to the nearest 64-bit double
// Numbers must be finite: "NaN" and "Infinity" are refused.
//   array    a JSON array of strings (numbers are taken as their JSON text)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BalanceValue {
 public:
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<int64_t> ParseLong(std::string_view text);
  static std::optional<float> ParseSingle(std::string_view text);
  static std::optional<double> ParseSingleWidened(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
  static std::optional<std::vector<std::string>> ParseArray(std::string_view text);
  // A JSON array of such arrays.
  static std::optional<std::vector<std::vector<std::string>>> ParseArrayOfArrays(std::string_view text);
};
