#pragma once
// Where the room and chat services write their diagnostics. The default sink hands each line to
// the engine's logger under the sink's tag; tests and tools can replace it per client or per
// server.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// The sink used when none is given: the engine's logger with this tag (its default writes
// "[tag] level: text" lines on stderr; Debug and Info only with console logging on).
LogSink stderrLog(std::string tag);
// A sink that drops everything.
LogSink silentLog();

}  // namespace rt
