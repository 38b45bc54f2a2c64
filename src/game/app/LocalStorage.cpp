#include "game/app/LocalStorage.h"

#include <chrono>

#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "game/app/NetworkDataSaveType.h"
#include "protocol/ProtocolUtil.h"

LocalStorage::LocalStorage(std::filesystem::path dataFolder, const eng::Settings& settings)
    : dataFolder_(std::move(dataFolder)),
      settings_(settings),
      prefs_(dataFolder_),
      files_(dataFolder_),
      encrypted_(eng::SaveSettings::Encrypted(settings.get("save.password"))) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder_, ec);
  NetworkDataSaveType::Register();
}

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

void LocalStorage::fail(const char* step, const std::string& where, const std::string& name,
                        const std::string& label, const std::exception& e) {
  // Entry and tag names carry the device id: reports name the value by its label instead.
  const std::string shown = label.empty() ? name : label;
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

int64_t LocalStorage::systemUtcTicks() {
  using namespace std::chrono;
  const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kTicksAtUnixEpoch + since / 100;
}

int64_t LocalStorage::utcNowTicks() const { return clock_ ? clock_() : eng::DateTime::UtcNow(); }

void LocalStorage::checkPrefsLoad() {
  if (prefsChecked_) return;
  prefsChecked_ = true;
  prefs_.hasKey("");  // loads the file
  if (auto err = prefs_.loadError()) report(*err);
}

void LocalStorage::SetPlayerPref_String(const std::string& key, const std::string& data, const std::string& label) {
  checkPrefsLoad();
  try {
    prefs_.setString(key, Tovix::ProtocolUtil::EncryptString(data));
  } catch (const std::exception& e) {
    fail("SetPlayerPref_String", "", key, label, e);
  }
}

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

void LocalStorage::DeletePlayerPref(const std::string& key, const std::string& label) {
  try {
    prefs_.deleteKey(key);
  } catch (const std::exception& e) {
    fail("DeletePlayerPref", "", key, label, e);
  }
}

std::optional<std::string> LocalStorage::ReadFileString(const std::string& file, const std::string& tag,
                                                        const std::string& label) {
  try {
    return files_.tryLoadString(tag, file, encrypted_);
  } catch (const std::exception& e) {
    fail("Load", file, tag, label, e);
    return std::nullopt;
  }
}

std::optional<int32_t> LocalStorage::ReadFileInt(const std::string& file, const std::string& tag,
                                                 const std::string& label) {
  try {
    return files_.tryLoadInt(tag, file, encrypted_);
  } catch (const std::exception& e) {
    fail("Load", file, tag, label, e);
    return std::nullopt;
  }
}

bool LocalStorage::WriteFileString(const std::string& file, const std::string& tag, const std::string& value,
                                   const std::string& label) {
  try {
    files_.saveString(tag, value, file, encrypted_);
    return true;
  } catch (const std::exception& e) {
    fail("Save", file, tag, label, e);
    return false;
  }
}

bool LocalStorage::WriteFileInt(const std::string& file, const std::string& tag, int32_t value,
                                const std::string& label) {
  try {
    files_.saveInt(tag, value, file, encrypted_);
    return true;
  } catch (const std::exception& e) {
    fail("Save", file, tag, label, e);
    return false;
  }
}

bool LocalStorage::DeleteFileTag(const std::string& file, const std::string& tag, const std::string& label) {
  try {
    files_.deleteKey(tag, file, encrypted_);
    return true;
  } catch (const std::exception& e) {
    fail("DeleteKey", file, tag, label, e);
    return false;
  }
}

bool LocalStorage::DeleteWholeFile(const std::string& file) {
  try {
    files_.deleteFile(file);
    return true;
  } catch (const std::exception& e) {
    fail("DeleteFile", file, "", "", e);
    return false;
  }
}
