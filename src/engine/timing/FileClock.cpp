/*
 * Serves UTC time and a zone offset from the system clock, adjusted by a shift and a zone cached
 * from a JSON file. UtcNow and UtcOffsetAt go through ShiftSeconds and Zone, which lock the mutex
 * and call refresh to bring the cache up to date before reading it. refresh does not lock, so its
 * callers must hold the mutex. Write is static and touches no cache; a clock notices the new file
 * through its stamp.
 */
#include "engine/timing/FileClock.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/json/Record.h"

namespace eng {

namespace {

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string stampOf(const std::filesystem::path& file) {
  struct stat st {};
  // A fixed stamp makes absence one more state to compare, so the file is not opened again until
  // stat succeeds.
  if (::stat(file.c_str(), &st) != 0) return "missing";
  return std::to_string(st.st_ino) + "/" + std::to_string(st.st_size) + "/" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

FileClock::FileClock(std::filesystem::path file, double recheckSeconds)
    : file_(std::move(file)), recheck_(recheckSeconds) {
  Reload();
}

std::string FileClock::ZoneText(Ticks offset) {
  const long long minutes = std::llabs(offset / ticks::kPerMinute);
  char b[16];
  std::snprintf(b, sizeof b, "%c%02lld:%02lld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return b;
}

std::optional<Ticks> FileClock::ParseZone(const std::string& t) {
  if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || t[3] != ':') return std::nullopt;
  for (size_t i : {1u, 2u, 4u, 5u})
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  const int h = (t[1] - '0') * 10 + (t[2] - '0');
  const int m = (t[4] - '0') * 10 + (t[5] - '0');
  // The limit applies to the total, so +14:00 (840 minutes) passes and +14:01 (841) does not.
  if (m > 59 || h * 60 + m > 14 * 60) return std::nullopt;
  const Ticks offset = (h * 60 + m) * ticks::kPerMinute;
  return t[0] == '-' ? -offset : offset;
}

void FileClock::refresh() const {
  const double now = wallSeconds();
  // With a recheck of 0 the difference is never below it, so each call stats the file; a negative
  // checkedAt_ bypasses the interval.
  if (checkedAt_ >= 0 && now - checkedAt_ < recheck_) return;
  checkedAt_ = now;
  const std::string stamp = stampOf(file_);
  if (stamp == stamp_) return;
  // Stored before the read: a file replaced meanwhile gives another stamp at the next check, and
  // one that does not parse is not parsed again until it changes.
  stamp_ = stamp;
  shift_ = 0;
  zone_.reset();
  std::ifstream in(file_);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const json::Json j = json::parse(text.str());
    if (!j.is_object()) return;
    if (auto s = j.find("shift_seconds"); s != j.end() && s->is_number()) shift_ = s->get<double>();
    if (auto z = j.find("zone"); z != j.end() && z->is_string()) zone_ = ParseZone(z->get<std::string>());
  } catch (const std::exception&) {
    // The shift may already be set when a later step throws.
    shift_ = 0;
    zone_.reset();
  }
}

void FileClock::Reload() const {
  std::lock_guard<std::mutex> lock(mutex_);
  checkedAt_ = -1;
  refresh();
}

double FileClock::ShiftSeconds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  refresh();
  return shift_;
}

std::optional<Ticks> FileClock::Zone() const {
  std::lock_guard<std::mutex> lock(mutex_);
  refresh();
  return zone_;
}

Ticks FileClock::UtcNow() const {
  const Ticks system = SystemClock().UtcNow();
  return system + static_cast<Ticks>(std::llround(ShiftSeconds() * ticks::kPerSecond));
}

Ticks FileClock::UtcOffsetAt(Ticks utc) const {
  if (auto z = Zone()) return *z;
  return SystemClock().UtcOffsetAt(utc);
}

bool FileClock::Write(const std::filesystem::path& file, double shiftSeconds, std::optional<Ticks> zone) {
  json::Json j = json::Json::object();
  j["shift_seconds"] = shiftSeconds;
  if (zone) j["zone"] = ZoneText(*zone);
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    // The inner scope closes the stream, so the text is flushed before the rename.
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    out << j.dump() << "\n";
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace eng
