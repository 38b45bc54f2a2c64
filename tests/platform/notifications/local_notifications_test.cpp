/*
 * Drives the local notification service under a fake clock: notifications are scheduled with a
 * delay in seconds, the test moves the time, and Poll delivers what has come due. A runner set by
 * the test takes the place of the desktop program, so its argument list can be checked without
 * starting a process. Only the last test spawns programs for real.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/save/AtomicFile.h"
#include "engine/timing/Clock.h"
#include "platform/analytics/EventLog.h"
#include "platform/notifications/LocalNotifications.h"
#include "support/TempDir.h"

namespace {

// The clock is global, so it is put in before each test and taken out afterwards, which keeps the
// frozen time from reaching other tests.
class Notifications : public ::testing::Test {
 protected:
  void SetUp() override { eng::SetClock(clock); }
  void TearDown() override { eng::SetClock(nullptr); }

  std::shared_ptr<eng::FakeClock> clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2024, 3, 1, 9));
  TempDir dir;
  // Must be declared after dir, whose path it is built from.
  plat::EventLog log{dir.path() / "events.jsonl"};
};

TEST_F(Notifications, DueNotificationsAreDeliveredInDueOrderAndShownWithAnArgumentVector) {
  plat::LocalNotifications service({.desktop = true, .appName = "Grumbleball"}, &log);
  std::vector<std::vector<std::string>> runs;
  service.SetRunner([&](const std::vector<std::string>& argv) {
    runs.push_back(argv);
    return true;
  });
  ASSERT_TRUE(service.Initialize(true, 0, false));
  service.ScheduleNotification(120, "Chest", "second", 1005);
  service.ScheduleNotification(60, "-t 0", "--first; rm -rf ~", 1004);
  // The same id again replaces the earlier one.
  service.ScheduleNotification(600, "Chest", "replaced", 1006);
  service.ScheduleNotification(90, "Chest", "third", 1006);
  ASSERT_EQ(service.Scheduled().size(), 3u);

  clock->AdvanceSeconds(59);
  service.Poll();
  EXPECT_TRUE(service.Delivered().empty());
  // 59 + 100 = 159 s covers the delays of 60, 90 and 120, so one poll delivers all three, by due
  // time and not in the order of scheduling. The replaced delay of 600 s would not be due yet.
  clock->AdvanceSeconds(100);
  service.Poll();
  ASSERT_EQ(service.Delivered().size(), 3u);
  EXPECT_EQ(service.Delivered()[0].id, 1004);
  EXPECT_EQ(service.Delivered()[1].id, 1006);
  EXPECT_EQ(service.Delivered()[2].id, 1005);
  EXPECT_TRUE(service.Scheduled().empty());
  ASSERT_EQ(runs.size(), 3u);
  // Title and text are single arguments after "--", whatever they hold.
  EXPECT_EQ(runs[0],
            (std::vector<std::string>{"notify-send", "--app-name=Grumbleball", "--", "-t 0", "--first; rm -rf ~"}));

  // A tap on a delivered notification reaches the listeners; an unknown id does not.
  int tapped = 0;
  service.NotificationClicked.AddListener([&](const plat::LocalNotification& n) { tapped = n.id; });
  // The listeners run before Tap returns, so tapped can be read right after it.
  EXPECT_TRUE(service.Tap(1006));
  EXPECT_EQ(tapped, 1006);
  EXPECT_FALSE(service.Tap(42));

  // The event log holds one JSON line per scheduling and delivery.
  auto text = eng::readWholeFile(log.path());
  ASSERT_TRUE(text);
  int scheduled = 0, delivered = 0;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    auto line = nlohmann::json::parse(text->substr(start, end - start));
    if (line["type"] == "notification_scheduled") ++scheduled;
    if (line["type"] == "notification_delivered") ++delivered;
    start = end + 1;
  }
  // Four for three notifications: the one that was replaced had been logged as well.
  EXPECT_EQ(scheduled, 4);
  EXPECT_EQ(delivered, 3);
}

TEST_F(Notifications, CancelAllDropsWhatWaitsAndNothingIsShownWithoutADesktop) {
  // Built without options or a log. With no desktop the runner stays unused, even when a
  // notification is delivered.
  plat::LocalNotifications service;
  int runs = 0;
  service.SetRunner([&](const std::vector<std::string>&) { return ++runs > 0; });
  service.SetBadge(3);
  EXPECT_EQ(service.Badge(), 3);
  service.ScheduleNotification(10, "a", "b", 1);
  service.ScheduleNotification(10, "a", "c", 2);
  service.CancelAll();
  clock->AdvanceSeconds(60);
  service.Poll();
  EXPECT_TRUE(service.Delivered().empty());

  // A delay of 0 is due at the next poll without moving the clock.
  service.ScheduleNotification(0, "a", "now", 3);
  service.Poll();
  EXPECT_EQ(service.Delivered().size(), 1u);
  EXPECT_EQ(runs, 0);
}

TEST_F(Notifications, SpawnRunsAProgramWithoutAShellAndFailsForAMissingOne) {
  plat::LocalNotifications service;
  // The standard program true does nothing and exits with 0, so success here means it was found
  // and run.
  EXPECT_TRUE(service.Spawn({"true"}));
  EXPECT_FALSE(service.Spawn({"grumble-no-such-program-xyz"}));
  EXPECT_FALSE(service.Spawn({}));
}

}  // namespace
