/*
 * Keeps scheduled notifications in memory and moves them to the delivered list when Poll finds
 * them due, updating the badge and the log and, if desktop display is on, running a program to
 * show them. Nothing is delivered between polls. Child processes are collected without waiting, at
 * each Poll and on destruction.
 */
#include "platform/notifications/LocalNotifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/analytics/EventLog.h"

extern char** environ;

namespace plat {

namespace {
// Walks the colon-separated entries and skips empty ones: "/usr/bin::/bin" tries /usr/bin, then
// /bin.
bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) {
      std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / program;
      if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

LocalNotifications::LocalNotifications(Options options, EventLog* log) : options_(std::move(options)), log_(log) {
  runner_ = [this](const std::vector<std::string>& argv) { return Spawn(argv); };
}

LocalNotifications::~LocalNotifications() { Reap(); }

bool LocalNotifications::DesktopAvailable() {
  bool session = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("DBUS_SESSION_BUS_ADDRESS");
  return session && onPath("notify-send");
}

bool LocalNotifications::Spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // The array borrows the strings' own buffers, so argv must outlive the spawn call; the closing
  // null marks its end.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, and pid is meaningful only when that is 0.
  if (rc != 0) return false;
  children_.push_back(pid);
  return true;
}

void LocalNotifications::Reap() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](pid_t pid) {
                                   int status = 0;
                                   // With WNOHANG, 0 means the child still runs and its entry
                                   // stays. A pid (it ended) or -1 (nothing to wait for) drops the
                                   // entry.
                                   return ::waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  children_.end());
}

void LocalNotifications::Record(const char* type, const LocalNotification& n) {
  if (!log_) return;
  nlohmann::ordered_json f;
  f["id"] = n.id;
  f["title"] = n.title;
  f["text"] = n.text;
  f["seconds"] = n.delaySeconds;
  log_->Append(type, f);
}

bool LocalNotifications::Initialize(bool, int, bool) {
  initialized_ = true;
  return true;
}

void LocalNotifications::SetBadge(int number) { badge_ = number; }

void LocalNotifications::ScheduleNotification(int seconds, const std::string& title, const std::string& text, int id,
                                              int badgeNumber) {
  LocalNotification n;
  n.id = id;
  n.title = title;
  n.text = text;
  n.delaySeconds = seconds;
  // A negative delay counts as 0, so -5 is due at the next Poll, while delaySeconds and the log
  // keep -5.
  n.dueUtc = eng::DateTime::UtcNow() + static_cast<eng::Ticks>(std::max(seconds, 0)) * eng::ticks::kPerSecond;
  n.badgeNumber = badgeNumber;
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [id](const auto& s) { return s.id == id; }),
                   scheduled_.end());
  scheduled_.push_back(n);
  Record("notification_scheduled", n);
}

void LocalNotifications::CancelAll() {
  // The count has to be read before the list is cleared; cancelling an empty list logs nothing.
  if (log_ && !scheduled_.empty()) log_->Append("notifications_cancelled", {{"count", scheduled_.size()}});
  scheduled_.clear();
}

void LocalNotifications::Poll() {
  Reap();
  eng::Ticks now = eng::DateTime::UtcNow();
  // Due entries leave scheduled_ before any is delivered, so a runner that schedules or cancels
  // cannot disturb the delivery loop.
  std::vector<LocalNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->dueUtc <= now) {
      due.push_back(*it);
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    // Ids 7 and 3 due at the same tick are delivered as 3, then 7; an earlier due time goes first
    // whatever its id.
    return a.dueUtc != b.dueUtc ? a.dueUtc < b.dueUtc : a.id < b.id;
  });
  for (const auto& n : due) {
    // A badge number of 0 is applied, and a negative one is skipped. When several are due, the
    // last one applied wins.
    if (n.badgeNumber >= 0) badge_ = n.badgeNumber;
    delivered_.push_back(n);
    Record("notification_delivered", n);
    // "--" ends the options, so a title or text that starts with "-" is shown as it is.
    if (options_.desktop && enabled_ && runner_)
      runner_({"notify-send", "--app-name=" + options_.appName, "--", n.title, n.text});
  }
}

bool LocalNotifications::Tap(int id) {
  // Searches from the newest, because an id that was scheduled again after delivery can appear
  // more than once.
  for (auto it = delivered_.rbegin(); it != delivered_.rend(); ++it) {
    if (it->id != id) continue;
    // The listener gets a copy, since a Poll made from inside it may grow delivered_ and move its
    // elements.
    LocalNotification n = *it;
    NotificationClicked.Invoke(n);
    return true;
  }
  return false;
}

}  // namespace plat
