#pragma once
// The main-menu chest slots as the backend lists them and the client stores them (user-data
// category "MainMenuSlot"): {"ItemList": [{"Idx", "ID", "State", "ResisterTime", "RemainSecond",
// "OpenSecond", "OpenTime"}, ...]}, keys in that order. The client reads only `OpenTime`, which it
// writes itself as a UTC date and time with seven fraction digits; `ResisterTime` is kept as the
// backend wrote it.
//
// The prices and the chest families of the slot views live here too, so that the views, their
// popups and the tests share one rule each.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "engine/timing/Clock.h"

struct MainMenuSlotData_Item {
  enum State : int32_t { Waiting = 1, Counting = 2, Ready = 3, Locked = 4, Opened = 5 };

  int32_t Idx = 0;
  std::string ID;
  int32_t State = Waiting;
  eng::json::Json ResisterTime;  // passed through as it came
  int32_t RemainSecond = 0;
  int32_t OpenSecond = 0;
  eng::Ticks OpenTime = 0;  // UTC

  // The chest number ("Chest_1007" -> 1007); nothing for an id of another form.
  std::optional<int> ChestNumber() const;
};

struct MainMenuSlotData {
  std::vector<MainMenuSlotData_Item> ItemList;

  // Throws std::exception on text that is not a slot list. A missing "OpenTime" reads as zero.
  static MainMenuSlotData Parse(const std::string& json);
  std::string Write() const;
};

namespace slots {

constexpr const char* kCategory = "MainMenuSlot";
constexpr const char* kChestPrefix = "Chest_";
constexpr eng::Ticks kTicksPerPriceStep = 6'000'000'000LL;  // ten minutes

// "2024-03-01T09:30:00.0000000" of UTC ticks.
std::string UtcText(eng::Ticks t);

// Jewels to open a counting slot now: one per whole ten minutes left, plus one.
int CountingPrice(eng::Ticks remaining);
// Jewels to open a waiting slot at once: one per started ten minutes of its opening time.
int WaitingPrice(int openSecond);

// The icon family of a chest id: "Chest_1104" -> "Chest_1004"; nothing outside 1004..1008 and
// 1104..1108.
std::optional<std::string> Family(const std::string& chestId);

// The confirmation popup type of a chest id and variant (1 waiting, 2 counting, 3 locked);
// nothing for a chest id outside the ten slot chests.
std::optional<int> PopUpTypeOf(const std::string& chestId, int variant);
// The ten slot chests, in table order, each with the popup type of its waiting variant.
struct SlotChest {
  int chest;
  int firstPopUpType;
};
const std::vector<SlotChest>& SlotChests();

}  // namespace slots
