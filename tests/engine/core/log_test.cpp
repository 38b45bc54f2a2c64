// The game logger: which levels pass at which threshold, the sink and its replacement, the
// default stderr line, and lines written from several threads at once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

using eng::LogLevel;

// In ascending severity; the tests compare levels with >=, so they rely on the enum being declared
// in this order too.
constexpr LogLevel kLevels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Notice, LogLevel::Warning, LogLevel::Error};

TEST(GameLog, ThresholdDecidesWhichLevelsReachTheSink) {
  struct Case {
    LogLevel threshold;
    LogLevel lowestPassing;
  };
  // Notice and above always pass: a threshold above Notice is taken as Notice.
  const Case cases[] = {{LogLevel::Debug, LogLevel::Debug},
                        {LogLevel::Info, LogLevel::Info},
                        {LogLevel::Notice, LogLevel::Notice},
                        {LogLevel::Warning, LogLevel::Notice},
                        {LogLevel::Error, LogLevel::Notice}};
  for (const Case& c : cases) {
    SCOPED_TRACE(eng::LogLevelName(c.threshold));
    LogCapture capture;
    eng::SetLogThreshold(c.threshold);
    for (LogLevel level : kLevels) {
      // Each line's text is its own level name, so the captured texts are the list of levels that
      // passed. With the threshold at Warning, that list is the names of Notice, Warning and
      // Error.
      eng::Log(level, "t", eng::LogLevelName(level));
      // LogEnabled has to agree with what the sink really gets, as callers may ask it before
      // building a line.
      EXPECT_EQ(eng::LogEnabled(level), level >= c.lowestPassing) << eng::LogLevelName(level);
    }
    std::vector<std::string> expected;
    for (LogLevel level : kLevels)
      if (level >= c.lowestPassing) expected.push_back(eng::LogLevelName(level));
    EXPECT_EQ(capture.Texts("t"), expected);
  }
}

TEST(GameLog, ConsoleLoggingIsOffUntilSwitchedOn) {
  LogCapture capture;
  // With the threshold at Notice, the info and debug lines below are dropped and the warning
  // passes.
  EXPECT_EQ(eng::LogThreshold(), LogLevel::Notice);
  eng::LogInfo("t", "dropped");
  eng::LogDebug("t", "dropped");
  eng::LogWarning("t", "kept");
  EXPECT_EQ(capture.Texts("t"), std::vector<std::string>{"kept"});
}

TEST(GameLog, ReplacedSinkGetsLevelTagAndTextAndThePreviousComesBack) {
  std::vector<std::string> first, second;
  eng::LogSink before = eng::SetLogSink([&](LogLevel l, std::string_view tag, std::string_view text) {
    first.push_back(std::string(eng::LogLevelName(l)) + "|" + std::string(tag) + "|" + std::string(text));
  });
  eng::LogError("scene", "no root");
  // SetLogSink hands back the sink it replaces, so this holds the first lambda. Sinks are swapped,
  // not chained: the notice below reaches only the second list.
  eng::LogSink replaced =
      eng::SetLogSink([&](LogLevel, std::string_view, std::string_view text) { second.push_back(std::string(text)); });
  eng::LogNotice("data", "ResetDatas ()");
  // Putting the first sink back (as a test fixture does) sends lines there again.
  eng::SetLogSink(std::move(replaced));
  eng::LogWarning("popup", "unknown type");
  // The lambdas refer to this test's local vectors, so the earlier sink must be back before those
  // go out of scope.
  eng::SetLogSink(std::move(before));
  EXPECT_EQ(first, (std::vector<std::string>{"error|scene|no root", "warning|popup|unknown type"}));
  EXPECT_EQ(second, std::vector<std::string>{"ResetDatas ()"});
}

TEST(GameLog, DefaultSinkWritesTaggedLinesToStderr) {
  // An empty sink selects the default one, which writes to stderr.
  eng::LogSink before = eng::SetLogSink({});
  testing::internal::CaptureStderr();
  eng::LogWarning("match", "refused the call X");
  eng::LogInfo("match", "dropped while console logging is off");
  eng::LogError("scene", "the scene Main_TX417 has no root object Main");
  std::string err = testing::internal::GetCapturedStderr();
  eng::SetLogSink(std::move(before));
  // A line is the tag in brackets, the level name, a colon and the text; the info line leaves no
  // trace at the default threshold.
  EXPECT_EQ(err,
            "[match] warning: refused the call X\n"
            "[scene] error: the scene Main_TX417 has no root object Main\n");
}

TEST(GameLog, LinesFromSeveralThreadsArriveWholeAndOnce) {
  LogCapture capture;
  constexpr int kThreads = 4, kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      // Thread number and counter make each text unique, such as "2:17", so a line delivered twice
      // can be told from two different lines.
      for (int i = 0; i < kLines; ++i) eng::LogWarning("thread", std::to_string(t) + ":" + std::to_string(i));
    });
  // All writers must have finished before the texts are read, and a std::thread still joinable
  // when destroyed would end the program.
  for (auto& th : threads) th.join();
  std::vector<std::string> texts = capture.Texts("thread");
  ASSERT_EQ(texts.size(), static_cast<size_t>(kThreads * kLines));
  // The count above is 4 * 500 = 2000; a set of the same size means no text came twice, so no
  // repeat can hide a lost line.
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
}

}  // namespace
