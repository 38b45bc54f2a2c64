/*
 * Checks an item list row by row against the limits of its kind and a balance lookup, and returns
 * the first complaint or nothing. The lookups are functions over a parsed balance set; an empty
 * one means no set is at hand, and the checks that need it are then skipped. ServedBalanceLookup()
 * lays a served set over the built-in one.
 */
#include "ItemListCheck.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "DataSets.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "protocol/PData_Balance.h"

namespace localbackend {

namespace {

using eng::json::Json;
using Row = std::vector<std::string>;

// The rows of a list text; nothing when it is not a list of six-text rows.
std::optional<std::vector<Row>> Rows(const std::string& json) {
  Json j;
  try {
    j = eng::json::parse(json);
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
  if (!j.is_array()) return std::nullopt;
  std::vector<Row> rows;
  for (const Json& e : j) {
    if (!e.is_object()) return std::nullopt;
    auto d = e.find("Datas");
    // One malformed row refuses the whole list, so callers can index all six texts of a row
    // freely.
    if (d == e.end() || !d->is_array() || d->size() != 6) return std::nullopt;
    Row r;
    for (const Json& t : *d) {
      if (!t.is_string()) return std::nullopt;
      r.push_back(t.get<std::string>());
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// The length of a balance array of texts; nothing when it is not one.
std::optional<size_t> ArrayLength(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  try {
    Json j = eng::json::parse(*text);
    if (!j.is_array()) return std::nullopt;
    return j.size();
  } catch (const eng::json::Error&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> CheckItemList(ItemKind kind, const std::string& json,
                                         const std::optional<std::string>& stored, const BalanceLookup& balance) {
  const ItemKindData& k = KindData(kind);
  auto rows = Rows(json);
  if (!rows) return std::string(k.categoryName) + " is not a list of item rows";
  std::map<std::pair<std::string, std::string>, Row> before;
  // A stored list that cannot be read leaves this map empty, and every new row is then checked in
  // full.
  if (stored)
    if (auto old = Rows(*stored))
      for (Row& r : *old) before.emplace(std::make_pair(r[0], r[1]), std::move(r));

  std::set<std::pair<std::string, std::string>> seen;
  for (size_t i = 0; i < rows->size(); ++i) {
    const Row& r = (*rows)[i];
    const std::string where = std::string(k.categoryName) + " entry " + std::to_string(i) + " (" + r[0] + ")";
    // Comes before the shortcut for unchanged rows, so a repeated row is refused even when it
    // equals the stored one.
    if (!seen.emplace(r[0], r[1]).second) return where + ": a second entry of its id and grade";
    // A row identical to its stored one passes unchecked, so it stays acceptable even if the
    // balance set has changed since.
    if (auto it = before.find({r[0], r[1]}); it != before.end() && it->second == r) continue;
    if (!IdNumber(kind, r[0])) return where + ": not an id of the kind";
    if (balance && !balance(r[0])) return where + ": no balance record";
    auto grade = eng::text::ParseInt32(r[1]);
    if (!grade || *grade < 0 || *grade >= k.gradeCount) return where + ": grade " + r[1] + " outside the kind's";
    auto copies = eng::text::ParseInt32(r[2]);
    if (!copies || *copies < 0) return where + ": copies " + r[2] + " not a count";
    auto level = eng::text::ParseInt32(r[3]);
    if (!level || *level < 1) return where + ": level " + r[3] + " below 1";
    if (!balance) continue;
    auto steps = ArrayLength(balance(*LevelUpCountKey(kind, *grade)));
    if (!steps) return where + ": no level-up table for its grade";
    // Each table entry is one step up from level 1: with 3 entries the levels 1 to 4 are valid and
    // 5 is refused.
    if (*level > static_cast<int>(*steps) + 1)
      return where + ": level " + r[3] + " outside 1 to " + std::to_string(*steps + 1);
  }
  return std::nullopt;
}

BalanceLookup ServedBalanceLookup(const std::optional<std::string>& served) {
  // Loaded at the first call and kept for the life of the process; a failed load is kept too, as
  // an empty lookup.
  static const BalanceLookup builtIn = [] {
    try {
      return BalanceSetLookup(LoadDataSet("balance", ""));
    } catch (const std::exception&) {
      return BalanceLookup{};
    }
  }();
  if (!served) return builtIn;
  // A served set adds and replaces keys of the built-in one, as the game installs it.
  BalanceLookup newer = BalanceSetLookup(served);
  if (!newer) return builtIn;
  if (!builtIn) return newer;
  // Keys missing from the served set fall back to the built-in one. Both lookups are captured by
  // value, so the result does not depend on this call's locals.
  return [newer, base = builtIn](const std::string& key) {
    if (auto v = newer(key)) return v;
    return base(key);
  };
}

BalanceLookup BalanceSetLookup(const std::optional<std::string>& setText) {
  if (!setText) return {};
  auto values = std::make_shared<std::map<std::string, std::string>>();
  try {
    PData_Balance set = eng::json::read<PData_Balance>(*setText);
    // If a key occurs twice, the later value wins.
    for (auto& item : set.BalanceDataList) (*values)[item.KeyData] = std::move(item.ValueData);
  } catch (const std::exception&) {
    return {};
  }
  // Copies of the lookup share the one map, which lives as long as the last of them.
  return [values](const std::string& key) -> std::optional<std::string> {
    auto it = values->find(key);
    if (it == values->end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace localbackend
