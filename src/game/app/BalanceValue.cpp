/*
 * Turns the text of one balance value into a number, a list of texts or a list of such lists, and
 * answers an empty optional for text it refuses. The floating-point readers add a finite check to
 * the engine's parsers, and both array readers use one row converter, so nested rows obey the
 * rules of a flat array.
 */
#include "game/app/BalanceValue.h"

#include <cmath>

#include "engine/json/Record.h"
#include "engine/text/Number.h"

namespace {

// One element that is neither text nor number refuses the whole array instead of being skipped, so
// positions never shift. ["10", 2] gives "10" and "2"; [1, null] gives nothing; [] gives an empty
// list.
std::optional<std::vector<std::string>> arrayFrom(const eng::json::Json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(j.size());
  for (const auto& e : j) {
    if (e.is_string()) out.push_back(e.get<std::string>());
    else if (e.is_number()) out.push_back(e.dump());
    else return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<int32_t> BalanceValue::ParseInt(std::string_view text) { return eng::text::ParseInt32(text); }
std::optional<int64_t> BalanceValue::ParseLong(std::string_view text) { return eng::text::ParseInt64(text); }

std::optional<float> BalanceValue::ParseSingle(std::string_view text) {
  auto v = ParseSingleWidened(text);
  if (!v) return std::nullopt;
  // Narrowing loses nothing here, since the value was already rounded to a 32-bit float.
  return static_cast<float>(*v);
}

std::optional<double> BalanceValue::ParseSingleWidened(std::string_view text) {
  auto v = eng::text::ParseFloat32(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<double> BalanceValue::ParseDouble(std::string_view text) {
  auto v = eng::text::ParseDouble(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<std::vector<std::string>> BalanceValue::ParseArray(std::string_view text) {
  try {
    return arrayFrom(eng::json::parse(text));
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
}

std::optional<std::vector<std::vector<std::string>>> BalanceValue::ParseArrayOfArrays(std::string_view text) {
  try {
    auto j = eng::json::parse(text);
    if (!j.is_array()) return std::nullopt;
    std::vector<std::vector<std::string>> out;
    for (const auto& row : j) {
      auto r = arrayFrom(row);
      if (!r) return std::nullopt;
      out.push_back(std::move(*r));
    }
    return out;
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
}
