#include "realtime/Log.h"

#include <cstdio>

namespace rt {

LogSink stderrLog(std::string tag) {
  return [tag = std::move(tag)](LogLevel level, std::string_view text) {
    if (level == LogLevel::Debug) return;
    const char* name = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %s: %.*s\n", tag.c_str(), name, static_cast<int>(text.size()), text.data());
  };
}

LogSink silentLog() {
  return [](LogLevel, std::string_view) {};
}

}  // namespace rt
