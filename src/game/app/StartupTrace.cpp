/*
 * Appends steps to a process-wide list that grows until Clear, each stamped with the current
 * engine's frame. The queries only read that list.
 */
#include "game/app/StartupTrace.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace {
std::vector<StartupTrace::Entry> g_entries;
bool g_echo = false;
}  // namespace

void StartupTrace::Step(const std::string& what) {
  eng::Engine* e = eng::Engine::tryCurrent();
  long long frame = e ? e->time().frameCount : 0;
  g_entries.push_back({frame, what});
  if (g_echo) {
    std::printf("[frame %lld] %s\n", frame, what.c_str());
    // Flushed at once so that the last step is visible even if the process then ends abruptly.
    std::fflush(stdout);
  }
}

const std::vector<StartupTrace::Entry>& StartupTrace::Entries() { return g_entries; }

long long StartupTrace::FrameOf(const std::string& prefix) {
  // Entries are searched oldest first: "splash" finds "splash started" before "splash: load". An
  // empty prefix matches the first entry.
  for (const auto& e : g_entries)
    if (e.step.compare(0, prefix.size(), prefix) == 0) return e.frame;
  return -1;
}

void StartupTrace::Clear() { g_entries.clear(); }
void StartupTrace::SetEcho(bool on) { g_echo = on; }

std::string StartupTrace::Dump() {
  std::string out;
  for (const auto& e : g_entries) out += "[frame " + std::to_string(e.frame) + "] " + e.step + "\n";
  return out;
}
