/*
 * Turns slot list text into records and back, and works out the chest numbers, prices, icon
 * families and popup types that follow from a record. Reading is lenient about absence and strict
 * about kind: a missing or null field takes a default, a field of the wrong kind throws. Write
 * puts OpenTime out as date text, which Parse turns back into ticks.
 */
#include "game/chests/slots/MainMenuSlotData.h"

#include <cstdio>
#include <stdexcept>

#include "engine/text/Number.h"
#include "game/app/LocalNotificationManager.h"

using eng::json::Json;

// The prefix has to stand at position 0. The upper bound keeps the cast to int in range.
std::optional<int> MainMenuSlotData_Item::ChestNumber() const {
  if (ID.rfind(slots::kChestPrefix, 0) != 0) return std::nullopt;
  auto n = eng::text::ParseInt64(ID.substr(std::string(slots::kChestPrefix).size()));
  if (!n || *n < 0 || *n > 1'000'000) return std::nullopt;
  return static_cast<int>(*n);
}

namespace {
// An absent State therefore reads as 0, which is no value of the enum, and not as Waiting.
int32_t intField(const Json& item, const char* key) {
  auto it = item.find(key);
  if (it == item.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("slot field ") + key + " is not a number");
  return it->get<int32_t>();
}
}  // namespace

// The list is built in a local, so a throw halfway leaves the caller with nothing rather than part
// of a list.
MainMenuSlotData MainMenuSlotData::Parse(const std::string& json) {
  Json doc = eng::json::parse(json);
  if (!doc.is_object()) throw std::invalid_argument("the slot list is not a JSON object");
  MainMenuSlotData out;
  auto list = doc.find("ItemList");
  if (list == doc.end() || list->is_null()) return out;
  if (!list->is_array()) throw std::invalid_argument("ItemList is not a list");
  for (const Json& item : *list) {
    if (!item.is_object()) throw std::invalid_argument("a slot is not a JSON object");
    MainMenuSlotData_Item s;
    s.Idx = intField(item, "Idx");
    if (auto id = item.find("ID"); id != item.end() && !id->is_null()) {
      if (!id->is_string()) throw std::invalid_argument("a slot's ID is not text");
      s.ID = id->get<std::string>();
    }
    s.State = intField(item, "State");
    // Copied as a JSON value, whatever its kind, so that Write can give it back unchanged.
    if (auto r = item.find("ResisterTime"); r != item.end()) s.ResisterTime = *r;
    s.RemainSecond = intField(item, "RemainSecond");
    s.OpenSecond = intField(item, "OpenSecond");
    // Text is a date as Write puts it, a number is taken as raw ticks. Absent or null stays 0,
    // which SetUserDatas takes as a time still to be worked out.
    if (auto t = item.find("OpenTime"); t != item.end() && !t->is_null())
      s.OpenTime =
          t->is_string() ? LocalNotificationManager::ParseDateTime(t->get<std::string>()) : t->get<eng::Ticks>();
    out.ItemList.push_back(std::move(s));
  }
  return out;
}

std::string MainMenuSlotData::Write() const {
  Json items = Json::array();
  for (const auto& s : ItemList) {
    Json item = Json::object();
    item["Idx"] = s.Idx;
    item["ID"] = s.ID;
    item["State"] = s.State;
    item["ResisterTime"] = s.ResisterTime;
    item["RemainSecond"] = s.RemainSecond;
    item["OpenSecond"] = s.OpenSecond;
    item["OpenTime"] = slots::UtcText(s.OpenTime);
    items.push_back(std::move(item));
  }
  Json doc = Json::object();
  doc["ItemList"] = std::move(items);
  return doc.dump();
}

namespace slots {

// There are 10,000,000 ticks to a second, so seven zero-padded digits keep the exact tick: 5 ticks
// past the second end in ".0000005". Negative ticks are written as tick zero.
std::string UtcText(eng::Ticks t) {
  if (t < 0) t = 0;
  const eng::CivilTime c = eng::DateTime::ToCivil(t);
  char b[64];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.year, c.month, c.day, c.hour, c.minute, c.second,
                static_cast<long long>(c.subSecond));
  return b;
}

// With 05:59:59 left, 35 whole steps have to pass, so the price is 36; at exactly six hours it is
// 37. At zero or below it is still 1.
int CountingPrice(eng::Ticks remaining) {
  if (remaining < 0) remaining = 0;
  return static_cast<int>(remaining / kTicksPerPriceStep + 1);
}

// Adding 599 rounds up: 600 seconds cost 1 jewel, 601 cost 2 and 3600 cost 6. Unlike the counting
// price this can be 0.
int WaitingPrice(int openSecond) {
  if (openSecond <= 0) return 0;
  return (openSecond + 599) / 600;
}

// The three variants of a chest have consecutive types, hence the steps of three: 1004 owns 30, 31
// and 32.
const std::vector<SlotChest>& SlotChests() {
  static const std::vector<SlotChest> table = {{1004, 30}, {1005, 33}, {1006, 36}, {1007, 39}, {1008, 42},
                                               {1104, 54}, {1105, 57}, {1106, 60}, {1107, 63}, {1108, 66}};
  return table;
}

// The range test comes first because the remainder alone would also accept 2004. For "Chest_1107",
// 1107 % 100 is 7, which gives "Chest_1007".
std::optional<std::string> Family(const std::string& chestId) {
  MainMenuSlotData_Item probe;
  probe.ID = chestId;
  auto n = probe.ChestNumber();
  if (!n) return std::nullopt;
  if ((*n >= 1004 && *n <= 1008) || (*n >= 1104 && *n <= 1108))
    return std::string(kChestPrefix) + std::to_string(1000 + *n % 100);
  return std::nullopt;
}

// "Chest_1105" with variant 2 gives 57 + 2 - 1 = 58.
std::optional<int> PopUpTypeOf(const std::string& chestId, int variant) {
  if (variant < 1 || variant > 3) return std::nullopt;
  for (const SlotChest& c : SlotChests())
    if (chestId == std::string(kChestPrefix) + std::to_string(c.chest)) return c.firstPopUpType + variant - 1;
  return std::nullopt;
}

}  // namespace slots
