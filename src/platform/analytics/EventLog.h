#pragma once
// A local event log: one JSON object per line, appended to a file that a player or tester can
// read ("analytics.file", by default events.jsonl in the data folder). The analytics stand-in,
// the sharing stand-in, the notification stand-in and the URL opener write here.
//
// Every line carries "time" (UTC, ISO 8601 with milliseconds, from the engine's clock) and "type",
// then the fields given. A line is written with one append, so lines of two writers never mix.
// Texts that are not valid UTF-8 are written with replacement characters.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Settings;
}

namespace plat {

class EventLog {
 public:
  explicit EventLog(std::filesystem::path file) : path_(std::move(file)) {}
  // "analytics.file" when set, else <data folder>/events.jsonl.
  static std::filesystem::path PathFromSettings(const eng::Settings& settings);

  // Appends {"time": ..., "type": type, ...fields}. False when the line could not be written
  // (LastError tells why); nothing is thrown.
  bool Append(const std::string& type, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

  const std::filesystem::path& path() const { return path_; }
  const std::string& LastError() const { return lastError_; }

  // "2024-01-01T12:00:00.000Z" of the engine clock's UTC now.
  static std::string UtcStamp();

 private:
  std::filesystem::path path_;
  std::string lastError_;
};

}  // namespace plat
