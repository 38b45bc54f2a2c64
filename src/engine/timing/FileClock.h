#pragma once
// A clock that several processes share through a small file: the system clock moved by a shift,
// in a time zone of the file's choosing. The game and the local backend both read it (setting
// "clock.file"), so moving the shared clock moves both:
//
//   {"shift_seconds": 5400, "zone": "+09:00"}
//
// Both fields are optional (no shift; the system's zone). The file is read again whenever it
// changed (its modification time, size or inode), at most every `recheckSeconds` of wall time;
// a file that is missing or does not read counts as no shift in the system's zone.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "engine/timing/Clock.h"

namespace eng {

class FileClock final : public Clock {
 public:
  explicit FileClock(std::filesystem::path file, double recheckSeconds = 0);

  Ticks UtcNow() const override;
  Ticks UtcOffsetAt(Ticks utc) const override;

  // Reads the file now if it changed.
  void Reload() const;
  double ShiftSeconds() const;
  // The zone's offset, or nothing for the system's zone.
  std::optional<Ticks> Zone() const;
  const std::filesystem::path& file() const { return file_; }

  // Writes the file whole (a temporary file renamed over it). False when it cannot be written.
  static bool Write(const std::filesystem::path& file, double shiftSeconds, std::optional<Ticks> zone);
  // "+HH:MM" / "-HH:MM" of an offset, and back (nothing for a text of another form or beyond 14 h).
  static std::string ZoneText(Ticks offset);
  static std::optional<Ticks> ParseZone(const std::string& text);

 private:
  void refresh() const;

  std::filesystem::path file_;
  double recheck_;
  mutable std::mutex mutex_;
  mutable double shift_ = 0;
  mutable std::optional<Ticks> zone_;
  mutable std::string stamp_;
  mutable double checkedAt_ = -1;
};

}  // namespace eng
