/*
 * Keeps a typed map of preferences in memory, fills it from a journal file on first use and writes
 * edits back as a set of changes. Reads and edits call ensureLoaded() first. values_ is what
 * readers see, while pending_ and pendingReset_ hold only what the file still lacks, so an edit
 * has to touch both sides. save() turns the pending side into journal entries and clears it once
 * the write has returned. Nothing here locks, so calls must not overlap between threads.
 */
#include "engine/save/PlayerPrefs.h"

#include <cstring>

#include "engine/core/Settings.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/EntryFile.h"
#include "engine/save/Journal.h"
#include "engine/save/SaveError.h"

namespace eng {

namespace {
constexpr std::string_view kMagic = "GBPP";
// Type marks stored beside each value. A mark that matches neither makes ensureLoaded() treat the
// whole file as damaged, so changing one strands files already written.
constexpr const char* kString = "s";
constexpr const char* kInt = "i";
}  // namespace

PlayerPrefs::PlayerPrefs(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), journal_(folder_ / fileName_, std::string(kMagic)) {}

PlayerPrefs& PlayerPrefs::instance() {
  static PlayerPrefs prefs(Settings::instance().dataFolder());
  return prefs;
}

void PlayerPrefs::ensureLoaded() {
  if (loaded_) return;
  // Set before the read, so a failed load is not tried again on each call; reload() clears it.
  loaded_ = true;
  values_.clear();
  try {
    journal_.load(nullptr);
  } catch (const SaveError& e) {
    if (e.kind() == SaveErrorKind::Io) {
      // The file is there but cannot be read now: never overwrite it with an empty set.
      loadError_ = e.what();
      unreadable_ = true;
      return;
    }
    loadError_ =
        std::string("player preferences could not be read (") + e.what() + "); kept as " + fileName_ + ".damaged";
    setAsideDamaged(path());
    return;
  }
  try {
    for (const auto& [key, e] : journal_.entries()) {
      if (e.type == kString) {
        values_[key] = e.data;
      } else if (e.type == kInt && e.data.size() == 4) {
        uint32_t u = 0;
        // Lowest byte first: 2C 01 00 00 gives 44 + 1 * 256 = 300. The uint8_t cast stops a
        // negative char from setting the higher bits.
        for (int i = 0; i < 4; ++i) u |= uint32_t(static_cast<uint8_t>(e.data[i])) << (8 * i);
        values_[key] = static_cast<int32_t>(u);
      } else {
        throw SaveError(SaveErrorKind::Damaged, "unknown preference type");
      }
    }
  } catch (const SaveError& e) {
    // Entries copied before the bad one are dropped too, so a file is taken whole or not at all.
    values_.clear();
    journal_.forget();
    loadError_ =
        std::string("player preferences could not be read (") + e.what() + "); kept as " + fileName_ + ".damaged";
    setAsideDamaged(path());
  }
}

void PlayerPrefs::changed(const std::string& key, std::optional<Value> value) {
  // One slot per key: with auto-save off, three edits of a key leave only the last to be written.
  pending_[key] = std::move(value);
  dirty_ = true;
  if (autoSave_) save();
}

void PlayerPrefs::save() {
  ensureLoaded();
  if (!dirty_) return;
  if (unreadable_) throw SaveError(SaveErrorKind::Io, "player preferences could not be read; not overwriting them");
  savefmt::Changes changes;
  changes.reserve(pending_.size());
  for (const auto& [key, v] : pending_) {
    if (!v) {
      changes.push_back({key, std::nullopt});
    } else if (const auto* s = std::get_if<std::string>(&*v)) {
      changes.push_back({key, savefmt::Entry{kString, *s}});
    } else {
      const uint32_t u = static_cast<uint32_t>(std::get<int32_t>(*v));
      std::string data(4, '\0');
      for (int i = 0; i < 4; ++i) data[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
      changes.push_back({key, savefmt::Entry{kInt, data}});
    }
  }
  journal_.write(pendingReset_, changes, nullptr);
  // Not reached when the write throws, so the pending changes stay for the next save().
  pending_.clear();
  pendingReset_ = false;
  dirty_ = false;
  if (writeHook_) writeHook_(path());
}

void PlayerPrefs::reload() {
  loaded_ = false;
  dirty_ = false;
  unreadable_ = false;
  pending_.clear();
  pendingReset_ = false;
  loadError_.reset();
  journal_.forget();
  ensureLoaded();
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
  ensureLoaded();
  values_[key] = value;
  changed(key, value);
}

std::optional<std::string> PlayerPrefs::findString(const std::string& key) {
  ensureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) {
  auto s = findString(key);
  return s ? *s : fallback;
}

void PlayerPrefs::setInt(const std::string& key, int32_t value) {
  ensureLoaded();
  values_[key] = value;
  changed(key, value);
}

int32_t PlayerPrefs::getInt(const std::string& key, int32_t fallback) {
  ensureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* i = std::get_if<int32_t>(&it->second)) return *i;
  return fallback;
}

bool PlayerPrefs::hasKey(const std::string& key) {
  ensureLoaded();
  return values_.count(key) != 0;
}

void PlayerPrefs::deleteKey(const std::string& key) {
  ensureLoaded();
  // Deleting an absent key records no change and causes no write.
  if (values_.erase(key)) changed(key, std::nullopt);
}

void PlayerPrefs::deleteAll() {
  ensureLoaded();
  values_.clear();
  // Earlier edits need no writing, since the reset drops those keys; later ones are applied after
  // it.
  pending_.clear();
  pendingReset_ = true;
  dirty_ = true;
  if (autoSave_) save();
}

std::vector<std::string> PlayerPrefs::stringKeysWithPrefix(const std::string& prefix) {
  ensureLoaded();
  std::vector<std::string> out;
  // The map is sorted, so matching keys sit together: for prefix "lvl" the walk starts at "lvl1",
  // takes "lvl2" and stops at "map". An empty prefix matches every key.
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    if (std::holds_alternative<std::string>(it->second)) out.push_back(it->first);
  return out;
}

size_t PlayerPrefs::size() {
  ensureLoaded();
  return values_.size();
}

}  // namespace eng
