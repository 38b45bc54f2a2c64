#pragma once
// Where the room and chat services write their diagnostics. The default sink writes to stderr;
// tests and tools can replace it per client or per server.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// The sink used when none is given: "[tag] level: text" lines on stderr, Debug dropped.
LogSink stderrLog(std::string tag);
// A sink that drops everything.
LogSink silentLog();

}  // namespace rt
