#pragma once
// An in-game debug console: a list of named buttons, each running one operation of an options
// object. Entries are offered only while the console's switch is on (the game ties it to its
// logging switch); invoking an entry while it is off does nothing.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class DebugConsole {
 public:
  struct Entry {
    std::string name;
    std::function<void()> action;
  };

  // The process's console.
  static DebugConsole& Instance();

  // Adds an entry, or replaces the action of an entry of that name.
  void Add(const std::string& name, std::function<void()> action);
  void Remove(const std::string& name);
  void Clear() { entries_.clear(); }

  // While the switch is off no entry is listed or run. Empty switch: on.
  void SetSwitch(std::function<bool()> on) { switch_ = std::move(on); }
  bool On() const { return !switch_ || switch_(); }

  // The names offered now, in the order they were added.
  std::vector<std::string> Names() const;
  // Runs the entry; false when the console is off or there is no such entry.
  bool Invoke(const std::string& name);

 private:
  std::vector<Entry> entries_;
  std::function<bool()> switch_;
};

}  // namespace plat
