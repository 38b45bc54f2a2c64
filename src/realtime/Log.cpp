/*
 * Builds the sinks for diagnostics, one that translates levels and forwards each line to the
 * engine's logger, and one that ignores it.
 */
#include "realtime/Log.h"

#include "engine/core/Log.h"

namespace rt {

namespace {
eng::LogLevel engineLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return eng::LogLevel::Debug;
    case LogLevel::Info: return eng::LogLevel::Info;
    case LogLevel::Warning: return eng::LogLevel::Warning;
    case LogLevel::Error: return eng::LogLevel::Error;
  }
  // Reached only by a value outside the enumeration.
  return eng::LogLevel::Error;
}
}  // namespace

LogSink stderrLog(std::string tag) {
  return [tag = std::move(tag)](LogLevel level, std::string_view text) { eng::Log(engineLevel(level), tag, text); };
}

LogSink silentLog() {
  return [](LogLevel, std::string_view) {};
}

}  // namespace rt
