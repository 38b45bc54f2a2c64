/*
 * Turns balance texts, looked up by key, into typed values along two separate paths. LoadData
 * fills the cached fields one key at a time: read fetches the text, a decoder checks it whole, and
 * the field is assigned only once that check has passed; otherwise refuse records the key and the
 * pass goes on. The per-item getters leave the cache alone, read the table at the time of the call
 * and throw BalanceDataError, since they have no earlier value to fall back on. Both paths find
 * the table through source, so a table must be reachable before the first load or getter call.
 */
#include "game/app/GameBalanceManager.h"

#include <climits>
#include <functional>

#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/DataSetStore.h"
#include "game/app/GameStart.h"
#include "game/app/LocalStorage.h"
#include "game/app/StaticSet.h"

namespace {

using Array = std::vector<std::string>;

// Why a text was refused, or nothing when it has its form.
using Check = std::optional<std::string>;

// Tests the length first, then each entry in order, and words the answer so that a caller can put
// a field or row name in front of it. For {"5", "x"} with minSize 2 and isInt the answer is "entry
// 1 is not an integer". With a null ok only the length counts, and form is not used.
Check everyEntry(const Array& a, size_t minSize, const char* form, const std::function<bool(const std::string&)>& ok) {
  if (a.size() < minSize)
    return "has " + std::to_string(a.size()) + " entries, needs at least " + std::to_string(minSize);
  for (size_t i = 0; i < a.size(); ++i)
    if (ok && !ok(a[i])) return "entry " + std::to_string(i) + " is not " + std::string(form);
  return std::nullopt;
}

bool isInt(const std::string& t) { return BalanceValue::ParseInt(t).has_value(); }
bool isFloat(const std::string& t) { return BalanceValue::ParseSingle(t).has_value(); }

// Turns JSON errors into a reason in why, so callers handle one kind of failure. The object test
// comes before the field reading, so a text holding an array or a bare number gets a plain reason.
// When a record is returned, why is left untouched.
template <class R>
std::optional<R> readRecord(const std::string& text, std::string* why) {
  try {
    auto j = eng::json::parse(text);
    if (!j.is_object()) {
      *why = "is not a JSON object";
      return std::nullopt;
    }
    R r{};
    eng::json::fromJson(j, r);
    return r;
  } catch (const eng::json::Error& e) {
    *why = e.what();
    return std::nullopt;
  }
}

// Used by both LoadData and GetData_LadderScore, so the cached record and the fresh one accept
// exactly the same texts. It needs at least 2 nearby, 3 kill and 3 death entries; further entries
// are not copied but must still be integers.
std::optional<GameBalanceData_LadderScore> decodeLadder(const std::string& text, std::string* why) {
  auto json = readRecord<GameBalanceData_LadderScore_JSON>(text, why);
  if (!json) return std::nullopt;
  auto need = [&](const Array& a, size_t n, const char* name) {
    if (auto bad = everyEntry(a, n, "an integer", isInt)) {
      *why = std::string(name) + " " + *bad;
      return false;
    }
    return true;
  };
  // The tests stop at the first array that fails, so why names that one. They must all pass before
  // the indexing below.
  if (!need(json->NearbyScore, 2, "NearbyScore") || !need(json->KillScore, 3, "KillScore") ||
      !need(json->DeathScore, 3, "DeathScore"))
    return std::nullopt;
  // Dereferences without a test because need has already parsed these same entries.
  auto n = [](const std::string& t) { return *BalanceValue::ParseInt(t); };
  GameBalanceData_LadderScore l;
  l.NearbyScore_Min = n(json->NearbyScore[0]);
  l.NearbyScore_Max = n(json->NearbyScore[1]);
  l.Kill_Down = n(json->KillScore[0]);
  l.Kill_Middle = n(json->KillScore[1]);
  l.Kill_Up = n(json->KillScore[2]);
  l.Death_Down = n(json->DeathScore[0]);
  l.Death_Middle = n(json->DeathScore[1]);
  l.Death_Up = n(json->DeathScore[2]);
  return l;
}

// One bad row refuses the whole list, so a caller never gets part of a table. CheckRate is only
// tested as an integer here and stays text in the row. An empty array is accepted and gives an
// empty list.
std::optional<std::vector<GameBalanceData_ChestPer>> decodeChestPer(const std::string& text, std::string* why) {
  try {
    auto j = eng::json::parse(text);
    if (!j.is_array()) {
      *why = "is not a JSON array";
      return std::nullopt;
    }
    std::vector<GameBalanceData_ChestPer> rows;
    eng::json::fromJson(j, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].ChestID.empty() || !isInt(rows[i].CheckRate)) {
        *why = "row " + std::to_string(i) + " needs a ChestID and an integer CheckRate";
        return std::nullopt;
      }
    }
    return rows;
  } catch (const eng::json::Error& e) {
    *why = e.what();
    return std::nullopt;
  }
}

}  // namespace

// A table given through SetSource wins over the root's. The root is asked again at each call, so
// this component may be built before the root or its table exists; the result is null until one of
// them does.
BalanceDataManager* GameBalanceManager::source() {
  if (source_) return source_;
  GameStart* root = GameStart::Instance();
  return root ? root->balanceDataManager.get() : nullptr;
}

// Having no table looks the same to callers as an absent key: a load made without one reports each
// key as missing.
std::optional<std::string> GameBalanceManager::read(const std::string& key) {
  BalanceDataManager* data = source();
  if (!data) return std::nullopt;
  return data->GetData(key);
}

// The issue is stored before the quiet test, so a trial load still fills LoadIssues. Without a
// table the report goes through the storage that DataSetStore supplies.
void GameBalanceManager::refuse(const std::string& key, const std::string& problem) {
  issues_.push_back({key, problem});
  if (quiet_) return;
  BalanceDataManager* data = source();
  LocalStorage& store = data ? data->storage() : DataSetStore::Storage(nullptr);
  store.report("GameBalanceManager.LoadData / balance key " + key + " " + problem + "; the field keeps its value");
}

// The flag has to be cleared first, as LoadData returns at once while it is set. The fields
// themselves are not reset, which is what lets a refused key keep its last good value.
void GameBalanceManager::Refresh() {
  loadComplete = false;
  LoadData();
}

// A call on a loaded cache returns before the issue list is cleared, so LoadIssues still describes
// the pass that really ran.
void GameBalanceManager::LoadData() {
  if (loadComplete) return;
  issues_.clear();

  // One key: absent -> "is missing"; apply() answers why the text was refused, or nothing.
  auto step = [&](const std::string& key, const std::function<Check(const std::string&)>& apply) {
    auto text = read(key);
    if (!text) {
      refuse(key, "is missing");
      return;
    }
    if (auto why = apply(*text)) refuse(key, "does not parse: " + *why);
  };
  // The helpers capture key and field by reference. This holds because step runs the callback
  // before it returns and never stores it.
  auto intField = [&](const char* key, int& field) {
    step(key, [&](const std::string& t) -> Check {
      auto v = BalanceValue::ParseInt(t);
      if (!v) return "not a decimal integer";
      field = *v;
      return std::nullopt;
    });
  };
  auto positiveIntField = [&](const char* key, int& field) {
    step(key, [&](const std::string& t) -> Check {
      auto v = BalanceValue::ParseInt(t);
      if (!v) return "not a decimal integer";
      if (*v <= 0) return "must be above 0";
      field = *v;
      return std::nullopt;
    });
  };
  auto floatField = [&](const char* key, float& field) {
    step(key, [&](const std::string& t) -> Check {
      auto v = BalanceValue::ParseSingle(t);
      if (!v) return "not a decimal number";
      field = *v;
      return std::nullopt;
    });
  };
  // Stored as a number: "0" turns the flag off and any other integer, such as "2", turns it on.
  auto flagField = [&](const char* key, eng::MaskedBool& field) {
    step(key, [&](const std::string& t) -> Check {
      auto v = BalanceValue::ParseInt(t);
      if (!v) return "not a decimal integer";
      field = *v != 0;
      return std::nullopt;
    });
  };
  // The entries stay text in the field; ok only tests them. The field is replaced as a whole after
  // every entry has passed, so it never mixes old and new entries.
  auto arrayField = [&](const char* key, Array& field, size_t minSize, const char* form,
                        std::function<bool(const std::string&)> ok) {
    step(key, [&, minSize, form, ok](const std::string& t) -> Check {
      auto a = BalanceValue::ParseArray(t);
      if (!a) return "not a JSON array of strings";
      if (auto bad = everyEntry(*a, minSize, form, ok)) return bad;
      field = std::move(*a);
      return std::nullopt;
    });
  };
  auto chestPerField = [&](const char* key, std::vector<GameBalanceData_ChestPer>& field) {
    step(key, [&](const std::string& t) -> Check {
      std::string why;
      auto rows = decodeChestPer(t, &why);
      if (!rows) return why;
      field = std::move(*rows);
      return std::nullopt;
    });
  };

  flagField("Ads_Banner", Ads_Banner);
  flagField("Ads_Interstitial", Ads_Interstitial);
  // The value is an object whose one array has the same name as the key. It needs three integers,
  // the first not 0: ["0","5","10"] is refused and the earlier array stays.
  step("ResultCoinBox", [&](const std::string& t) -> Check {
    std::string why;
    auto r = readRecord<GameBalanceData_ResultCoinBox>(t, &why);
    if (!r) return why;
    if (auto bad = everyEntry(r->ResultCoinBox, 3, "an integer", isInt)) return "ResultCoinBox " + *bad;
    if (*BalanceValue::ParseInt(r->ResultCoinBox[0]) == 0) return "ResultCoinBox[0] must not be 0";
    resultCoinBox = std::move(r->ResultCoinBox);
    return std::nullopt;
  });
  // With no minimum and no entry test, any array of strings is taken, even an empty one. Code that
  // reads this field has to check length and content itself.
  arrayField("JewelryCount", jewelryCount, 0, "", nullptr);
  arrayField("JewelryGold", jewelryGold, 6, "an integer", isInt);

  // The heal kit pair keeps the raw texts; a slot whose key fails keeps its last text (or the
  // kit's own default).
  {
    // Both steps write into a copy that already has two slots, so indexes 0 and 1 exist even when
    // a key fails. On a first load with "HealCount" missing and "Heal" holding "15", healkit
    // becomes {"100", "15"}.
    std::vector<std::string> kit = healkit.size() == 2 ? healkit : std::vector<std::string>{"100", "10"};
    step("HealCount", [&](const std::string& t) -> Check {
      if (!isInt(t)) return "not a decimal integer";
      kit[0] = t;
      return std::nullopt;
    });
    step("Heal", [&](const std::string& t) -> Check {
      if (!isInt(t)) return "not a decimal integer";
      kit[1] = t;
      return std::nullopt;
    });
    healkit = std::move(kit);
  }
  intField("StarPointCount", StarPointCount);
  arrayField("DeathLv", DeathLv, 1, "an integer", isInt);
  // Each row needs six integers, and one bad row refuses the whole table. A third row of four
  // entries gives "row 2 has 4 entries, needs at least 6". An empty outer array passes.
  step("DeathJewelry", [&](const std::string& t) -> Check {
    auto rows = BalanceValue::ParseArrayOfArrays(t);
    if (!rows) return "not a JSON array of string arrays";
    for (size_t r = 0; r < rows->size(); ++r)
      if (auto bad = everyEntry((*rows)[r], 6, "an integer", isInt)) return "row " + std::to_string(r) + " " + *bad;
    DeathJewelry = std::move(*rows);
    return std::nullopt;
  });
  step("PlayerCount", [&](const std::string& t) -> Check {
    std::string why;
    auto r = readRecord<GameBalanceData_PlayerCount>(t, &why);
    if (!r) return why;
    PlayerCount = *r;
    return std::nullopt;
  });
  floatField("AI_Level", AI_Level);

  // Exactly 15 rows in index order; a row that fails keeps its last value (zeros before any).
  {
    std::vector<GameBalanceData_Status> rows(15);
    // The second bound covers the first load, when the field is still empty and the rows start as
    // zeros.
    for (size_t i = 0; i < rows.size() && i < outGameUpgradeStatus.size(); ++i) rows[i] = outGameUpgradeStatus[i];
    for (int i = 0; i < 15; ++i) {
      step("Status_" + std::to_string(i), [&](const std::string& t) -> Check {
        std::string why;
        auto r = readRecord<GameBalanceData_Status>(t, &why);
        if (!r) return why;
        // With INT_MAX a plain "level below MaxLv" test works for uncapped rows too. Adding to
        // this value would overflow an int.
        if (r->MaxLv == -1) r->MaxLv = INT_MAX;
        rows[static_cast<size_t>(i)] = *r;
        return std::nullopt;
      });
    }
    outGameUpgradeStatus = std::move(rows);
  }

  arrayField("MapSizePlayerDeath", MapSizePlayerDeath, 0, "", nullptr);
  arrayField("MapSizeChange", MapSizeChange, 1, "a number", isFloat);
  intField("OfflineGoldTimeMinut", OfflineGoldTimeMinut);
  step("outRewardGoldRatio", [&](const std::string& t) -> Check {
    auto v = BalanceValue::ParseSingleWidened(t);
    if (!v) return "not a decimal number";
    if (*v == 0) return "must not be 0 (it divides reward gold)";
    outRewardGoldRatio = *v;
    return std::nullopt;
  });
  // The one integer field here that also refuses 0 and below; those read with intField take any
  // integer.
  positiveIntField("UserExp_Req", UserExp_Req);
  intField("UserExpSend_Status", UserExpSend_Status);
  intField("UserExpSend_Mvp", UserExpSend_Mvp);
  intField("clanCreateGold", clanCreateGold);
  intField("LowLevelLimit", LowLevelLimit);
  intField("LowLevelFindLimit", LowLevelFindLimit);
  intField("FriendMaxUser", FriendMaxUser);
  intField("FriendPlayerCount", FriendPlayerCount);
  intField("Team_Reward", Team_Reward);
  floatField("DashSpeed", DashSpeed);
  intField("vs10_Time", vs10_Time);
  arrayField("vs10_JewelryCount", vs10_JewelryCount, 0, "", nullptr);
  intField("vs10_StarPointCount", vs10_StarPointCount);
  intField("vs10_Heal", vs10_Heal);
  intField("vs10_HealCount", vs10_HealCount);
  intField("HealCount_T2", vs10_HealCount_T2);
  floatField("vs10_DashSpeed", vs10_DashSpeed);
  floatField("vs10_DashTime", vs10_DashTime);
  floatField("DeathStarPer", deathStarPer);
  intField("MultiplayerBGTimeout", MultiplayerBGTimeout);
  intField("Chest_Count", Chest_Count);
  floatField("Chest_CoolTime", Chest_CoolTime);
  chestPerField("Chest_Per", Chest_Per);
  intField("vs10_Chest_Count", vs10_Chest_Count);
  floatField("vs10_Chest_CoolTime", vs10_Chest_CoolTime);
  chestPerField("vs10_Chest_Per", vs10_Chest_Per);
  step("LadderScore", [&](const std::string& t) -> Check {
    std::string why;
    auto l = decodeLadder(t, &why);
    if (!l) return why;
    LadderScore = *l;
    return std::nullopt;
  });

  // Set even when keys were refused, so later LoadData calls do not retry them. After a pass made
  // without a table, or after SetSource changes it, Refresh is needed to read the values.
  loadComplete = true;
}

// Does not touch the cached LadderScore or the issue list, so its result can differ from the field
// when the table has changed since the last load.
GameBalanceData_LadderScore GameBalanceManager::GetData_LadderScore() {
  auto text = read("LadderScore");
  if (!text) throw BalanceDataError("balance key LadderScore is missing");
  std::string why;
  auto l = decodeLadder(*text, &why);
  if (!l) throw BalanceDataError("balance key LadderScore does not parse: " + why);
  return *l;
}

// Entries 0 to 8 are fixed columns; after them each stat takes two entries, its base value and its
// gain per level-up. The length is tested once up front, and the indexing below relies on it.
GameBalanceData_Spinner GameBalanceManager::GetData_Spinner(const std::string& spinnerID) {
  auto text = read(spinnerID);
  if (!text) throw BalanceDataError("item row " + spinnerID + " is missing");
  auto row = BalanceValue::ParseArray(*text);
  if (!row) throw BalanceDataError("item row " + spinnerID + " is not a JSON array of strings");
  StaticSet* s = DataSetStore::Static();
  // Without a StaticSet the count falls back to 10, which makes need 9 + 2 * 10 = 29 entries, with
  // 28 as the last index read.
  const int stats = s ? s->MaxStatusCount : 10;
  const size_t need = static_cast<size_t>(9 + 2 * stats);
  if (row->size() < need)
    throw BalanceDataError("item row " + spinnerID + " has " + std::to_string(row->size()) + " entries, needs " +
                           std::to_string(need));
  // Builds the exception and leaves the throw to the caller, so the helpers below share one
  // wording that names the row and the entry.
  auto bad = [&](size_t i, const char* form) {
    return BalanceDataError("item row " + spinnerID + " entry " + std::to_string(i) + " is not " + form);
  };
  auto asInt = [&](size_t i) {
    auto v = BalanceValue::ParseInt((*row)[i]);
    if (!v) throw bad(i, "an integer");
    return *v;
  };
  auto asDouble = [&](size_t i) {
    auto v = BalanceValue::ParseDouble((*row)[i]);
    if (!v) throw bad(i, "a number");
    return *v;
  };
  auto asFloat = [&](size_t i) {
    auto v = BalanceValue::ParseSingle((*row)[i]);
    if (!v) throw bad(i, "a number");
    return *v;
  };
  GameBalanceData_Spinner r;
  r.Spinner_Type = asInt(0);
  r.Spinner_Grade = asInt(1);
  r.Spinner_SellCost = asDouble(2);
  r.Spinner_ImageName = (*row)[3];
  r.Spinner_PrefabName = (*row)[4];
  r.MaxLv = asInt(5);
  r.LvUpCount = asInt(6);
  r.LvUpGold = asDouble(7);
  r.GradeUpGold = asDouble(8);
  r.Status.resize(static_cast<size_t>(stats));
  r.Status_LvUp.resize(static_cast<size_t>(stats));
  // Stat 0 reads entries 9 and 10, stat 1 reads 11 and 12; with 10 stats the last pair is 27 and
  // 28.
  for (size_t i = 0; i < static_cast<size_t>(stats); ++i) {
    r.Status[i] = asFloat(9 + 2 * i);
    r.Status_LvUp[i] = asFloat(10 + 2 * i);
  }
  return r;
}

// Parses only the entry asked for, so a bad entry for another grade does not matter. With
// ["10","20"], grade 1 gives 20 and grade 2 throws, because there is no default cap.
int GameBalanceManager::maxLevel(const char* key, int grade) {
  auto text = read(key);
  if (!text) throw BalanceDataError(std::string("balance key ") + key + " is missing");
  auto a = BalanceValue::ParseArray(*text);
  if (!a) throw BalanceDataError(std::string("balance key ") + key + " is not a JSON array of strings");
  if (grade < 0 || static_cast<size_t>(grade) >= a->size())
    throw BalanceDataError(std::string("balance key ") + key + " has no entry for grade " + std::to_string(grade));
  auto v = BalanceValue::ParseInt((*a)[static_cast<size_t>(grade)]);
  if (!v)
    throw BalanceDataError(std::string("balance key ") + key + " entry " + std::to_string(grade) +
                           " is not an integer");
  return *v;
}

double GameBalanceManager::rankUpCost(const char* key, int grade) {
  auto text = read(key);
  if (!text) throw BalanceDataError(std::string("balance key ") + key + " is missing");
  auto a = BalanceValue::ParseArray(*text);
  if (!a) throw BalanceDataError(std::string("balance key ") + key + " is not a JSON array of strings");
  // Tested before the cast below: a negative grade cast to size_t would become huge, count as past
  // the end and give a cost of 0.
  if (grade < 0)
    throw BalanceDataError(std::string("balance key ") + key + " read with grade " + std::to_string(grade));
  // Unlike maxLevel, a grade past the end is a normal answer here: with two entries, grade 2 costs
  // 0.
  if (static_cast<size_t>(grade) >= a->size()) return 0;
  auto v = BalanceValue::ParseDouble((*a)[static_cast<size_t>(grade)]);
  if (!v)
    throw BalanceDataError(std::string("balance key ") + key + " entry " + std::to_string(grade) + " is not a number");
  return *v;
}

int GameBalanceManager::GetMaxLevel_Spinner(int grade) { return maxLevel("Spinner_MaxLv", grade); }
int GameBalanceManager::GetMaxLevel_Parts_1(int grade) { return maxLevel("Parts1_MaxLv", grade); }
int GameBalanceManager::GetMaxLevel_Parts_2(int grade) { return maxLevel("Parts2_MaxLv", grade); }
double GameBalanceManager::GetCost_RankUp(int grade) { return rankUpCost("SpinnerRankUpGold", grade); }
double GameBalanceManager::GetCost_RankUp_Parts_1(int grade) { return rankUpCost("Parts1_RankUpGold", grade); }
double GameBalanceManager::GetCost_RankUp_Parts_2(int grade) { return rankUpCost("Parts2_RankUpGold", grade); }
double GameBalanceManager::GetCost_RankUp_Parts_3(int grade) { return rankUpCost("Parts3_RankUpGold", grade); }
