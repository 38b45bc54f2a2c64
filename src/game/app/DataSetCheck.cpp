/*
 * Decides whether a new data set may be installed and returns the first reason against it. Balance
 * values are laid over the stored ones as a temporary preview, so the ordinary typed readers run
 * on the combined table; refusals come from the cache's issue list, from missing records or from
 * exceptions the readers throw. Localisation texts are checked directly, entry by entry, with no
 * storage involved.
 */
#include "game/app/DataSetCheck.h"

#include <cctype>
#include <map>
#include <set>

#include "game/app/BalanceDataManager.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameBalanceManager.h"

namespace {

// The length limit keeps std::stoi within a 32-bit int: at most nine digits pass, so the largest
// value is 999999999.
bool AllDigits(const std::string& t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return t.size() < 10;
}

// "Prefix<id>" or "Prefix<id>_<level>" with decimal numbers.
bool SplitId(const std::string& key, const std::string& prefix, int& id, int& level, bool& hasLevel) {
  if (key.rfind(prefix, 0) != 0) return false;
  const std::string rest = key.substr(prefix.size());
  // Splits at the first underscore. "Character_3_12" leaves "3_12", giving id 3 and level 12;
  // "Character_3" has none, so the whole rest is the id and level stays untouched. "Character_3_"
  // and "Character_3_1_2" are refused because the part after the underscore is not all digits.
  const size_t us = rest.find('_');
  const std::string a = rest.substr(0, us);
  if (!AllDigits(a)) return false;
  id = std::stoi(a);
  hasLevel = us != std::string::npos;
  if (hasLevel) {
    const std::string b = rest.substr(us + 1);
    if (!AllDigits(b)) return false;
    level = std::stoi(b);
  }
  return true;
}

// Ties the preview to a scope, so every return and every exception in the check takes it off the
// shared manager again. Copying is disabled because a destroyed copy would end the preview early.
class PreviewScope {
 public:
  PreviewScope(BalanceDataManager& b, const std::map<std::string, std::string>& values) : b_(b) {
    b_.SetPreview(&values);
  }
  ~PreviewScope() { b_.SetPreview(nullptr); }
  PreviewScope(const PreviewScope&) = delete;
  PreviewScope& operator=(const PreviewScope&) = delete;

 private:
  BalanceDataManager& b_;
};

}  // namespace

std::optional<std::string> CheckBalanceCandidate(BalanceDataManager& stored, const PData_Balance& set) {
  std::map<std::string, std::string> values;
  for (const PData_BalanceItem& item : set.BalanceDataList) {
    if (item.KeyData.empty()) return "an entry has no key";
    if (!values.emplace(item.KeyData, item.ValueData).second) return "the key " + item.KeyData + " comes twice";
  }
  // Declared after `values`, so it is destroyed first and the manager never keeps a pointer to a
  // dead map.
  PreviewScope preview(stored, values);

  // The typed cache, loaded as every start loads it.
  GameBalanceManager cache;
  cache.SetSource(&stored);
  cache.SetQuiet(true);
  cache.LoadData();
  if (!cache.LoadIssues().empty()) {
    const auto& first = cache.LoadIssues().front();
    return "balance key " + first.key + " " + first.problem + " (" + std::to_string(cache.LoadIssues().size()) +
           " keys refused)";
  }

  CharacterBalanceDataManager records;
  records.SetSource(&stored);
  // The results are discarded because only the decoding matters here: a reader that throws ends
  // the check, and its message becomes the reason.
  try {
    (void)cache.GetData_LadderScore();
    (void)cache.GetData_Spinner("Spinner_80000");  // the default spinner every account starts with
    for (int grade = 0; grade < 1; ++grade) (void)cache.GetMaxLevel_Spinner(grade);
    // The match-wide records a match reads.
    const struct {
      const char* key;
      bool present;
    } needed[] = {
        {"PlayerCount", records.GetPlayerCount().has_value()},
        {"MobSpawn", records.GetData_MobSpawn().has_value()},
        {"MapItemSpawn", records.GetData_MapItemSpawn().has_value()},
        {"Dash", records.GetData_Dash().has_value()},
        {"StartBuff", records.GetStartBuff().has_value()},
        {"inGameRewardGold", records.GetinGameRewardGold().has_value()},
    };
    // All the lookups already ran while the table was built, so a record that does not decode is
    // reported ahead of one that is missing. Among missing records the first in table order is
    // named.
    for (const auto& n : needed)
      if (!n.present) return std::string("balance key ") + n.key + " is missing";
    // Every record of the set that a match or a menu decodes.
    for (const auto& [key, value] : values) {
      int id = 0, level = 0;
      bool hasLevel = false;
      // A key with a level counts only for characters: "Character_5_2" decodes as a status record
      // and "Character_5" as a base record, while "Mob_5_2" fits no branch and is passed over, as
      // are keys without these prefixes.
      if (SplitId(key, "Spinner_", id, level, hasLevel) && !hasLevel) {
        (void)cache.GetData_Spinner(key);
      } else if (SplitId(key, "Character_", id, level, hasLevel)) {
        if (hasLevel) (void)records.GetData_CharacterStatus(id, level);
        else (void)records.GetData_CharacterBase(id);
      } else if (SplitId(key, "Mob_", id, level, hasLevel) && !hasLevel) {
        (void)records.GetData_MobBalance(id);
      } else if (SplitId(key, "MapItem_", id, level, hasLevel) && !hasLevel) {
        (void)records.GetData_MapItem(id);
      }
    }
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::optional<std::string> CheckLocalizationCandidate(const PData_Localization& set, size_t fontCount) {
  std::set<std::string> seen;
  for (size_t i = 0; i < set.LocalizationDataList.size(); ++i) {
    const PData_LocalizationItem& t = set.LocalizationDataList[i];
    // Carries the position too, so an entry with an empty key can still be found.
    const std::string where = "text " + std::to_string(i) + " (" + t.Language + t.Localization_Key + ")";
    if (t.Localization_Key.empty()) return where + " has no key";
    if (t.Language != "English" && t.Language != "Korean") return where + " has an unknown language";
    // With a fontCount of 3 the indexes 0 to 2 pass; with 0 every text is refused.
    if (t.Localization_FontIndex < 0 || static_cast<size_t>(t.Localization_FontIndex) >= fontCount)
      return where + " has a font index out of range";
    if (t.Localization_Size < 0) return where + " has a negative font size";
    // Uniqueness is per language, so one key may appear once in English and once in Korean.
    // Joining the two texts is unambiguous because only those two language names get this far.
    if (!seen.insert(t.Language + t.Localization_Key).second) return where + " comes twice";
  }
  return std::nullopt;
}
