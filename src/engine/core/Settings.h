#pragma once
// Deployment settings: one table of keys with development defaults, overridden by a settings file
// (JSON object of key -> string) and then by environment variables.
//
// The environment name of a key is "GRUMBLE_" + the key upper-cased with '.' turned into '_'
// ("backend.host" -> GRUMBLE_BACKEND_HOST). The settings file is the one named by
// GRUMBLE_SETTINGS, else "$XDG_CONFIG_HOME/grumbleball/settings.json" (or ~/.config/...) when it
// exists. Secret values are never printed: describe() shows them as "<set>".
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

struct SettingInfo {
  std::string key;
  std::string defaultValue;
  bool secret = false;
  std::string help;
};

class Settings {
 public:
  // The process-wide settings, loaded on first use from file and environment.
  static Settings& instance();

  // A fresh table of defaults only (tests build their own).
  Settings();

  // Value of a known key; throws std::out_of_range for a key that is not in the table.
  const std::string& get(const std::string& key) const;
  int getInt(const std::string& key, int fallback = 0) const;
  bool getBool(const std::string& key) const;  // "1", "true", "yes", "on" (any case) are true
  void set(const std::string& key, const std::string& value);

  // Reads a settings file (JSON object); unknown keys are reported in the returned list. A file
  // that is not valid JSON is an error naming the file, line and column, never the text read.
  std::vector<std::string> loadFile(const std::string& path);
  struct TextPosition {
    size_t line = 1;
    size_t column = 1;
  };
  // Line and column (from 1) of the byte the JSON parser stopped at (its 1-based count).
  static TextPosition positionOf(const std::string& text, size_t byte);
  void loadEnvironment();
  // Resets to defaults, then applies the default file and the environment.
  void reload();

  // Every setting with its value; secrets shown as "<set>".
  std::string describe() const;
  static const std::vector<SettingInfo>& table();

  // The data folder, created when missing.
  std::string dataFolder() const;

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace eng
