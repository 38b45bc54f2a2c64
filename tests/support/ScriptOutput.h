#pragma once
// Reading back a scripted run's output (docs/scripts.md): each command is echoed as "> command",
// and what it printed follows until the next echo.
#include <string>
#include <utility>
#include <vector>

namespace scriptout {

using Sections = std::vector<std::pair<std::string, std::string>>;

inline bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

// The output of each command, by its echoed line (without "> "), in order. The binary's own
// report lines ("grumbleball: ...") are left out, and with `dropLogLines` the game log's lines
// ("[tag] ...") too.
inline Sections Split(const std::string& out, bool dropLogLines = false) {
  Sections s;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    if (line.rfind("> ", 0) == 0) s.emplace_back(line.substr(2), "");
    else if (!s.empty() && line.rfind("grumbleball: ", 0) != 0 && !(dropLogLines && line.rfind("[", 0) == 0))
      s.back().second += line + "\n";
    at = end + 1;
  }
  return s;
}

// The output of the nth command echoed as `command` exactly.
inline std::string Of(const Sections& s, const std::string& command, int nth = 0) {
  for (const auto& [c, out] : s)
    if (c == command && nth-- == 0) return out;
  return "<no command " + command + ">";
}

// The output of section i, or nothing.
inline std::string At(const Sections& s, size_t i) { return i < s.size() ? s[i].second : std::string(); }

}  // namespace scriptout
