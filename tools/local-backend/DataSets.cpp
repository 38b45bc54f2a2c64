/*
 * Fills the backend's server state with the data sets, version numbers, chest slots, starter
 * inventory and gifts named in the options. A set comes from a file, parsed and probed against its
 * record type, or from the game's built-in resources. The balance set has to be stored before the
 * starter inventory, which is checked against the copy read back from the state. Slots and gifts
 * are merged into the kept lists, so one given again adds nothing. Bad input throws, and nothing
 * stored before the throw is taken back here.
 */
#include "DataSets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ItemListCheck.h"
#include "LocalBackend.h"
#include "UserDataRules.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "protocol/BuiltInSets.h"
#include "protocol/ItemKinds.h"
#include "protocol/ProtocolRecords.h"

namespace localbackend {

namespace {

using Json = eng::json::Json;
constexpr auto kNum = eng::json::EnumStyle::Number;

// The built-in resource names of the local store (LocalDataManager's defaults).
constexpr const char* kResourceFolderKey = "QA46OqbmdA";
constexpr const char* kBalanceKey = "klyO538HMz";
constexpr const char* kLocalizationKey = "ofrjwR9085";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The probe is filled only to see whether the text fits Set; the result is the parsed JSON itself,
// so fields Set has no member for stay in the text. The version has to be an integer: 3 passes,
// while "3" as a string throws like a missing field.
template <class Set>
std::string Checked(const std::string& text, const char* versionField, const std::string& where) {
  Json j;
  try {
    j = eng::json::parse(text);
    Set probe;
    eng::json::fromJson(j, probe);
  } catch (const eng::json::Error& e) {
    throw std::runtime_error(where + " is not a data set of its kind: " + e.what());
  }
  auto v = j.is_object() ? j.find(versionField) : j.end();
  if (v == j.end() || !v->is_number_integer()) throw std::runtime_error(where + " has no " + versionField);
  return j.dump();
}

// The chest slots every account receives once at its next login (server state "Slots": [{"ID",
// "Chest", "Seconds"?}]): "CHEST" is a waiting slot, "CHEST:SECONDS" one counting with that many
// seconds left. A slot already listed keeps its id.
void InstallSlots(LocalBackend& backend, const std::vector<std::string>& given) {
  if (given.empty()) return;
  Json slots = Json::array();
  // A kept list that does not parse or is no array counts as empty, and the write at the end
  // replaces it.
  if (auto kept = backend.GetServerState("Slots")) {
    try {
      slots = eng::json::parse(*kept);
    } catch (const eng::json::Error&) {
    }
    if (!slots.is_array()) slots = Json::array();
  }
  for (const std::string& g : given) {
    // The last colon splits, so a chest name may hold colons: "A:B:30" is chest "A:B" with 30
    // seconds, but "A:B" throws because "B" is no number. Without a colon, substr(0, npos) below
    // takes the whole text as the chest.
    const size_t colon = g.rfind(':');
    std::optional<int32_t> seconds;
    if (colon != std::string::npos) {
      seconds = eng::text::ParseInt32(g.substr(colon + 1));
      if (!seconds || *seconds < 0) throw std::runtime_error("a slot is CHEST[:SECONDS], not \"" + g + "\"");
    }
    const std::string chest = g.substr(0, colon);
    if (chest.empty() || chest.size() > 64) throw std::runtime_error("a slot is CHEST[:SECONDS], not \"" + g + "\"");
    // A missing "Seconds" compares as -1, which no given slot can have, since negatives are
    // refused above; the contains() test still tells it from a kept entry that holds -1. Entries
    // appended by this loop are compared too, so a slot given twice is listed once.
    bool known = false;
    for (const auto& old : slots)
      if (old.value("Chest", "") == chest && old.value("Seconds", -1) == seconds.value_or(-1) &&
          old.contains("Seconds") == seconds.has_value())
        known = true;
    if (known) continue;
    // The id is the list's new length: after two entries the next gets 3. Removing entries from
    // the kept list would let an id be given out again.
    Json slot = {{"ID", static_cast<int>(slots.size()) + 1}, {"Chest", chest}};
    if (seconds) slot["Seconds"] = *seconds;
    slots.push_back(std::move(slot));
  }
  backend.SetServerState("Slots", slots.dump());
}

}  // namespace

// Only balance and localization have a built-in set; with an empty file name another kind falls
// through the try and throws below it. Built-in sets are written straight from their typed record
// and do not go through Checked().
std::string LoadDataSet(const std::string& kind, const std::string& file) {
  std::string text;
  std::string where = file;
  if (file.empty()) {
    // The sets built into the game, read as the game's start-up reads them.
    where = "the built-in " + kind + " set";
    try {
      if (kind == "balance") return eng::json::write(LoadBuiltInBalance(kResourceFolderKey, kBalanceKey), kNum);
      if (kind == "localization")
        return eng::json::write(LoadBuiltInLocalization(kResourceFolderKey, kLocalizationKey), kNum);
    } catch (const std::exception& e) {
      throw std::runtime_error(where + " cannot be read: " + e.what());
    }
    throw std::runtime_error("there is no built-in " + kind + " set");
  } else {
    text = ReadFile(file);
  }
  if (kind == "balance") return Checked<PData_Balance>(text, "BalanceDataVersion", where);
  if (kind == "localization") return Checked<PData_Localization>(text, "LocalizationDataVersion", where);
  if (kind == "notice") return Checked<Tovix::PData_Notice>(text, "NoticeDataVersion", where);
  if (kind == "crosspromotion") return Checked<Tovix::PData_Crosspromotion>(text, "CrossPromotionDataVersion", where);
  throw std::runtime_error("unknown data set kind " + kind);
}

void InstallDataSets(LocalBackend& backend, const DataSetOptions& options) {
  backend.SetServerState("BalanceData", LoadDataSet("balance", options.balanceFile));
  backend.SetServerState("LocalizationData", LoadDataSet("localization", options.localizationFile));
  // From here on an empty option makes no call, so whatever the state already holds under its key
  // stays.
  if (!options.noticeFile.empty()) backend.SetServerState("NoticeData", LoadDataSet("notice", options.noticeFile));
  if (!options.crosspromotionFile.empty())
    backend.SetServerState("CrosspromotionData", LoadDataSet("crosspromotion", options.crosspromotionFile));
  if (options.latestVersion) backend.SetServerState("AppVersion.Latest", std::to_string(*options.latestVersion));
  if (options.minimumVersion) backend.SetServerState("AppVersion.Minimum", std::to_string(*options.minimumVersion));

  InstallSlots(backend, options.slots);
  if (!options.starterFile.empty()) {
    const std::string where = "the starter inventory " + options.starterFile;
    Json starter;
    try {
      // ReadFile() throws a plain std::runtime_error, which passes this catch, so an unreadable
      // file is not reported as bad JSON.
      starter = eng::json::parse(ReadFile(options.starterFile));
    } catch (const eng::json::Error& e) {
      throw std::runtime_error(where + " is not JSON: " + e.what());
    }
    if (!starter.is_object()) throw std::runtime_error(where + " is not an object of categories");
    std::vector<UserDatas_JSON> categories;
    BalanceLookup balance = ServedBalanceLookup(backend.GetServerState("BalanceData"));
    for (auto it = starter.begin(); it != starter.end(); ++it) {
      auto key = eng::json::enumFromName<REQ_UserDatas_DataType>(it.key());
      if (!key) throw std::runtime_error(where + ": no category " + it.key());
      // A category may be given as JSON or as a string holding it: [1] and "[1]" both end as the
      // text [1].
      std::string text = it->is_string() ? it->get<std::string>() : it->dump();
      // With nullopt for the stored list no row can pass as unchanged, so each one is checked in
      // full.
      if (const ItemKindData* kind = KindOfCategory(*key))
        if (auto why = CheckItemList(kind->kind, text, std::nullopt, balance))
          throw std::runtime_error(where + ": " + *why);
      // The other categories meet the rules of an update too (materials, goods, ...).
      if (auto why = CheckUserDataUpdate({UserDatas_JSON{*key, text}}, backend.GetServerState("BalanceData"), {}))
        throw std::runtime_error(where + ": " + *why);
      categories.push_back(UserDatas_JSON{*key, std::move(text)});
    }
    // Written once every category has passed, so a refused file stores no part of the inventory.
    backend.SetServerState("StarterInventory", eng::json::write(categories, kNum));
  }

  // A step added below this return would be skipped whenever no gift is given.
  if (options.gifts.empty()) return;
  Json gifts = Json::array();
  if (auto kept = backend.GetServerState("Gifts")) {
    try {
      gifts = eng::json::parse(*kept);
    } catch (const eng::json::Error&) {
    }
    if (!gifts.is_array()) gifts = Json::array();
  }
  for (const std::string& g : options.gifts) {
    // Splitting from the right lets the message hold colons: "Hi: you:100:5" has b = 11 and a = 7,
    // giving "Hi: you", 100 and 5. The b == 0 test is needed because b - 1 would wrap around and
    // find the same colon again.
    size_t b = g.rfind(':');
    size_t a = b == std::string::npos || b == 0 ? std::string::npos : g.rfind(':', b - 1);
    if (a == std::string::npos) throw std::runtime_error("a gift is message:coins:jewels, not \"" + g + "\"");
    auto coins = eng::text::ParseDouble(g.substr(a + 1, b - a - 1));
    auto jewels = eng::text::ParseInt32(g.substr(b + 1));
    if (!coins || !jewels || *coins < 0 || *jewels < 0)
      throw std::runtime_error("a gift's amounts are not counts: \"" + g + "\"");
    Json gift = {{"Message", g.substr(0, a)}, {"Coin", *coins}, {"Jewel", *jewels}};
    bool known = false;
    for (const auto& old : gifts)
      if (old.value("Message", "") == gift["Message"] && old.value("Coin", 0.0) == *coins &&
          old.value("Jewel", 0) == *jewels)
        known = true;
    if (known) continue;
    gift["ID"] = static_cast<int>(gifts.size()) + 1;
    gifts.push_back(gift);
  }
  backend.SetServerState("Gifts", gifts.dump());
}

}  // namespace localbackend
