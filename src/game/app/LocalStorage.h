#pragma once
// What every local store of the game shares: the player preferences and the save files of the
// data folder, the save-file password, the store id that names the files, the clock, and the
// path by which storage failures are reported. Also the enciphered player-preferences helper:
// values kept there are enciphered with the protocol's text cipher.
//
// Reads never throw: a failure is reported under SaveFileStore and the read answers nothing.
//
// Damaged files recover: a save file that no longer opens (cut short, altered, written under
// another password) is set aside as "<file>.damaged" and reported once, and a fresh file is
// rebuilt from the preference copies that every store keeps of its values (the entry of a tag T
// of the file "<Name>_<A>.es" is "<Name>_<A>" + T). A preference file that does not read is set
// aside the same way (the values then come from the save files). Later reads and writes work.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/save/PlayerPrefs.h"
#include "engine/save/SaveFile.h"
#include "game/app/ZarqErrorManager.h"

namespace eng {
class Settings;
}

class LocalStorage {
 public:
  using Reporter = std::function<void(ZarqErrorManager::ErrorTitle, const std::string&)>;

  // Ticks: 100 ns units since 0001-01-01; the Unix epoch in ticks.
  static constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
  static constexpr int64_t kTicksPerSecond = 10000000LL;

  LocalStorage(std::filesystem::path dataFolder, const eng::Settings& settings);
  // The storage of the process: the data folder and settings of eng::Settings::instance().
  static LocalStorage& instance();

  eng::PlayerPrefs& prefs() { return prefs_; }
  eng::SaveFiles& files() { return files_; }
  // File encryption on, with the save-file password.
  const eng::SaveSettings& encrypted() const { return encrypted_; }
  const eng::Settings& settings() const { return settings_; }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // The store id (AppSwitch.AppID) that names the files and preference entries: 47 or 48.
  int appId() const { return appId_; }
  void setAppId(int id) { appId_ = id; }
  bool isIOS() const { return appId_ == 48; }

  // Failures go to the reporter; by default ZarqErrorManager::Report.
  void setReporter(Reporter r) { reporter_ = std::move(r); }
  void report(const std::string& message,
              ZarqErrorManager::ErrorTitle title = ZarqErrorManager::ErrorTitle::SaveFileStore);

  // UTC now in ticks; the game's clock (eng::CurrentClock, the system clock unless one was
  // installed) unless replaced here.
  void setClock(std::function<int64_t()> utcTicks) { clock_ = std::move(utcTicks); }
  int64_t utcNowTicks() const;
  static int64_t systemUtcTicks();

  // Removes the temporary files that a writer killed mid-write left in the data folder (once a
  // start-up, before the stores read anything); the count goes to the start-up trace.
  size_t removeStaleTemporaries();

  // ---- writes the disk refused ------------------------------------------------------------------
  // A save-file write that fails keeps its tags here (and the preferences keep their unsaved
  // changes in memory); the next write of the file, or retryPendingWrites, writes them with it.
  // A disk that refuses writes is reported once per file and step for the run, not per write.
  bool writesPending() const { return !pending_.empty() || prefs_.unsaved(); }
  // Tries every pending write again; true when nothing is pending afterwards.
  bool retryPendingWrites();

  // Reports, once, a preferences file that could not be read (it was set aside and the
  // preferences started empty).
  void checkPrefsLoad();

  // Reports a trouble with one file unless one was reported for it in this run already (its
  // damage, say): at most one report per file and run.
  void reportOnceFor(const std::string& file, const std::string& message);
  // Tags of the file that hold ints (their preference copies hold the number as text), for the
  // rebuild of a damaged file.
  void rebuildAsInt(const std::string& tag) { intTags_.insert(tag); }
  // Called with the path of every file written to disk (preferences and save files).
  void setWriteHook(std::function<void(const std::filesystem::path&)> hook);

  // ---- the enciphered player-preferences helper ------------------------------------------------
  // `label` names the value in reports instead of the entry or tag (those hold the device id).
  void SetPlayerPref_String(const std::string& key, const std::string& data, const std::string& label = {});
  // Nothing when absent or empty. A value that is not Base64 or does not decipher reads as absent
  // and is reported.
  std::optional<std::string> GetPlayerPref_String(const std::string& key, const std::string& label = {});
  // Many entries in one write of the preference file; failures reported (the values stay in
  // memory and go with the next write).
  void SetPlayerPref_Strings(const std::vector<std::pair<std::string, std::string>>& entries);
  // Deletes an entry; failures reported.
  void DeletePlayerPref(const std::string& key, const std::string& label = {});

  // ---- save-file steps that report their failures -------------------------------------------
  // Nothing when the file or tag is missing or the read failed (reported).
  std::optional<std::string> ReadFileString(const std::string& file, const std::string& tag,
                                            const std::string& label = {});
  std::optional<int32_t> ReadFileInt(const std::string& file, const std::string& tag, const std::string& label = {});
  bool WriteFileString(const std::string& file, const std::string& tag, const std::string& value,
                       const std::string& label = {});
  bool WriteFileInt(const std::string& file, const std::string& tag, int32_t value, const std::string& label = {});
  // Many string tags in one write of the file; false (reported) when it failed.
  bool WriteFileStrings(const std::string& file, const std::vector<std::pair<std::string, std::string>>& tags,
                        const eng::SaveSettings& settings);
  bool DeleteFileTag(const std::string& file, const std::string& tag, const std::string& label = {});
  // True when the file is gone afterwards (a missing file counts as deleted).
  bool DeleteWholeFile(const std::string& file);

 private:
  void rebuild(const std::string& prefPrefix, eng::SaveBatch& batch);
  using TagValue = std::variant<std::string, int32_t>;
  // Writes the tags given with the file's pending ones in one replacement of the file; on failure
  // they all stay pending.
  bool writeTags(const std::string& file, const eng::SaveSettings& settings,
                 std::vector<std::pair<std::string, TagValue>> tags);
  struct PendingFile {
    eng::SaveSettings settings;
    std::map<std::string, TagValue> tags;
  };
  void fail(const char* step, const std::string& where, const std::string& name, const std::string& label,
            const std::exception& e);

  std::filesystem::path dataFolder_;
  const eng::Settings& settings_;
  eng::PlayerPrefs prefs_;
  eng::SaveFiles files_;
  eng::SaveSettings encrypted_;
  int appId_ = 47;
  Reporter reporter_;
  std::function<int64_t()> clock_;
  bool prefsChecked_ = false;
  std::set<std::string> reportedFiles_;
  std::set<std::string> intTags_;
  std::map<std::string, PendingFile> pending_;
  std::set<std::string> reportedRefusals_;  // "<step> / <file>" of disk refusals reported
};
