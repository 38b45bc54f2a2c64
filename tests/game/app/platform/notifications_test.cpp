/*
 * Drives the notification manager against an in-process service and a fake clock. The fixture
 * supplies the slot list as JSON text through a hook, and pausing turns the slots still counting
 * down into scheduled notifications, which gaining focus clears again. Localized texts come back
 * as bracketed keys and failures land in a list, so tests can check both exactly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/timing/Clock.h"
#include "game/app/LocalNotificationManager.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

using eng::ticks::kPerSecond;

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is global to the engine, so it is replaced before the manager starts and put back
    // in TearDown.
    eng::SetClock(clock);
    manager = std::make_unique<LocalNotificationManager>(service);
    manager->ReadSlotList = [this] { return stored; };
    manager->Localize = [](const std::string& key) { return "[" + key + "]"; };
    manager->Report = [this](const std::string& message, const std::vector<std::string>& hints) {
      reports.push_back({message, hints});
    };
    manager->Start();
  }
  void TearDown() override { eng::SetClock(nullptr); }

  // "yyyy-MM-ddTHH:mm:ss.fffffff" of now + seconds.
  std::string at(double seconds) {
    // Counts from the fixed start time, not from the fake clock, so advancing the clock shortens
    // the wait of a slot already written.
    eng::Ticks t = now + static_cast<eng::Ticks>(seconds * kPerSecond);
    eng::CivilTime c = eng::DateTime::ToCivil(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, static_cast<long long>(c.subSecond));
    return buf;
  }
  std::string slot(const std::string& id, int state, const std::string& openTime) {
    // OpenSecond stays 3600 and RemainSecond 0 whatever the open time, so the expected delays can
    // only follow OpenTime.
    return R"({"Idx":0,"ID":")" + id + R"(","State":)" + std::to_string(state) + R"(,"ResisterTime":")" + at(-600) +
           R"(","RemainSecond":0,"OpenSecond":3600,"OpenTime":")" + openTime + R"("})";
  }

  struct Reported {
    std::string message;
    std::vector<std::string> hints;
  };
  eng::Ticks now = eng::DateTime::FromCivil(2024, 3, 1, 9, 0, 0);
  // Initialized from now, which therefore has to be declared first.
  std::shared_ptr<eng::FakeClock> clock = std::make_shared<eng::FakeClock>(now);
  plat::LocalNotifications service;
  std::unique_ptr<LocalNotificationManager> manager;
  // Empty means that no slot list was ever saved, which differs from a saved list without entries.
  std::optional<std::string> stored;
  std::vector<Reported> reports;
};

TEST_F(Notifications, PausingSchedulesTheCountingSlotsAndFocusClearsThem) {
  EXPECT_TRUE(service.Initialized());
  EXPECT_EQ(service.Badge(), 0);
  // Three of six slots qualify: Chest_1005 is in state 1, Chest_1006 opens right now and
  // Chest_1108 opened 30 seconds ago. Notification ids are running numbers from 1004, not chest
  // numbers, so Chest_1104 gets 1005 and Chest_1007 gets 1006.
  stored = R"({"ItemList":[)" + slot("Chest_1004", 2, at(3600)) + "," + slot("Chest_1005", 1, at(60)) + "," +
           slot("Chest_1104", 2, at(59.9)) + "," + slot("Chest_1006", 2, at(0)) + "," + slot("Chest_1108", 2, at(-30)) +
           "," + slot("Chest_1007", 2, at(86400 * 2 + 0.5)) + "]}";
  manager->OnPause();
  ASSERT_EQ(service.Scheduled().size(), 3u);
  const auto& s = service.Scheduled();
  EXPECT_EQ(s[0].id, 1004);
  EXPECT_EQ(s[0].delaySeconds, 3600);
  EXPECT_EQ(s[0].title, "[LocalPushTitle]");
  EXPECT_EQ(s[0].text, "[LocalPushChest_1004]");
  EXPECT_EQ(s[1].id, 1005);
  EXPECT_EQ(s[1].delaySeconds, 59);  // whole seconds, truncated
  EXPECT_EQ(s[1].text, "[LocalPushChest_1104]");
  EXPECT_EQ(s[2].id, 1006);
  EXPECT_EQ(s[2].delaySeconds, 172800);
  EXPECT_EQ(s[2].badgeNumber, -1);
  // Holds the next number to hand out, one past the last id used.
  EXPECT_EQ(manager->ScheduledNotificationId, 1007);
  EXPECT_TRUE(reports.empty());

  // A second pause numbers from 1004 again.
  clock->AdvanceSeconds(10);
  manager->OnPause();
  // Still three, because a pause replaces the earlier schedule instead of adding to it. The last
  // delay is now 172800.5 - 10 = 172790.5, cut to 172790.
  EXPECT_EQ(service.Scheduled().size(), 3u);
  EXPECT_EQ(service.Scheduled().back().id, 1006);
  EXPECT_EQ(service.Scheduled().back().delaySeconds, 172790);

  // A nonzero badge makes the reset by OnFocus visible.
  service.SetBadge(5);
  manager->OnFocus();
  EXPECT_TRUE(service.Scheduled().empty());
  EXPECT_EQ(service.Badge(), 0);
}

TEST_F(Notifications, NothingStoredNothingCountingOrUnreadableData) {
  struct Case {
    std::optional<std::string> stored;
    std::vector<std::string> reportedHints;  // empty: nothing reported
  };
  // An absent list, an empty one and an object without ItemList are normal and stay silent. Broken
  // JSON, an unreadable date or a State given as text schedules nothing and yields exactly one
  // report.
  const std::vector<Case> cases = {
      {std::nullopt, {}},
      {R"({"ItemList":[]})", {}},
      {R"({"Other":1})", {}},
      {"{not json", {"1", "2", "3"}},
      {R"({"ItemList":[{"ID":"Chest_1004","State":2,"OpenTime":"yesterday"}]})", {"1", "2", "3"}},
      {R"({"ItemList":[{"ID":"Chest_1004","State":"2"}]})", {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(nothing)"));
    stored = c.stored;
    reports.clear();
    manager->OnPause();
    EXPECT_TRUE(service.Scheduled().empty());
    if (c.reportedHints.empty()) {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].hints, c.reportedHints);
    }
  }
}

TEST_F(Notifications, OpenTimesAreReadInTheirDateForms) {
  eng::Ticks base = eng::DateTime::FromCivil(2024, 3, 1, 9, 30, 0);
  EXPECT_EQ(LocalNotificationManager::ParseDateTime("2024-03-01T09:30:00"), base);
  EXPECT_EQ(LocalNotificationManager::ParseDateTime("2024-03-01T09:30:00.5Z"), base + kPerSecond / 2);
  // An offset is subtracted to reach UTC: 18:30 at +09:00 is 09:30. Text without an offset is
  // taken as it stands.
  EXPECT_EQ(LocalNotificationManager::ParseDateTime("2024-03-01T18:30:00+09:00"), base);
  // Refused are empty text, a date without a time, February 30, eight fraction digits where a tick
  // resolves seven, and a trailing space.
  for (const char* bad :
       {"", "2024-03-01", "2024-02-30T00:00:00", "2024-03-01T09:30:00.12345678", "2024-03-01T09:30:00 "})
    EXPECT_ANY_THROW(LocalNotificationManager::ParseDateTime(bad)) << bad;
}

TEST_F(Notifications, ATappedNotificationIsKept) {
  stored = R"({"ItemList":[)" + slot("Chest_1004", 2, at(1)) + "]}";
  manager->OnPause();
  clock->AdvanceSeconds(2);
  // The slot opens after one second and the clock has moved two, so the notification is due when
  // the service is polled and can then be tapped.
  service.Poll();
  ASSERT_TRUE(service.Tap(1004));
  ASSERT_TRUE(manager->m_clickedNotification);
  EXPECT_EQ(manager->m_clickedNotification->id, 1004);
}

}  // namespace
