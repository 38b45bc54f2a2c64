/*
 * Expands placeholder templates into text. FormatList scans the template once from left to right,
 * copies plain characters and hands each readable placeholder to FormatArg::Write. Write picks a
 * number writer from Number.h by the argument's kind and the format's letter. Bad input falls back
 * instead of failing: an unreadable placeholder is copied unchanged, and a format that doesn't fit
 * the argument gives its default text.
 */
#include "engine/text/Format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "engine/text/Number.h"

namespace eng::text {

namespace {

// Reads "<letter><digits>" (digits optional); false when the format is not of that shape.
bool standardFormat(std::string_view f, char& letter, int& precision, bool& hasPrecision) {
  if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(f[0])));
  hasPrecision = f.size() > 1;
  // Stays 0 when no digits follow, so the caller needs hasPrecision to tell "n" from "n0".
  precision = 0;
  if (!hasPrecision) return true;
  if (f.size() > 3) return false;
  auto r = std::from_chars(f.data() + 1, f.data() + f.size(), precision);
  // The whole tail must be consumed; "n2x" stops at the x and is refused.
  return r.ec == std::errc() && r.ptr == f.data() + f.size();
}

}  // namespace

std::string FormatArg::Write(std::string_view format) const {
  auto defaultText = [&]() -> std::string {
    switch (kind_) {
      case Kind::Text: return std::string(text_);
      case Kind::Bool: return i_ ? "True" : "False";
      case Kind::Int: return std::to_string(i_);
      case Kind::Double: return FormatRoundTrip(d_);
      case Kind::Float: return FormatFloat(static_cast<float>(d_));
    }
    return {};
  };
  if (format.empty() || kind_ == Kind::Text || kind_ == Kind::Bool) return defaultText();

  bool isInt = kind_ == Kind::Int;
  // Large integers lose digits as a double, so the branches that can work on i_ directly do so.
  double value = isInt ? static_cast<double>(i_) : d_;
  const int significant = kind_ == Kind::Float ? 7 : 15;
  if (format.find_first_not_of('0') == std::string_view::npos) {
    // "00": whole number padded with zeros.
    std::int64_t whole = isInt ? i_ : TruncToInt64(std::round(value));  // half away from zero
    return FormatPadded(whole, static_cast<int>(format.size()));
  }
  char letter = 0;
  int precision = 0;
  bool hasPrecision = false;
  if (!standardFormat(format, letter, precision, hasPrecision)) return defaultText();
  switch (letter) {
    case 'n':
      // Precision is 0 for bare "n" too, so the integer 1234 gives "1,234" for both "n" and "n0",
      // while a double with bare "n" gets two decimals.
      if (isInt && precision == 0) return FormatN0(i_);
      return FormatFixed(value, hasPrecision ? precision : 2, true, significant);
    case 'f':
      if (isInt && precision == 0) return std::to_string(i_);
      return FormatFixed(value, hasPrecision ? precision : 2, false, significant);
    case 'd':
      if (!isInt) return defaultText();
      return FormatPadded(i_, precision);
    case 'g':
      if (isInt && !hasPrecision) return std::to_string(i_);
      if (!hasPrecision || precision == 0) return defaultText();
      return FormatGeneral(value, precision);
    // Nine significant digits are enough for a float to read back unchanged; the 7 of the default
    // text are not.
    case 'r': return kind_ == Kind::Float ? FormatGeneral(value, 9) : FormatRoundTrip(value);
    default: return defaultText();
  }
}

std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::vector<const FormatArg*> list;
  for (auto& a : args) list.push_back(&a);
  std::string out;
  out.reserve(fmt.size() + 16);
  size_t i = 0;
  while (i < fmt.size()) {
    char c = fmt[i];
    // Doubled braces must be tested before placeholders: "{{0}}" then gives "{0}" and never looks
    // up argument 0.
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = fmt.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view inside = fmt.substr(i + 1, close - i - 1);
        std::string_view index = inside, format;
        if (auto colon = inside.find(':'); colon != std::string_view::npos) {
          index = inside.substr(0, colon);
          format = inside.substr(colon + 1);
        }
        size_t n = 0;
        auto r = std::from_chars(index.data(), index.data() + index.size(), n);
        // On failure only the "{" is copied and the scan goes on right after it, so "{a{0}" with
        // the argument 5 gives "{a5".
        if (!index.empty() && r.ec == std::errc() && r.ptr == index.data() + index.size() && n < list.size()) {
          // The written text is not scanned again, so braces inside an argument stay as they are.
          out += list[n]->Write(format);
          i = close + 1;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern matches at pos without moving it on, so the loop below would never end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    // Searching resumes after the match in the source, so replacing "a" with "aa" ends, and "aaa"
    // with "aa" replaced by "b" gives "ba".
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace eng::text
