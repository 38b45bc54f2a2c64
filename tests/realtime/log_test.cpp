// The services' default sink writes through the game logger under its tag, so one sink and one
// switch take every line of a process.
#include <gtest/gtest.h>

#include "realtime/Log.h"
#include "support/LogCapture.h"

namespace rt {
namespace {

TEST(RealtimeLog, DefaultSinkWritesThroughTheGameLogger) {
  struct Case {
    eng::LogLevel threshold;
    std::vector<std::string> passed;
  };
  const Case cases[] = {
      {eng::LogLevel::Notice, {"warning", "error"}},        // the game with console logging off
      {eng::LogLevel::Info, {"info", "warning", "error"}},  // the room server's own choice
      {eng::LogLevel::Debug, {"debug", "info", "warning", "error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::LogLevelName(c.threshold));
    LogCapture capture;
    eng::SetLogThreshold(c.threshold);
    LogSink sink = stderrLog("rooms-client");
    sink(LogLevel::Debug, "debug");
    sink(LogLevel::Info, "info");
    sink(LogLevel::Warning, "warning");
    sink(LogLevel::Error, "error");
    EXPECT_EQ(capture.Texts("rooms-client"), c.passed);
    EXPECT_TRUE(c.passed.size() < 3 || capture.Has("rooms-client", eng::LogLevel::Info, "info"));
    EXPECT_TRUE(capture.Has("rooms-client", eng::LogLevel::Error, "error"));
  }
}

TEST(RealtimeLog, SilentSinkWritesNothing) {
  LogCapture capture;
  eng::SetLogThreshold(eng::LogLevel::Debug);
  silentLog()(LogLevel::Error, "lost");
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace rt
