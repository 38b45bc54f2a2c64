// The chest slots' texts, prices, chest families and popups, and the slot list's stored form.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/chests/slots/MainMenuSlotData.h"
#include "game/types/CountdownText.h"

namespace {

constexpr eng::Ticks kSecond = eng::ticks::kPerSecond;
constexpr eng::Ticks kMinute = eng::ticks::kPerMinute;
constexpr eng::Ticks kHour = eng::ticks::kPerHour;

// The two prices round differently. A counting timer costs one jewel per full ten minutes left,
// plus one: 1:05:07 gives 6 + 1 = 7, and exactly ten minutes already gives 2. A waiting chest
// costs one per started ten minutes: 3600 s gives 6 and 3601 s gives 7. Six hours therefore cost
// 37 while counting but 36 while waiting.
TEST(SlotTexts, CountdownAndPrices) {
  struct Counting {
    eng::Ticks left;
    const char* text;
    int price;
  };
  // Hours do not roll over into days, and fractions of a second are cut, so a single tick reads
  // 00:00:00 yet still costs 1.
  const Counting counting[] = {
      {kHour + 5 * kMinute + 7 * kSecond, "01:05:07", 7},
      {100 * kHour, "100:00:00", 601},
      {9 * kMinute, "00:09:00", 1},
      {10 * kMinute, "00:10:00", 2},
      {59 * kMinute + 59 * kSecond, "00:59:59", 6},
      {6 * kHour, "06:00:00", 37},
      {1, "00:00:00", 1},
  };
  for (const auto& c : counting) {
    EXPECT_EQ(LongToTime(c.left), c.text);
    EXPECT_EQ(slots::CountingPrice(c.left), c.price) << c.text;
  }
  const std::pair<int, int> waiting[] = {{3600, 6}, {3601, 7}, {600, 1}, {1, 1}, {21600, 36}};
  for (auto [seconds, price] : waiting) EXPECT_EQ(slots::WaitingPrice(seconds), price) << seconds;
}

TEST(SlotTexts, FamiliesAndPopUpsOfTheTenChests) {
  struct Case {
    const char* id;
    const char* family;  // "" for none
    int firstPopUp;      // -1 for none
  };
  // An 11xx chest shares the family of the 10xx chest with the same last digit but has popups of
  // its own. Unlisted numbers, a wrong prefix and a prefix with no number must all give nothing.
  const Case cases[] = {
      {"Chest_1004", "Chest_1004", 30},
      {"Chest_1008", "Chest_1008", 42},
      {"Chest_1104", "Chest_1004", 54},
      {"Chest_1107", "Chest_1007", 63},
      {"Chest_1108", "Chest_1008", 66},
      {"Chest_1010", "", -1},
      {"Chest_1003", "", -1},
      {"Box_1004", "", -1},
      {"Chest_", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(slots::Family(c.id).value_or(""), c.family);
    // A chest's three popups are consecutive: Chest_1107 starts at 63, so variants 1 to 3 are 63,
    // 64 and 65.
    for (int v = 1; v <= 3; ++v)
      EXPECT_EQ(slots::PopUpTypeOf(c.id, v).value_or(-1), c.firstPopUp < 0 ? -1 : c.firstPopUp + v - 1);
  }
  // Thirty popups, none twice.
  std::vector<int> types;
  for (const auto& c : slots::SlotChests())
    for (int v = 1; v <= 3; ++v) types.push_back(c.firstPopUpType + v - 1);
  // adjacent_find compares neighbours only, so duplicates show up only in a sorted list.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(std::adjacent_find(types.begin(), types.end()), types.end());
  EXPECT_EQ(types.size(), 30u);
  EXPECT_EQ(types.front(), 30);
  EXPECT_EQ(types.back(), 68);
}

TEST(SlotList, StoredFormKeepsKeysAndTheRegistrationTime) {
  const std::string backend =
      R"({"ItemList":[{"Idx":3,"ID":"Chest_1004","State":2,"ResisterTime":"2026-12-29T08:00:00","RemainSecond":60,"OpenSecond":21600,"OpenTime":"2026-12-29T08:01:00"}]})";
  MainMenuSlotData d = MainMenuSlotData::Parse(backend);
  ASSERT_EQ(d.ItemList.size(), 1u);
  EXPECT_EQ(d.ItemList[0].OpenTime, eng::DateTime::FromCivil(2026, 12, 29, 8, 1, 0));
  // A tick is 100 ns, so this adds 0.1234567 s. The written time gains seven fraction digits,
  // while whole seconds are written without a fraction.
  d.ItemList[0].OpenTime += 1234567;
  EXPECT_EQ(
      d.Write(),
      R"({"ItemList":[{"Idx":3,"ID":"Chest_1004","State":2,"ResisterTime":"2026-12-29T08:00:00","RemainSecond":60,"OpenSecond":21600,"OpenTime":"2026-12-29T08:01:00.1234567"}]})");
  EXPECT_EQ(MainMenuSlotData::Parse(d.Write()).ItemList[0].OpenTime, d.ItemList[0].OpenTime) << "read back exactly";
  EXPECT_TRUE(MainMenuSlotData::Parse(R"({"ItemList":[]})").ItemList.empty());
  // Each shape is wrong at a different level: the root, the list, a field's type and an element.
  // Parsing must throw, not yield an empty or partial list.
  for (const char* bad : {"[]", R"({"ItemList":{}})", R"({"ItemList":[{"State":"2"}]})", R"({"ItemList":[1]})"})
    EXPECT_ANY_THROW(MainMenuSlotData::Parse(bad)) << bad;
}

}  // namespace
