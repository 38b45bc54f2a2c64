/*
 * Keeps a list of named actions for the process and runs them by name; listing and running ask the
 * switch anew on each call, while adding and removing ignore it.
 */
#include "platform/debug/DebugConsole.h"

#include <algorithm>

namespace plat {

DebugConsole& DebugConsole::Instance() {
  static DebugConsole console;
  return console;
}

void DebugConsole::Add(const std::string& name, std::function<void()> action) {
  // Replacing in place keeps names unique and the entry's position unchanged.
  for (auto& e : entries_)
    if (e.name == name) {
      e.action = std::move(action);
      return;
    }
  entries_.push_back({name, std::move(action)});
}

void DebugConsole::Remove(const std::string& name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }),
                 entries_.end());
}

std::vector<std::string> DebugConsole::Names() const {
  std::vector<std::string> out;
  if (!On()) return out;
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

bool DebugConsole::Invoke(const std::string& name) {
  if (!On()) return false;
  for (const auto& e : entries_)
    if (e.name == name) {
      // A copy: the action may change the list.
      auto action = e.action;
      // An entry with an empty action still counts as found, so the result is true.
      if (action) action();
      return true;
    }
  return false;
}

}  // namespace plat
