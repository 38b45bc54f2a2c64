#pragma once
// Reading back the output of a scripted run (`grumbleball --script FILE`): the lines each command
// printed, by its echoed line.
#include <string>
#include <utility>
#include <vector>

namespace scriptout {

using Sections = std::vector<std::pair<std::string, std::string>>;

// The output of each command of a run, by its echoed line, in order.
inline Sections Split(const std::string& out) {
  Sections s;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (line.rfind("> ", 0) == 0) s.emplace_back(line.substr(2), "");
    else if (!s.empty() && line.rfind("grumbleball: ", 0) != 0) s.back().second += line + "\n";
    at = end + 1;
  }
  return s;
}

// What the nth command written as `command` printed.
inline std::string Of(const Sections& s, const std::string& command, int nth = 0) {
  for (const auto& [c, out] : s)
    if (c == command && nth-- == 0) return out;
  return "<no command " + command + ">";
}

inline bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

}  // namespace scriptout
