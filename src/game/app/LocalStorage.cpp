/*
 * Stores text and integers in two places: enciphered entries in the player preferences, and tags
 * in encrypted save files. File writes go through writeTags, which first notes the tags in
 * pending_ and clears them only once the batch is committed; reads look in pending_ first, so a
 * refused write still counts for the rest of the run. retryPendingWrites tries those again later.
 * Errors from saving, loading and deleting end in fail, which limits and words the report, and the
 * caller sees an empty result or false.
 */
#include "game/app/LocalStorage.h"

#include <charconv>
#include <chrono>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/timing/Clock.h"
#include "game/app/NetworkDataSaveType.h"
#include "game/app/StartupTrace.h"
#include "protocol/ProtocolUtil.h"

// Prepares the folder and save types before the recovery of damaged files. A folder that cannot be
// created does not throw here, because the error code is ignored. Files set aside are noted in
// reportedFiles_, so reportOnceFor stays silent about them afterwards.
LocalStorage::LocalStorage(std::filesystem::path dataFolder, const eng::Settings& settings)
    : dataFolder_(std::move(dataFolder)),
      settings_(settings),
      prefs_(dataFolder_),
      files_(dataFolder_),
      encrypted_(eng::SaveSettings::Encrypted(settings.get("save.password"))) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder_, ec);
  NetworkDataSaveType::Register();
  files_.recoverDamagedFiles([this](const std::string& file, const eng::SaveError& e) {
    reportedFiles_.insert(file);
    report("Load / " + file + " / set aside as " + file + eng::kDamagedSuffix +
           " and started again from the "
           "preference copies: " +
           e.what());
  });
  // Two store ids and four names make eight files, each paired with the preference prefix of the
  // same name: "SaveData_47.es" is rebuilt from keys that begin with "SaveData_47".
  for (const char* id : {"47", "48"}) {
    for (const char* name : {"SaveData_", "GameSaveData_", "LocalData_", "LocalizationData_"}) {
      const std::string prefix = std::string(name) + id;
      files_.setRebuilder(prefix + ".es", [this, prefix](eng::SaveBatch& batch) { rebuild(prefix, batch); });
    }
  }
}

// Refills a save file from its preference copies. The tag is the key without the prefix, so
// "SaveData_47GameData_x_Coin" gives "GameData_x_Coin". Empty and undecipherable copies are
// skipped, and the remaining entries are still restored.
void LocalStorage::rebuild(const std::string& prefPrefix, eng::SaveBatch& batch) {
  for (const std::string& key : prefs_.stringKeysWithPrefix(prefPrefix)) {
    const std::string tag = key.substr(prefPrefix.size());
    auto stored = prefs_.findString(key);
    if (tag.empty() || !stored || stored->empty()) continue;
    std::string value;
    try {
      value = Tovix::ProtocolUtil::DecryptString(*stored);
    } catch (const std::exception&) {
      continue;  // an undecipherable copy is reported when it is read
    }
    // Preferences hold text only, so intTags_ tells which tags go back as integers. The whole text
    // must be a number that fits 32 bits: "12a" is dropped rather than saved as a string, which an
    // integer read could not use.
    if (intTags_.count(tag)) {
      int32_t n = 0;
      auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec == std::errc() && p == value.data() + value.size()) batch.saveInt(tag, n);
      continue;
    }
    batch.saveString(tag, value);
  }
}

size_t LocalStorage::removeStaleTemporaries() {
  const size_t removed = eng::removeStaleTemporaries(dataFolder_);
  if (removed > 0) StartupTrace::Step("stale temporary files removed: " + std::to_string(removed));
  return removed;
}

// insert tells whether the file name is new, so the first message about a file is the one that
// gets through.
void LocalStorage::reportOnceFor(const std::string& file, const std::string& message) {
  if (!reportedFiles_.insert(file).second) return;
  report(message);
}

// The preferences take a copy first; moving the hook before that would leave them without a usable
// one.
void LocalStorage::setWriteHook(std::function<void(const std::filesystem::path&)> hook) {
  prefs_.setWriteHook(hook);
  files_.setWriteHook(std::move(hook));
}

// Built on the first call, so the settings must hold the right data folder by then; later changes
// to it have no effect on this object.
LocalStorage& LocalStorage::instance() {
  static LocalStorage storage(eng::Settings::instance().dataFolder(), eng::Settings::instance());
  return storage;
}

void LocalStorage::report(const std::string& message, ZarqErrorManager::ErrorTitle title) {
  try {
    if (reporter_) reporter_(title, message);
    else ZarqErrorManager::Report(title, message);
  } catch (...) {
    // reporting must never break a store operation
  }
}

// Common end of the catch blocks. An empty where means the preferences file. Refused writes are
// reported once per step and file, while other errors, such as an undecipherable value, are
// reported each time. The message reads like "Save / SaveData_47.es / Coin / reason".
void LocalStorage::fail(const char* step, const std::string& where, const std::string& name, const std::string& label,
                        const std::exception& e) {
  // A disk that refuses writes refuses them all: one report per step and file for the run.
  if (const auto* se = dynamic_cast<const eng::SaveError*>(&e); se && se->kind() == eng::SaveErrorKind::Io) {
    const std::string target = where.empty() ? prefs_.path().filename().string() : where;
    if (!reportedRefusals_.insert(std::string(step) + " / " + target).second) return;
  }
  // Entry and tag names carry the device id: reports name the value by its label instead.
  const std::string shown = label.empty() ? name : label;
  // The error text may quote the name too, so it is replaced there as well. The search resumes
  // behind the inserted label, otherwise a label containing the name would loop forever. An empty
  // name is excluded because it would match everywhere.
  std::string what = e.what();
  if (!name.empty() && shown != name) {
    for (size_t at = what.find(name); at != std::string::npos; at = what.find(name, at + shown.size()))
      what.replace(at, name.size(), shown);
  }
  std::string msg = std::string(step) + " / ";
  if (!where.empty()) msg += where + " / ";
  if (!shown.empty()) msg += shown + " / ";
  report(msg + what);
}

// One tick is 100 nanoseconds, hence the division: one second after the Unix epoch is 1000000000
// ns, or 10000000 ticks on top of the epoch constant.
int64_t LocalStorage::systemUtcTicks() {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kTicksAtUnixEpoch + since / 100;
}

int64_t LocalStorage::utcNowTicks() const { return clock_ ? clock_() : eng::DateTime::UtcNow(); }

// The flag is set before the load, so the check runs once per run even when loading fails.
void LocalStorage::checkPrefsLoad() {
  if (prefsChecked_) return;
  prefsChecked_ = true;
  prefs_.hasKey("");  // loads the file
  if (auto err = prefs_.loadError()) reportOnceFor(prefs_.path().filename().string(), *err);
}

void LocalStorage::SetPlayerPref_String(const std::string& key, const std::string& data, const std::string& label) {
  checkPrefsLoad();
  try {
    prefs_.setString(key, Tovix::ProtocolUtil::EncryptString(data));
  } catch (const std::exception& e) {
    fail("SetPlayerPref_String", "", key, label, e);
  }
}

// An empty stored entry counts as absent, and so does one that cannot be deciphered, which lets
// callers fall back to another copy.
std::optional<std::string> LocalStorage::GetPlayerPref_String(const std::string& key, const std::string& label) {
  checkPrefsLoad();
  std::optional<std::string> stored = prefs_.findString(key);
  if (!stored || stored->empty()) return std::nullopt;
  try {
    return Tovix::ProtocolUtil::DecryptString(*stored);
  } catch (const std::exception& e) {
    fail("GetPlayerPref_String (undecipherable value)", "", key, label, e);
    return std::nullopt;
  }
}

// Automatic saving is switched off for the loop, so many entries cost one file write instead of
// one each. The previous setting is restored after success and failure alike. If it was already
// off, nothing is saved here.
void LocalStorage::SetPlayerPref_Strings(const std::vector<std::pair<std::string, std::string>>& entries) {
  checkPrefsLoad();
  const bool autoSave = prefs_.autoSave();
  prefs_.setAutoSave(false);
  try {
    for (const auto& [key, data] : entries) prefs_.setString(key, Tovix::ProtocolUtil::EncryptString(data));
    if (autoSave) prefs_.save();  // else the caller writes them with its own changes
  } catch (const std::exception& e) {
    fail("SetPlayerPref_String", "", "", std::to_string(entries.size()) + " values", e);
  }
  prefs_.setAutoSave(autoSave);
}

void LocalStorage::DeletePlayerPref(const std::string& key, const std::string& label) {
  try {
    prefs_.deleteKey(key);
  } catch (const std::exception& e) {
    fail("DeletePlayerPref", "", key, label, e);
  }
}

// A pending tag of the other type gives nothing instead of falling through to the disk, whose
// value is older than the refused write.
std::optional<std::string> LocalStorage::ReadFileString(const std::string& file, const std::string& tag,
                                                        const std::string& label) {
  // A write the disk refused is still the file's value for this run.
  if (auto f = pending_.find(file); f != pending_.end()) {
    if (auto t = f->second.tags.find(tag); t != f->second.tags.end()) {
      if (const auto* text = std::get_if<std::string>(&t->second)) return *text;
      return std::nullopt;
    }
  }
  try {
    return files_.tryLoadString(tag, file, encrypted_);
  } catch (const std::exception& e) {
    fail("Load", file, tag, label, e);
    return std::nullopt;
  }
}

std::optional<int32_t> LocalStorage::ReadFileInt(const std::string& file, const std::string& tag,
                                                 const std::string& label) {
  if (auto f = pending_.find(file); f != pending_.end()) {
    if (auto t = f->second.tags.find(tag); t != f->second.tags.end()) {
      if (const auto* n = std::get_if<int32_t>(&t->second)) return *n;
      return std::nullopt;
    }
  }
  try {
    return files_.tryLoadInt(tag, file, encrypted_);
  } catch (const std::exception& e) {
    fail("Load", file, tag, label, e);
    return std::nullopt;
  }
}

// Adds the new tags to those still waiting for this file and writes them all in one batch. If Coin
// was refused earlier, a later write of Level carries both; a newer value for the same tag
// replaces the waiting one. Returns true or throws, and an empty tag list simply retries.
bool LocalStorage::writeTags(const std::string& file, const eng::SaveSettings& settings,
                             std::vector<std::pair<std::string, TagValue>> tags) {
  PendingFile& pend = pending_[file];
  pend.settings = settings;
  for (auto& [tag, value] : tags) pend.tags[tag] = std::move(value);
  eng::SaveBatch batch = files_.openBatch(file, settings);
  for (const auto& [tag, value] : pend.tags) {
    if (const auto* text = std::get_if<std::string>(&value)) batch.saveString(tag, *text);
    else batch.saveInt(tag, std::get<int32_t>(value));
  }
  batch.commit();  // throws: the tags stay pending
  // Must follow the commit: erased earlier, the values would be lost when the disk refuses again.
  pending_.erase(file);
  return true;
}

// False means the value is not on disk, yet ReadFileString still returns it from pending_ and the
// next write to the file tries it again.
bool LocalStorage::WriteFileString(const std::string& file, const std::string& tag, const std::string& value,
                                   const std::string& label) {
  try {
    return writeTags(file, encrypted_, {{tag, value}});
  } catch (const std::exception& e) {
    fail("Save", file, tag, label, e);
    return false;
  }
}

bool LocalStorage::WriteFileInt(const std::string& file, const std::string& tag, int32_t value,
                                const std::string& label) {
  try {
    return writeTags(file, encrypted_, {{tag, value}});
  } catch (const std::exception& e) {
    fail("Save", file, tag, label, e);
    return false;
  }
}

// All tags go into one batch, and a failure gives one report with their number instead of one per
// tag.
bool LocalStorage::WriteFileStrings(const std::string& file,
                                    const std::vector<std::pair<std::string, std::string>>& tags,
                                    const eng::SaveSettings& settings) {
  try {
    std::vector<std::pair<std::string, TagValue>> values(tags.begin(), tags.end());
    return writeTags(file, settings, std::move(values));
  } catch (const std::exception& e) {
    fail("Save", file, "", std::to_string(tags.size()) + " values", e);
    return false;
  }
}

bool LocalStorage::retryPendingWrites() {
  if (!writesPending()) return true;
  bool ok = true;
  // With automatic saving off, the caller is still collecting changes, so the preferences are left
  // alone.
  if (prefs_.unsaved() && prefs_.autoSave()) {
    try {
      prefs_.save();
    } catch (const std::exception&) {
      ok = false;  // reported when it first failed
    }
  }
  // The names are copied first because writeTags erases entries from pending_, which would break a
  // loop running over the map itself.
  std::vector<std::string> files;
  for (const auto& [file, pend] : pending_) files.push_back(file);
  for (const std::string& file : files) {
    try {
      writeTags(file, pending_[file].settings, {});
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (ok) StartupTrace::Step("storage: the pending writes are on disk");
  // Asks again because preferences skipped above leave ok true although they may still be unsaved.
  return ok && !writesPending();
}

// The pending value goes first; left there, it would still be read back and the next write would
// put the tag into the file again. It stays dropped even when the deletion on disk fails.
bool LocalStorage::DeleteFileTag(const std::string& file, const std::string& tag, const std::string& label) {
  if (auto f = pending_.find(file); f != pending_.end()) {
    f->second.tags.erase(tag);
    if (f->second.tags.empty()) pending_.erase(f);
  }
  try {
    files_.deleteKey(tag, file, encrypted_);
    return true;
  } catch (const std::exception& e) {
    fail("DeleteKey", file, tag, label, e);
    return false;
  }
}

// Waiting tags are dropped too, since a later retry would otherwise create the file anew with
// them.
bool LocalStorage::DeleteWholeFile(const std::string& file) {
  pending_.erase(file);
  try {
    files_.deleteFile(file);
    return true;
  } catch (const std::exception& e) {
    fail("DeleteFile", file, "", "", e);
    return false;
  }
}
