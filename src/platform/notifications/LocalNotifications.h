#pragma once
// The local-notification service as the game uses it: initialise, ask whether notifications are
// enabled, set the application badge, schedule a notification after a number of seconds with a
// title, a text and an id, cancel them all, and hear of the user tapping one.
//
// The local stand-in keeps what is scheduled (a tester reads it from Scheduled() and from the
// event log, when one is given) and delivers a notification once it is due, on Poll. On a desktop
// with a notification service it shows delivered notifications through "notify-send", run with
// an argument vector (never through a shell); without one, delivery is only recorded. Due times
// are read from the engine's clock.
#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include "engine/timing/Clock.h"
#include "engine/ui/Event.h"

namespace plat {

class EventLog;

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  int delaySeconds = 0;
  eng::Ticks dueUtc = 0;
  int badgeNumber = -1;  // -1 leaves the badge as it is
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  // True when the service is ready.
  virtual bool Initialize(bool willHandleReceivedNotifications, int startId, bool incrementalId) = 0;
  virtual bool AreNotificationsEnabled() const = 0;
  virtual void SetBadge(int number) = 0;
  // A notification with the same id replaces the one scheduled before.
  virtual void ScheduleNotification(int seconds, const std::string& title, const std::string& text, int id,
                                    int badgeNumber = -1) = 0;
  virtual void CancelAll() = 0;
  // Raised when the user taps a delivered notification.
  eng::Event<const LocalNotification&> NotificationClicked;
};

class LocalNotifications : public LocalNotificationService {
 public:
  // Runs a program with its arguments; true when it could be started.
  using Runner = std::function<bool(const std::vector<std::string>& argv)>;

  struct Options {
    bool desktop = false;  // show delivered notifications with notify-send
    std::string appName = "Grumbleball";
  };
  explicit LocalNotifications(Options options, EventLog* log = nullptr);
  LocalNotifications() : LocalNotifications(Options{}) {}
  ~LocalNotifications() override;

  // Desktop notifications are possible: a graphical or D-Bus session and notify-send on PATH.
  static bool DesktopAvailable();
  // posix_spawnp of argv[0] with argv, standard streams to /dev/null; the child is reaped later.
  bool Spawn(const std::vector<std::string>& argv);

  bool Initialize(bool willHandleReceivedNotifications, int startId, bool incrementalId) override;
  bool AreNotificationsEnabled() const override { return enabled_; }
  void SetBadge(int number) override;
  void ScheduleNotification(int seconds, const std::string& title, const std::string& text, int id,
                            int badgeNumber = -1) override;
  void CancelAll() override;

  // Delivers the notifications that are due (in due order, then id order).
  void Poll();
  // The user taps a delivered notification (a tester's command); false when none has that id.
  bool Tap(int id);

  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
  const std::vector<LocalNotification>& Delivered() const { return delivered_; }
  int Badge() const { return badge_; }
  bool Initialized() const { return initialized_; }
  void SetEnabled(bool on) { enabled_ = on; }
  // Replaces the program runner (tests); the default spawns.
  void SetRunner(Runner runner) { runner_ = std::move(runner); }

 private:
  void Record(const char* type, const LocalNotification& n);
  void Reap();

  Options options_;
  EventLog* log_;
  Runner runner_;
  bool initialized_ = false;
  bool enabled_ = true;
  int badge_ = 0;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> delivered_;
  std::vector<pid_t> children_;
};

}  // namespace plat
