#pragma once
// Placeholder text: "{0}", "{1}", ... and "{0:n0}" style number formats.
//
//   Format("{0} has {1:n0} gold", name, 12345.5)  ->  "Ann has 12,346 gold"
//
// Formats: n<k> (grouping, k decimals), f<k> (k decimals), d<k> (integers, zero padded to k
// digits), g<k> (k significant digits), r (round trip), a run of zeros such as "00" (zero
// padded). Upper and lower case alike. "{{" and "}}" are literal braces. A placeholder whose
// index has no argument, or that cannot be read, is kept as it is; an unknown format writes the
// value's default text. Floats are rounded on 7 significant digits, doubles on 15. Default
// texts: integers in decimal, doubles round-trip, floats with 7 significant digits, booleans
// "True" / "False".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng::text {

class FormatArg {
 public:
  enum class Kind { Text, Int, Double, Float, Bool };
  FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
  FormatArg(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
  FormatArg(bool b) : kind_(Kind::Bool), i_(b) {}
  FormatArg(int v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(long long v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::Int), i_(v) {}
  FormatArg(unsigned long v) : kind_(Kind::Int), i_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long long v) : kind_(Kind::Int), i_(static_cast<std::int64_t>(v)) {}
  FormatArg(double v) : kind_(Kind::Double), d_(v) {}
  FormatArg(float v) : kind_(Kind::Float), d_(v) {}

  // The argument written with a format ("" for its default text).
  std::string Write(std::string_view format) const;

 private:
  Kind kind_;
  std::string_view text_;
  std::int64_t i_ = 0;
  double d_ = 0;
};

std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args);

template <class... A>
std::string Format(std::string_view fmt, const A&... args) {
  return FormatList(fmt, {FormatArg(args)...});
}

// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace eng::text
