#pragma once
// A record of the start-up steps and the frame on which each ran. The game binary prints it with
// --trace; tests read it to check the order of the start-up.
#include <string>
#include <vector>

class StartupTrace {
 public:
  struct Entry {
    long long frame = 0;
    std::string step;
  };

  // Records a step on the current frame (0 before the first frame) and prints it when echo is on.
  static void Step(const std::string& what);
  static const std::vector<Entry>& Entries();
  // Frame of the first entry that starts with `prefix`, or -1.
  static long long FrameOf(const std::string& prefix);
  static bool Has(const std::string& prefix) { return FrameOf(prefix) >= 0; }
  static void Clear();
  static void SetEcho(bool on);
  static std::string Dump();
};
