#pragma once
// The game's one logger. A line has a level, a tag naming the part that writes it ("scene",
// "network", "character", ...) and a text; every line goes to one sink, which tests and tools can
// replace. Debug and Info lines are console logging: they pass only when the threshold lets them
// (the game sets it from its logging switch). Notice, Warning and Error lines always pass.
//
// The default sink writes "[tag] level: text" to stderr. Writing is safe from any thread: the
// room and chat servers of the realtime layer write through this logger from their own threads.
#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel {
  Debug,    // detail for whoever chases a fault
  Info,     // the trace lines of console logging
  Notice,   // a line the game writes whatever the switch says
  Warning,  // something refused or skipped; the game goes on
  Error,    // something failed
};

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view text)>;

// "debug", "info", "notice", "warning", "error".
const char* LogLevelName(LogLevel level);

// Replaces the sink and returns the one it replaced; an empty sink restores the default.
LogSink SetLogSink(LogSink sink);
// The default sink: "[tag] level: text" on stderr.
void WriteLogToStderr(LogLevel level, std::string_view tag, std::string_view text);

// Lines below this level are dropped; a threshold above Notice counts as Notice, so Notice,
// Warning and Error always pass. The default is Notice: console logging off.
void SetLogThreshold(LogLevel lowest);
LogLevel LogThreshold();
// Whether a line of this level reaches the sink now.
bool LogEnabled(LogLevel level);

// Hands the line to the sink when its level is enabled.
void Log(LogLevel level, std::string_view tag, std::string_view text);
inline void LogDebug(std::string_view tag, std::string_view text) { Log(LogLevel::Debug, tag, text); }
inline void LogInfo(std::string_view tag, std::string_view text) { Log(LogLevel::Info, tag, text); }
inline void LogNotice(std::string_view tag, std::string_view text) { Log(LogLevel::Notice, tag, text); }
inline void LogWarning(std::string_view tag, std::string_view text) { Log(LogLevel::Warning, tag, text); }
inline void LogError(std::string_view tag, std::string_view text) { Log(LogLevel::Error, tag, text); }

}  // namespace eng
