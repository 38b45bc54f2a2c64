/*
 * Builds one JSON line per event and appends it to a file. Append opens and closes the file on
 * each call, so no descriptor is held between events. A failure is returned as false with its text
 * kept in lastError_ until a later append succeeds.
 */
#include "platform/analytics/EventLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"

namespace plat {

std::filesystem::path EventLog::PathFromSettings(const eng::Settings& settings) {
  const std::string& file = settings.get("analytics.file");
  if (!file.empty()) return file;
  return std::filesystem::path(settings.dataFolder()) / "events.jsonl";
}

std::string EventLog::UtcStamp() {
  eng::Ticks now = eng::DateTime::UtcNow();
  eng::CivilTime c = eng::DateTime::ToCivil(now);
  char buf[40];
  // Milliseconds are cut off, not rounded, so the value stays within 000 to 999.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", c.year, c.month, c.day, c.hour, c.minute,
                c.second, static_cast<int>(c.subSecond / eng::ticks::kPerMillisecond));
  return buf;
}

bool EventLog::Append(const std::string& type, const nlohmann::ordered_json& fields) {
  nlohmann::ordered_json line;
  line["time"] = UtcStamp();
  line["type"] = type;
  // A field named "time" or "type" would replace the value set above; anything but an object adds
  // no fields.
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = *it;
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

  std::error_code ec;
  // The error code is not examined: if the folder is missing, the open below fails and gives the
  // reason.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    lastError_ = "cannot open " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    // write may accept only part of the text, so the loop continues from the first unwritten byte.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastError_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // A close error is recorded only if the writes succeeded, which keeps the first error.
  if (::close(fd) != 0 && ok) {
    lastError_ = "cannot close " + path_.string() + ": " + std::strerror(errno);
    ok = false;
  }
  if (ok) lastError_.clear();
  return ok;
}

}  // namespace plat
