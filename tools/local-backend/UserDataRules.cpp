/*
 * Checks a user-data update category by category and returns the first reason to refuse it, or
 * nothing. Each checked category's text is parsed as a JSON list and its entries are compared with
 * the stored list before any rule is applied, so a rule only meets entries that changed. The
 * stored data and the balance set come from the caller, and nothing is written here.
 */
#include "UserDataRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/json/Record.h"
#include "engine/text/Number.h"

namespace localbackend {

namespace {

using Json = eng::json::Json;
using Key = REQ_UserDatas_DataType;

// The entries of a category text that must be a list; none when it is not one.
std::optional<Json> list(const std::string& text) {
  // Unreadable JSON and JSON of another shape give the same empty result, so callers need only one
  // test for both.
  try {
    Json j = eng::json::parse(text);
    if (j.is_array()) return j;
  } catch (const eng::json::Error&) {
  }
  return std::nullopt;
}

// An entry as text: a JSON text as it is, a number in its shortest form.
std::optional<std::string> entryText(const Json& e) {
  if (e.is_string()) return e.get<std::string>();
  if (e.is_number()) return e.dump();
  return std::nullopt;
}

// The stored entries of a category, when stored and a list.
std::optional<Json> storedList(const StoredCategory& stored, Key key) {
  // The lookup function itself may be empty. Then, as with a missing or unreadable stored
  // category, no entry is exempt and each one has to meet the rules.
  auto text = stored ? stored(key) : std::nullopt;
  return text ? list(*text) : std::nullopt;
}

// Compares at the same index only, which suits lists where the position says what the entry is: a
// stored level moved to another stat is checked again.
bool sameAsStored(const std::optional<Json>& storedEntries, size_t i, const Json& entry) {
  return storedEntries && i < storedEntries->size() && (*storedEntries)[i] == entry;
}

// The level caps of the fifteen stats from the balance set (INT_MAX: no cap).
std::vector<int> levelCaps(const std::optional<std::string>& balanceSet) {
  // Every stat starts without a cap and a row can only replace its own, so a missing set, a row of
  // another shape or a stat number outside 0 to 14 leaves the default. A parse failure part way
  // keeps the caps read so far.
  std::vector<int> caps(15, INT_MAX);
  if (!balanceSet) return caps;
  try {
    Json set = eng::json::parse(*balanceSet);
    auto rows = set.find("BalanceDataList");
    if (rows == set.end() || !rows->is_array()) return caps;
    for (const Json& row : *rows) {
      if (!row.is_object() || !row.contains("KeyData") || !row["KeyData"].is_string()) continue;
      const std::string key = row["KeyData"].get<std::string>();
      if (key.rfind("Status_", 0) != 0) continue;
      auto stat = eng::text::ParseInt32(key.substr(7));
      if (!stat || *stat < 0 || *stat >= 15 || !row.contains("ValueData") || !row["ValueData"].is_string()) continue;
      // ValueData is a text that holds JSON of its own, hence the second parse. A row with key
      // "Status_3" whose ValueData has MaxLv 50 sets caps[3] to 50.
      Json value = eng::json::parse(row["ValueData"].get<std::string>());
      auto maxLv = value.find("MaxLv");
      if (maxLv == value.end() || !maxLv->is_number_integer()) continue;
      const long long cap = maxLv->get<long long>();
      // The comparison is made in 64 bits before the cast, so a cap too large for an int becomes
      // "no cap" instead of a wrapped number.
      caps[static_cast<size_t>(*stat)] = cap == -1 || cap > INT_MAX ? INT_MAX : static_cast<int>(cap);
    }
  } catch (const std::exception&) {
  }
  return caps;
}

std::optional<std::string> checkUpgrade(const std::string& text, const std::optional<std::string>& balanceSet,
                                        const StoredCategory& stored) {
  auto entries = list(text);
  if (!entries || entries->size() != 15) return "UserUpgrade is not a list of fifteen levels";
  const auto before = storedList(stored, Key::UserUpgrade);
  const std::vector<int> caps = levelCaps(balanceSet);
  for (size_t i = 0; i < 15; ++i) {
    const Json& e = (*entries)[i];
    // This test comes before the range check so that a level above a lowered cap still passes:
    // with a cap of 50, a stored 60 sent again is accepted, while a change from 60 to 61 is
    // refused.
    if (sameAsStored(before, i, e)) continue;
    // A level may come as a number or as text, 12 or "12"; both go through the same parser. Other
    // JSON types give no text and are refused as not whole.
    auto t = entryText(e);
    auto level = t ? eng::text::ParseInt32(*t) : std::nullopt;
    if (!level) return "UserUpgrade level " + std::to_string(i) + " is not a whole number";
    if (*level < 1 || *level > caps[i])
      return "UserUpgrade level " + std::to_string(i) + " is " + std::to_string(*level) + ", outside 1 to " +
             (caps[i] == INT_MAX ? std::string("any") : std::to_string(caps[i]));
  }
  return std::nullopt;
}

// Entry 0 is the coins and entry 1 the jewels, each exempt on its own: unchanged coins do not
// spare changed jewels the check. Coins are read as a double and may have a fraction, jewels as a
// 64-bit integer.
std::optional<std::string> checkGoods(const std::string& text, const StoredCategory& stored) {
  auto entries = list(text);
  if (!entries || entries->size() != 2) return "Goods is not a list of coins and jewels";
  const auto before = storedList(stored, Key::Goods);
  if (!sameAsStored(before, 0, (*entries)[0])) {
    auto t = entryText((*entries)[0]);
    auto coins = t ? eng::text::ParseDouble(*t) : std::nullopt;
    // The finite test is needed beside the sign test, because NaN compares false with 0 and would
    // otherwise pass.
    if (!coins || !std::isfinite(*coins) || *coins < 0) return "Goods coins are not a finite number of at least 0";
  }
  if (!sameAsStored(before, 1, (*entries)[1])) {
    auto t = entryText((*entries)[1]);
    auto jewels = t ? eng::text::ParseInt64(*t) : std::nullopt;
    if (!jewels || *jewels < 0) return "Goods jewels are not a whole number of at least 0";
  }
  return std::nullopt;
}

std::optional<std::string> checkSelected(const std::string& text, const StoredCategory& stored) {
  auto entries = list(text);
  if (!entries || entries->size() != 5) return "UserSelected is not a list of five records";
  const auto before = storedList(stored, Key::UserSelected);
  struct Kind {
    const char* what;
    const char* prefix;
    int topGrade;
    bool none;
  };
  // The order of the rows is the order of the entries in the list, since row i judges entry i. The
  // last column says whether "NoData" is allowed there.
  const Kind kinds[] = {{"spinner", "Spinner_", 3, false},
                        {"aura", "Aura_", 3, true},
                        {"parts 1", "Parts1_", 6, true},
                        {"parts 2", "Parts2_", 6, true},
                        {"parts 3", "Parts3_", 6, true}};
  for (size_t i = 0; i < 5; ++i) {
    const Json& e = (*entries)[i];
    if (sameAsStored(before, i, e)) continue;
    const Kind& k = kinds[i];
    const std::string bad = std::string("UserSelected ") + k.what + " ";
    Json record;
    try {
      // Each entry is a text holding a JSON record. Throwing here sends an entry that is no text
      // down the same refusal as one whose text does not parse.
      if (!e.is_string()) throw eng::json::Error("not a text");
      record = eng::json::parse(e.get<std::string>());
    } catch (const eng::json::Error&) {
      return bad + "is not a selection record";
    }
    if (!record.is_object() || !record.contains("ID") || !record["ID"].is_string() || !record.contains("grade") ||
        !record["grade"].is_number_integer())
      return bad + "is not a selection record";
    const std::string id = record["ID"].get<std::string>();
    const long long grade = record["grade"].get<long long>();
    // The grade is checked before the id, so "NoData" needs a valid grade too: an aura record of
    // "NoData" with grade 4 is refused.
    if (grade < 0 || grade > k.topGrade) return bad + "has grade " + std::to_string(grade);
    if (id == "NoData") {
      if (!k.none) return bad + "cannot be none";
      continue;
    }
    const std::string prefix = k.prefix;
    // An id with the wrong prefix leaves the number empty and is refused by the next test. In the
    // aura place "Aura_12" leaves "12", while "Spinner_12" leaves nothing.
    const std::string number = id.rfind(prefix, 0) == 0 ? id.substr(prefix.size()) : std::string();
    // One to nine digits are taken, and the refusal quotes only the first 40 bytes of the id, so a
    // huge one cannot swell the message.
    if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
      return bad + "\"" + id.substr(0, 40) + "\" is not an id of its kind";
  }
  return std::nullopt;
}

// A whole number that fits 32 bits (an integral JSON number).
bool wholeNumber(const Json& v) {
  // A number written with a decimal point counts when its value is whole: 3.0 passes and 3.5 does
  // not. Text is never accepted here, unlike in the upgrade and goods lists.
  if (v.is_number_integer()) {
    const long long n = v.get<long long>();
    return n >= INT32_MIN && n <= INT32_MAX;
  }
  if (!v.is_number_float()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX;
}

// The list may have any length, including none. Because entries have no fixed place, each is
// searched for in the whole stored list, so removing one does not expose those that shift down to
// the rules.
std::optional<std::string> checkMaterial(const std::string& text, const StoredCategory& stored) {
  auto entries = list(text);
  if (!entries) return "Material is not a list of reward records";
  const auto before = storedList(stored, Key::Material);
  for (size_t i = 0; i < entries->size(); ++i) {
    const Json& e = (*entries)[i];
    // An entry stored already passes as it is, wherever it now stands.
    if (before && std::find(before->begin(), before->end(), e) != before->end()) continue;
    const std::string where = "Material entry " + std::to_string(i);
    if (!e.is_object()) return where + " is not a reward record";
    for (const char* field : {"grade", "itemID", "cType"}) {
      auto f = e.find(field);
      if (f == e.end() || !wholeNumber(*f)) return where + " has no whole " + field;
    }
    auto count = e.find("count");
    // The count must be a JSON number but need not be whole: 2.5 passes, while the text "3" is
    // refused.
    if (count == e.end() || !count->is_number() || !std::isfinite(count->get<double>()) || count->get<double>() < 0)
      return where + " has no count that is a finite number of at least 0";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckUserDataUpdate(const std::vector<UserDatas_JSON>& update,
                                               const std::optional<std::string>& balanceSet,
                                               const StoredCategory& stored) {
  // Every element is checked, also when a category appears twice, and each is compared with the
  // stored data rather than with earlier elements of the same update.
  for (const UserDatas_JSON& c : update) {
    std::optional<std::string> why;
    switch (c.key) {
      case Key::UserUpgrade: why = checkUpgrade(c.dataJSON, balanceSet, stored); break;
      case Key::Goods: why = checkGoods(c.dataJSON, stored); break;
      case Key::UserSelected: why = checkSelected(c.dataJSON, stored); break;
      case Key::Material: why = checkMaterial(c.dataJSON, stored); break;
      default: break;
    }
    if (why) return why;
  }
  return std::nullopt;
}

}  // namespace localbackend
