/*
 * Checks the event log as a file of JSON lines, both directly and through the analytics service
 * that writes into it. Events go in through the service and are read back from disk, so the checks
 * see the stored form. A failed write is a false result at the log and an exception one level up,
 * at the service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/timing/Clock.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/EventLog.h"
#include "support/TempDir.h"

namespace {

std::vector<nlohmann::json> lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  auto text = eng::readWholeFile(file);
  if (!text) return out;
  // Relies on a newline after each record: past the last one, start equals the size and the loop
  // ends.
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    out.push_back(nlohmann::json::parse(text->substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

TEST(EventLog, EventsAreJsonLinesWithTimeTypeAndParameters) {
  // A fixed clock makes the time stamp exact, down to the 250 ms that appear as .250Z. It is
  // global, so it is reset once the events are written.
  eng::SetClock(std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2024, 3, 1, 9, 30, 5, 250)));
  TempDir dir;
  // Nothing here creates the sub folder, so the log has to.
  plat::EventLog log(dir.path() / "sub" / "events.jsonl");
  plat::LocalAnalytics analytics(log);
  analytics.LogEvent("Click_Shop");
  analytics.LogEvent(plat::AnalyticsService::kEventPostScore, {{plat::AnalyticsService::kParameterScore, 1234}});
  analytics.LogEvent("ui", {{"item_category", "Main"}, {"item_name", std::string("bad \xff utf8")}});
  analytics.SetUserProperty("Country", "English");
  eng::SetClock(nullptr);

  auto l = lines(log.path());
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0]["time"], "2024-03-01T09:30:05.250Z");
  EXPECT_EQ(l[0]["type"], "analytics_event");
  EXPECT_EQ(l[0]["name"], "Click_Shop");
  EXPECT_TRUE(l[0]["params"].empty());
  EXPECT_EQ(l[1]["params"]["score"], 1234);
  EXPECT_EQ(l[2]["params"]["item_category"], "Main");
  // Invalid UTF-8 is replaced, the line stays valid JSON.
  EXPECT_EQ(l[2]["params"]["item_name"], "bad \xEF\xBF\xBD utf8");
  EXPECT_EQ(l[3]["type"], "analytics_user_property");
  EXPECT_EQ(l[3]["value"], "English");
}

TEST(EventLog, AnUnwritableLogIsAnErrorNotACrash) {
  TempDir dir;
  // The log's path is a folder.
  plat::EventLog log(dir.path());
  EXPECT_FALSE(log.Append("x"));
  EXPECT_FALSE(log.LastError().empty());
  plat::LocalAnalytics analytics(log);
  EXPECT_THROW(analytics.LogEvent("x"), plat::AnalyticsError);
}

TEST(EventLog, ThePathComesFromTheSettingElseTheDataFolder) {
  TempDir dir;
  eng::Settings settings;
  settings.set("data.folder", dir.str());
  EXPECT_EQ(plat::EventLog::PathFromSettings(settings), dir.path() / "events.jsonl");
  // data.folder stays set, so the check below shows that the file setting wins over it.
  settings.set("analytics.file", (dir.path() / "mine.jsonl").string());
  EXPECT_EQ(plat::EventLog::PathFromSettings(settings), dir.path() / "mine.jsonl");
}

}  // namespace
