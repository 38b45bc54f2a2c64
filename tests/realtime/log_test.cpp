// The services' default sink writes through the game logger under its tag, so one sink and one
// switch take every line of a process.
#include <gtest/gtest.h>

#include "realtime/Log.h"
#include "realtime/server/ServerCore.h"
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

// The server's lines of one cause: a burst is written, the rest of the window is counted and told
// in one line once the window has passed; each cause has its own window.
TEST(RateLimitedLog, ABurstPerCauseThenOneSummaryLine) {
  std::vector<std::string> lines;
  int64_t now = 0;
  rt::server::RateLimitedLog log([&](rt::LogLevel, std::string_view t) { lines.emplace_back(t); }, [&] { return now; });
  const int burst = rt::server::RateLimitedLog::kBurst;
  for (int i = 0; i < 100; ++i) log.write("refusals", rt::LogLevel::Warning, "refused " + std::to_string(i));
  log.write("idle", rt::LogLevel::Info, "idle 0");
  ASSERT_EQ(lines.size(), static_cast<size_t>(burst) + 1);
  EXPECT_EQ(lines.front(), "refused 0");
  EXPECT_EQ(lines.back(), "idle 0");
  log.flush();  // the window has not passed
  EXPECT_EQ(lines.size(), static_cast<size_t>(burst) + 1);
  now += rt::server::RateLimitedLog::kWindowMs;
  log.flush();
  ASSERT_EQ(lines.size(), static_cast<size_t>(burst) + 2);
  EXPECT_EQ(lines.back(), std::to_string(100 - burst) + " more lines of refusals in the last 10 s not shown");
  // A new window writes again.
  log.write("refusals", rt::LogLevel::Warning, "refused again");
  EXPECT_EQ(lines.back(), "refused again");
}
