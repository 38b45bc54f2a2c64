/*
 * Finds the storage and constants that the data-set managers share, and checks whether a stored
 * set is complete. Lookups go through the root when there is one and fall back otherwise, so they
 * also work before a root exists. The completeness check compares the expected keys with the save
 * file first and the preferences second.
 */
#include "game/app/DataSetStore.h"

#include <set>

#include "game/app/BalanceValue.h"

#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"

LocalStorage& DataSetStore::Storage(LocalStorage* chosen) {
  if (chosen) return *chosen;
  GameStart* root = GameStart::Instance();
  if (root && root->localDataManager) return root->localDataManager->storage();
  return LocalStorage::instance();
}

StaticSet* DataSetStore::Static() {
  GameStart* root = GameStart::Instance();
  return root ? root->staticSet.get() : nullptr;
}

std::optional<std::string> DataSetStore::MissingEntries(LocalStorage& storage, const DataSetLayers& layers,
                                                        const std::optional<std::string>& version,
                                                        const std::vector<std::string>& entryKeys,
                                                        const std::string& noun) {
  // Without an integer version the entries are not examined at all: "12" goes on, while an absent
  // version or "1.2" ends here.
  if (!version || !BalanceValue::ParseInt(*version)) return std::string("the version marker is missing");
  std::set<std::string> inFile;
  try {
    // Collects the tags once, so the loop below does not go back to the file for each entry.
    for (auto& tag : storage.files().keys(layers.fileName, layers.save)) inFile.insert(std::move(tag));
  } catch (const std::exception&) {
    // an unreadable file holds nothing
  }
  size_t missing = 0;
  for (const std::string& entryKey : entryKeys) {
    if (inFile.count(layers.tagPrefix + entryKey)) continue;
    auto pref = storage.prefs().findString(layers.prefKey(entryKey));
    // An empty preference counts as missing, whereas in the file the presence of the tag is
    // enough.
    if (!pref || pref->empty()) ++missing;
  }
  if (missing == 0) return std::nullopt;
  return std::to_string(missing) + " of its " + std::to_string(entryKeys.size()) + " " + noun + " are missing";
}
