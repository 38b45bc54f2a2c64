#pragma once
// Player preferences: small string and int values by key, kept in one file of the data folder.
//
// Every change is written through to disk at once, as one record appended to the file's journal
// and flushed (see Journal.h), unless auto-save is switched off, in which case save() writes the
// pending changes as one record. A key holds either a string or an int; reading it as the other
// type gives the default.
//
// A file that cannot be read (damaged, truncated, unknown format) is moved aside as
// "<name>.damaged", the preferences start empty, and loadError() tells what happened so the game
// can report it. Nothing is thrown from reads; writes throw SaveError(Io) when the disk refuses
// them (the value is kept in memory and written with the next successful save).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/save/Journal.h"

namespace eng {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "playerprefs.bin";

  explicit PlayerPrefs(std::filesystem::path folder, std::string fileName = kFileName);
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;
  // The preferences of the process, in eng::Settings::instance().dataFolder().
  static PlayerPrefs& instance();

  void setString(const std::string& key, const std::string& value);
  std::string getString(const std::string& key, const std::string& fallback = "");
  // The string under the key, or nothing when absent or not a string.
  std::optional<std::string> findString(const std::string& key);
  void setInt(const std::string& key, int32_t value);
  int32_t getInt(const std::string& key, int32_t fallback = 0);
  bool hasKey(const std::string& key);
  // The string keys that start with `prefix`, in key order.
  std::vector<std::string> stringKeysWithPrefix(const std::string& prefix);
  void deleteKey(const std::string& key);
  void deleteAll();

  void save();
  // Changes that are not on disk yet (a write the disk refused, or auto-save off).
  bool unsaved() const { return dirty_; }
  void setAutoSave(bool on) { autoSave_ = on; }
  bool autoSave() const { return autoSave_; }
  // Called with the file's path after every write of it to disk (each one a flushed write).
  void setWriteHook(std::function<void(const std::filesystem::path&)> hook) { writeHook_ = std::move(hook); }
  // Reads the file again, dropping unsaved changes.
  void reload();

  std::optional<std::string> loadError() const { return loadError_; }
  std::filesystem::path path() const { return folder_ / fileName_; }
  size_t size();

 private:
  using Value = std::variant<std::string, int32_t>;
  void ensureLoaded();
  void changed(const std::string& key, std::optional<Value> value);

  std::filesystem::path folder_;
  std::string fileName_;
  std::map<std::string, Value> values_;
  // Changes not on disk yet: a reset first (deleteAll), then these keys (nothing = deleted).
  bool pendingReset_ = false;
  std::map<std::string, std::optional<Value>> pending_;
  JournalFile journal_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool autoSave_ = true;
  bool unreadable_ = false;
  std::optional<std::string> loadError_;
  std::function<void(const std::filesystem::path&)> writeHook_;
};

}  // namespace eng
