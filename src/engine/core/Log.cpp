/*
 * Filters lines by an atomic threshold and hands those that pass to the current sink, or to stderr
 * when the sink is empty. The threshold is read before the lock, so a dropped line never waits for
 * a slow sink. Sink calls and sink replacement share one mutex.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace eng {

namespace {

std::atomic<LogLevel> g_threshold{LogLevel::Notice};

// Recursive because a sink may itself call Log on the same thread, which would deadlock on a plain
// mutex.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex m;
  return m;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Notice: return "notice";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void WriteLogToStderr(LogLevel level, std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 16);
  line += '[';
  line += tag;
  line += "] ";
  line += LogLevelName(level);
  line += ": ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

LogSink SetLogSink(LogSink next) {
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  LogSink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

// Clamped when stored: Info stays Info, Error becomes Notice, so LogEnabled needs no special case
// for the levels that always pass.
void SetLogThreshold(LogLevel lowest) { g_threshold.store(lowest < LogLevel::Notice ? lowest : LogLevel::Notice); }
LogLevel LogThreshold() { return g_threshold.load(); }

bool LogEnabled(LogLevel level) { return level >= g_threshold.load(); }

void Log(LogLevel level, std::string_view tag, std::string_view text) {
  if (!LogEnabled(level)) return;
  // One line at a time; the lock also keeps a sink from being replaced while it writes.
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  if (sink()) sink()(level, tag, text);
  else WriteLogToStderr(level, tag, text);
}

}  // namespace eng
