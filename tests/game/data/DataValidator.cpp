/*
 * Holds an installed data set up against a manifest and collects one problem text per key. For
 * balance data, the typed cache is refreshed and its load issues are noted first; then each
 * manifest entry goes through ShapeCheck, which walks the value beside its described shape, and a
 * key still without a problem goes on to typedReader, which runs the game's own getter for it. The
 * helpers share one convention: an empty string means no problem, and the first text found is
 * returned at once. The shop rules work without the manifest, since their keys and limits are
 * written into the code, and the localization check looks up each manifest key in each manifest
 * language.
 */
#include "DataValidator.h"

#include <regex>
#include <sstream>

#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/CharacterBalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/LocalizationDataManager.h"

using Json = eng::json::Json;

namespace {

// Why a scalar text does not have the named form, or "" when it does.
std::string scalarProblem(const std::string& form, const std::string& text) {
  // The game's own parsers decide here, so a text passes exactly when the game could read it. A
  // form not named here, such as text or id, puts no demand on the text.
  if (form == "int") return BalanceValue::ParseInt(text) ? "" : "'" + text + "' is not an integer";
  if (form == "float") return BalanceValue::ParseSingle(text) ? "" : "'" + text + "' is not a number";
  if (form == "double") return BalanceValue::ParseDouble(text) ? "" : "'" + text + "' is not a number";
  return "";  // text, id
}

// Gives an array element as text so that a quoted "12" and a bare 12 go through the same form
// check. Clears ok for anything else, such as null, a bool or a nested array; the text returned
// then is only its JSON dump.
std::string elementText(const Json& e, bool* ok) {
  *ok = e.is_string() || e.is_number();
  return e.is_string() ? e.get<std::string>() : e.dump();
}

// Compares one value with its manifest shape, recursing through nested objects and arrays. The
// balance manager is held by reference and used only to look up the records an id range names, so
// it must outlive the check.
class ShapeCheck {
 public:
  explicit ShapeCheck(BalanceDataManager& balance) : balance_(balance) {}

  // The whole value text of a top-level key.
  std::string value(const Json& shape, const std::string& text) {
    const std::string s = shape.value("shape", "");
    // Bounds are inclusive and either may be left out. With least 1 and most 10, "10" passes and
    // "11" is refused; an absent bound prints as null in the message.
    if (s == "int" && (shape.contains("least") || shape.contains("most"))) {
      // The text must parse before the next line dereferences the parsed result.
      if (std::string p = scalarProblem(s, text); !p.empty()) return p;
      const auto v = *BalanceValue::ParseInt(text);
      if ((shape.contains("least") && v < shape["least"].get<long long>()) ||
          (shape.contains("most") && v > shape["most"].get<long long>()))
        return "'" + text + "' is outside " + shape.value("least", Json()).dump() + " to " +
               shape.value("most", Json()).dump();
      return "";
    }
    // Top-level scalars are stored as bare text, not as JSON documents, so they have to be handled
    // before the parse below.
    if (s == "int" || s == "float" || s == "double") return scalarProblem(s, text);
    Json j;
    try {
      j = eng::json::parse(text);
    } catch (const eng::json::Error& e) {
      return std::string("is not JSON: ") + e.what();
    }
    return json(shape, j, "");
  }

 private:
  // Picks the check for a structured shape. The at argument is the path walked so far, empty at
  // the top, and it prefixes each message: a row lacking a field reads like
  // "Character_Status[0].ATK_Base is missing".
  std::string json(const Json& shape, const Json& j, const std::string& at) {
    const std::string s = shape.value("shape", "");
    const std::string where = at.empty() ? "" : at + ": ";
    if (s == "arr") return array(shape, j, at);
    // Rows may differ in length, because each is checked on its own against the one "row" shape;
    // rows_min sets only how many rows there must be.
    if (s == "arrarr") {
      if (!j.is_array()) return where + "is not an array of arrays";
      const size_t rows = shape.value("rows_min", 0);
      if (j.size() < rows) return where + "has " + std::to_string(j.size()) + " rows, needs " + std::to_string(rows);
      for (size_t r = 0; r < j.size(); ++r)
        if (auto p = array(shape.at("row"), j[r], at + "[" + std::to_string(r) + "]"); !p.empty()) return p;
      return "";
    }
    if (s == "obj") return object(shape.at("fields"), j, at);
    if (s == "objarr") {
      if (!j.is_array()) return where + "is not an array of objects";
      const size_t min = shape.value("min", 0);
      if (j.size() < min) return where + "has " + std::to_string(j.size()) + " entries, needs " + std::to_string(min);
      for (size_t r = 0; r < j.size(); ++r)
        if (auto p = object(shape.at("fields"), j[r], at + "[" + std::to_string(r) + "]"); !p.empty()) return p;
      return "";
    }
    // A misspelt or new shape name in the manifest is reported against the key, so it can't pass
    // as an unchecked value.
    return where + "unknown shape '" + s + "' in the manifest";
  }

  // Works in two passes: first each entry is turned into text, then each text is checked against
  // its form. An entry that is neither string nor number is therefore reported before a malformed
  // number that stands earlier in the array.
  std::string array(const Json& shape, const Json& j, const std::string& at) {
    const std::string where = at.empty() ? "" : at + ": ";
    if (!j.is_array()) return where + "is not an array";
    const size_t min = shape.value("min", 0);
    if (j.size() < min) return where + "has " + std::to_string(j.size()) + " entries, needs " + std::to_string(min);
    std::vector<std::string> items;
    for (size_t i = 0; i < j.size(); ++i) {
      bool ok = false;
      items.push_back(elementText(j[i], &ok));
      if (!ok) return where + "entry " + std::to_string(i) + " is not a string";
    }
    // Chooses the form for one position. When the shape has "columns", keyed by the index as text
    // ("0", "3"), that table alone decides and an unlisted position is unconstrained; otherwise
    // "of" applies to all entries.
    auto column = [&](size_t i) -> std::string {
      if (shape.contains("columns")) {
        auto c = shape["columns"].find(std::to_string(i));
        if (c != shape["columns"].end()) return c->get<std::string>();
        return "";
      }
      return shape.value("of", "");
    };
    for (size_t i = 0; i < items.size(); ++i) {
      if (auto p = scalarProblem(column(i), items[i]); !p.empty())
        return where + "entry " + std::to_string(i) + " " + p;
    }
    // Ids pass the form check above without any test, so their checking happens here. The two ends
    // are read by position, which means an id shape in the manifest needs a "min" of at least 2.
    if (shape.value("of", "") == "id") return idRange(shape.value("prefix", ""), items, where);
    return "";
  }

  // [first, last] item ids, with or without the prefix; every id between must have its record.
  std::string idRange(const std::string& prefix, const std::vector<std::string>& items, const std::string& where) {
    // Accepts both spellings of an end: with prefix "Spinner_", "Spinner_80000" and "80000" both
    // give 80000.
    auto number = [&](std::string t) -> std::optional<int64_t> {
      if (t.rfind(prefix, 0) == 0) t = t.substr(prefix.size());
      return BalanceValue::ParseLong(t);
    };
    auto first = number(items[0]);
    auto last = number(items[1]);
    // A reversed range is refused, while equal ends are a range of one id. The span limit keeps a
    // mistyped end from turning the loop below into a huge number of lookups.
    if (!first || !last || *last < *first || *last - *first > 100000) return where + "is not a range of item ids";
    for (int64_t id = *first; id <= *last; ++id) {
      if (!balance_.GetData(prefix + std::to_string(id)))
        return where + "names " + prefix + std::to_string(id) + ", which has no record";
    }
    return "";
  }

  // Walks the manifest's fields rather than the value's members, so a missing member is a problem
  // but an extra one is ignored. A field described by an object is a nested shape and goes back
  // through json(); a field described by a string names a scalar form.
  std::string object(const Json& fields, const Json& j, const std::string& at) {
    const std::string where = at.empty() ? "" : at + ": ";
    if (!j.is_object()) return where + "is not an object";
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string name = it.key();
      const std::string path = at.empty() ? name : at + "." + name;
      auto f = j.find(name);
      if (f == j.end()) return path + " is missing";
      if (it->is_object()) {
        if (auto p = json(*it, *f, path); !p.empty()) return p;
        continue;
      }
      const std::string form = it->get<std::string>();
      // Unlike array entries, members must have the right JSON type: a quoted "5" fails "int", and
      // so does 5.0. The float forms take whole numbers too, and "int_text" is the form for an
      // integer kept in quotes.
      if (form == "int" && !f->is_number_integer()) return path + " is not a whole JSON number";
      if ((form == "float" || form == "double") && !f->is_number()) return path + " is not a JSON number";
      if (form == "text" && !f->is_string()) return path + " is not a JSON string";
      if (form == "int_text" && !(f->is_string() && BalanceValue::ParseInt(f->get<std::string>())))
        return path + " is not a string holding an integer";
    }
    return "";
  }

  BalanceDataManager& balance_;
};

// The game's own typed reader of a key, where it has one; "" when it reads the key cleanly.
std::string typedReader(const std::string& key, const Json& entry, GameBalanceManager& cache,
                        CharacterBalanceDataManager& characters, BalanceDataManager& balance) {
  static const std::regex mapItem("MapItem_(\\d+)"), mob("Mob_(\\d+)"), character("Character_(\\d+)"),
      characterLevel("Character_(\\d+)_(\\d+)");
  // The manifest's "record" tag is tried before the key's name. An entry with no known tag and no
  // matching name has no typed reader here and comes back as clean.
  const std::string record = entry.value("record", "");
  const size_t min = entry.value("min", 0);
  std::smatch m;
  try {
    // The getters' results are mostly dropped, because the point is whether they throw. GetData is
    // dereferenced without a test in the branches below, so the caller must have established that
    // the key exists.
    if (record == "item") {
      cache.GetData_Spinner(key);
    } else if (record == "status") {
      // The price divides by Gold_Var1; MaxLv is a cap of at least 1, or -1 for none.
      auto s = eng::json::read<GameBalanceData_Status>(*balance.GetData(key));
      if (s.Gold_Var1 == 0) return "Gold_Var1 is 0";
      // So -1 and 1 pass, while 0 and -2 are refused.
      if (s.MaxLv != -1 && s.MaxLv < 1) return "MaxLv is " + std::to_string(s.MaxLv) + ", not -1 nor at least 1";
    } else if (record == "chest") {
      eng::json::read<GameBalanceData_ChestOpen>(*balance.GetData(key));
    } else if (key == "Spinner_MaxLv" || key == "Parts1_MaxLv" || key == "Parts2_MaxLv") {
      // Asks for each grade from 0 up to the manifest's "min". GetMaxLevel_Spinner throws when the
      // table has no entry for a grade, so a short table ends in the catch below.
      for (int g = 0; g < static_cast<int>(min); ++g) {
        if (key == "Spinner_MaxLv") cache.GetMaxLevel_Spinner(g);
        else if (key == "Parts1_MaxLv") cache.GetMaxLevel_Parts_1(g);
        else cache.GetMaxLevel_Parts_2(g);
      }
    } else if (key == "SpinnerRankUpGold" || key == "Parts1_RankUpGold" || key == "Parts2_RankUpGold" ||
               key == "Parts3_RankUpGold") {
      for (int g = 0; g < static_cast<int>(min); ++g) {
        double cost = key == "SpinnerRankUpGold"   ? cache.GetCost_RankUp(g)
                      : key == "Parts1_RankUpGold" ? cache.GetCost_RankUp_Parts_1(g)
                      : key == "Parts2_RankUpGold" ? cache.GetCost_RankUp_Parts_2(g)
                                                   : cache.GetCost_RankUp_Parts_3(g);
        // GetCost_RankUp answers 0 for a grade past the end of its table instead of throwing, so
        // this test catches a short table as well as a free grade. With four costs and a min of 5,
        // grade 4 is reported.
        if (cost <= 0) return "grade " + std::to_string(g) + " costs nothing";
      }
    } else if (key == "PlayerCount") {
      characters.GetPlayerCount();
    } else if (key == "MobSpawn") {
      characters.GetData_MobSpawn();
    } else if (key == "MapItemSpawn") {
      characters.GetData_MapItemSpawn();
    } else if (key == "Dash") {
      characters.GetData_Dash();
    } else if (key == "StartBuff") {
      characters.GetStartBuff();
    } else if (key == "inGameRewardGold") {
      characters.GetinGameRewardGold();
    } else if (std::regex_match(key, m, mapItem)) {
      // regex_match needs the whole key to match, so "Character_3_1" can't be taken for a plain
      // "Character_3". The captured digits become the getter's arguments.
      characters.GetData_MapItem(std::stoi(m[1]));
    } else if (std::regex_match(key, m, mob)) {
      characters.GetData_MobBalance(std::stoi(m[1]));
    } else if (std::regex_match(key, m, characterLevel)) {
      auto s = characters.GetData_CharacterStatus(std::stoi(m[1]), std::stoi(m[2]));
      if (s && s->Character_Status.empty()) return "Character_Status has no row";
    } else if (std::regex_match(key, m, character)) {
      characters.GetData_CharacterBase(std::stoi(m[1]));
      // Both shapes in one value: the character base for the arena game, the price record for
      // the item selection cells.
      const Json value = eng::json::parse(*balance.GetData(key));
      if (!value.contains("Character_Base")) return "no Character_Base member";
      if (!value.contains("Character") || !value["Character"].is_object() || !value["Character"].contains("BuyGold") ||
          !value["Character"]["BuyGold"].is_number_integer())
        return "no Character member with an integer BuyGold";
    }
  } catch (const std::exception& e) {
    // Failures in the getters, the JSON readers and stoi all become the key's problem text, so one
    // bad key doesn't stop the rest of the run.
    return e.what();
  }
  return "";
}

}  // namespace

// Needs all three managers to read the same installed set. Problems can also name keys outside the
// manifest, since the cache reports whichever keys it refused.
DataValidator::Problems DataValidator::CheckBalance(BalanceDataManager& balance, GameBalanceManager& cache,
                                                    CharacterBalanceDataManager& characters) {
  Problems problems;
  auto note = [&](const std::string& key, const std::string& what) {
    if (!what.empty()) problems.emplace(key, what);  // the first problem of a key wins
  };
  // Refresh rereads even when the cache is already loaded, which LoadData would not do; the issues
  // then belong to the present data.
  cache.Refresh();
  for (const auto& issue : cache.LoadIssues()) note(issue.key, "typed cache: " + issue.problem);

  for (const auto& entry : manifest_.at("balance")) {
    const std::string key = entry.at("key").get<std::string>();
    auto text = balance.GetData(key);
    if (!text) {
      note(key, "is missing");
      continue;
    }
    note(key, ShapeCheck(balance).value(entry, *text));
    // Typed reading waits for a clean key, because it relies on the value being present and well
    // formed. A key the cache already refused is skipped as well, and keeps the cache's message.
    if (!problems.count(key)) note(key, typedReader(key, entry, cache, characters, balance));
  }
  return problems;
}

DataValidator::Problems DataValidator::CheckShopRules(BalanceDataManager& balance) {
  Problems problems;
  auto note = [&](const std::string& key, const std::string& what) { problems.emplace(key, what); };
  // Notes the problem itself when the key is absent or doesn't parse, so callers only have to skip
  // an empty result.
  auto array = [&](const std::string& key) -> std::optional<std::vector<std::string>> {
    auto text = balance.GetData(key);
    auto a = text ? BalanceValue::ParseArray(*text) : std::nullopt;
    if (!a) note(key, "is missing or not an array of texts");
    return a;
  };
  // Stricter than the number parsers: an empty text, a sign, a decimal point or a space is
  // refused, so "-1" and "1.5" both fail.
  auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  // The chest offers: green ones carry a daily limit; every price and count is plain digits and
  // every offer gives at least one chest.
  for (int i = 1; i <= 9; ++i) {
    const std::string key = "Shop_Chest_" + std::to_string(i);
    auto a = array(key);
    if (!a) continue;
    // Offers 1 to 3 have a fifth element for the daily limit; 4 to 9 end after element 3. The loop
    // below thus checks elements 2 to 4 or 2 to 3.
    const size_t need = i <= 3 ? 5 : 4;
    if (a->size() < need) {
      note(key, "has " + std::to_string(a->size()) + " entries, needs " + std::to_string(need));
      continue;
    }
    for (size_t e = 2; e < need; ++e)
      if (!digits((*a)[e])) note(key, "element " + std::to_string(e) + " '" + (*a)[e] + "' is not plain digits");
    // Element 3 is the chest count. The problems test comes first because stoll throws on a text
    // with no leading number, and a clean key here means the element is all digits.
    if (!problems.count(key) && std::stoll((*a)[3]) < 1) note(key, "grants no chest");
  }
  for (const char* key : {"Shop_ChangeName", "Shop_ResetStatus"}) {
    auto text = balance.GetData(key);
    if (!text || !digits(*text)) note(key, "is not a plain whole number");
  }
  if (auto a = array("Shop_Spinner")) {
    // The size test must stay ahead of the reads of [64] and [65], the last two of the 66 entries
    // required.
    if (a->size() < 66) note("Shop_Spinner", "has " + std::to_string(a->size()) + " entries, needs 66");
    else if (!digits((*a)[64]) || !digits((*a)[65]) || (*a)[64] == "0" || (*a)[65] == "0")
      note("Shop_Spinner", "the offer prices [64] and [65] are not whole numbers above 0");
  }
  // The skins 80000 to 80014: an opening level (rising from at most 1), a currency of 0 or 1 and a
  // price each, and a spinner row named for the skin.
  auto open = array("SkinOpenLv");
  auto type = array("SkinBuyType");
  auto price = array("SkinBuyPrice");
  // An array that is absent was already noted when it was fetched, so only its length is tested
  // here.
  for (const auto& [key, a] : {std::pair{"SkinOpenLv", &open}, {"SkinBuyType", &type}, {"SkinBuyPrice", &price}})
    if (*a && (*a)->size() < 15) note(key, "holds fewer than 15 skins");
  if (open && open->size() >= 15) {
    int last = 0;
    for (size_t i = 0; i < open->size(); ++i) {
      auto v = BalanceValue::ParseInt((*open)[i]);
      // Equal neighbours are allowed, so 1, 5, 5, 9 passes while 1, 5, 4 stops at entry 2.
      // Starting last at 0 also refuses a negative first level. Only the first offending entry is
      // reported.
      if (!v || *v < last || (i == 0 && *v > 1)) {
        note("SkinOpenLv", "must rise from level 1 at most (entry " + std::to_string(i) + ")");
        break;
      }
      last = static_cast<int>(*v);
    }
  }
  if (type)
    for (const std::string& t : *type)
      if (t != "0" && t != "1") {
        note("SkinBuyType", "entry '" + t + "' is neither 0 (jewels) nor 1 (gold)");
        break;
      }
  if (price)
    for (const std::string& t : *price)
      if (!BalanceValue::ParseDouble(t)) {
        note("SkinBuyPrice", "entry '" + t + "' is not a number");
        break;
      }
  for (int id = 80000; id <= 80014; ++id) {
    const std::string key = "Spinner_" + std::to_string(id);
    auto text = balance.GetData(key);
    auto row = text ? BalanceValue::ParseArray(*text) : std::nullopt;
    // Five entries are needed because the image name is read at [3] and the model name at [4]. For
    // id 80001 they must be "Icon_Skin_80001" and "Skin_80001".
    if (!row || row->size() < 5) note(key, "the skin has no spinner row");
    else if ((*row)[3] != "Icon_Skin_" + std::to_string(id) || (*row)[4] != "Skin_" + std::to_string(id))
      note(key, "the skin's row names another image or model");
  }
  for (const char* key : {"Spinner_82065", "Spinner_82066"})
    if (!balance.GetData(key)) note(key, "the spinner offer has no spinner row");
  return problems;
}

// Problems are named by language and key together, so a text can be good in one language and
// reported in the other. Tests run from presence to detail, and a text stops at its first failure.
DataValidator::Problems DataValidator::CheckLocalization(LocalizationDataManager& texts, size_t fontCount) {
  Problems problems;
  for (const auto& language : manifest_.at("languages")) {
    const std::string lang = language.get<std::string>();
    for (const auto& entry : manifest_.at("localization")) {
      const std::string key = entry.at("key").get<std::string>();
      const std::string name = lang + ":" + key;
      auto item = texts.GetData(lang, key);
      if (!item) {
        problems.emplace(name, "is missing");
        continue;
      }
      // The record carries its own language and key; comparing them with the ones asked for
      // catches a lookup that returns some other text's record.
      if (item->Language != lang || item->Localization_Key != key) {
        problems.emplace(name, "is stored under another language or key");
        continue;
      }
      for (const auto& p : entry.value("placeholders", Json::array())) {
        if (item->Localization_Data.find(p.get<std::string>()) == std::string::npos) {
          problems.emplace(name, "has no " + p.get<std::string>());
          break;
        }
      }
      // The break above leaves only the placeholder loop, so this skips the remaining tests for a
      // text already reported. An empty text that should hold a placeholder is therefore reported
      // for the placeholder, not as empty.
      if (problems.count(name)) continue;
      if (item->Localization_Data.empty()) problems.emplace(name, "is empty");
      else if (item->Localization_Size <= 0) problems.emplace(name, "has no font size");
      else if (item->Localization_FontIndex < 0 || static_cast<size_t>(item->Localization_FontIndex) >= fontCount)
        problems.emplace(
            name, "names font " + std::to_string(item->Localization_FontIndex) + " of " + std::to_string(fontCount));
    }
  }
  return problems;
}

// Gives one indented line per problem, in key order because the map is sorted, and an empty string
// when there are none.
std::string DataValidator::Describe(const Problems& p) {
  std::ostringstream s;
  for (const auto& [key, what] : p) s << "  " << key << ": " << what << "\n";
  return s.str();
}
