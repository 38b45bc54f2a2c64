// The ticket tab's reading of the stored ticket list: the ticks left of a product (the last
// matching entry decides, the iOS prefix removed first) and the days shown, taken upward.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/shop/ShopTabs.h"

namespace {

constexpr int64_t kDay = Main_Shop_Ticket::kTicksPerDay;
constexpr int64_t kNow = 638'000'000'000'000'000;

std::string Entry(const std::string& id, int64_t end) {
  return R"({"AppID":"47","UserID":"1","ItemID":")" + id + R"(","StartTicks":"0","EndTicks":")" + std::to_string(end) +
         R"(","RemainTicks":"0"})";
}

TEST(TicketDays, DaysLeftAreTakenUpward) {
  struct Case {
    const char* what;
    int64_t remaining;
    int64_t days;
  };
  const Case cases[] = {{"36 hours", kDay * 3 / 2, 2},
                        {"exactly 7 days", 7 * kDay, 7},
                        {"one tick", 1, 1},
                        {"a day and a tick", kDay + 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(Main_Shop_Ticket::DaysLeft(c.remaining), c.days) << c.what;
}

TEST(TicketDays, TheLastMatchingEntryOfTheStoredListDecides) {
  struct Case {
    const char* what;
    std::optional<std::string> list;
    const char* product;
    bool ios;
    std::optional<int64_t> remaining;
  };
  const Case cases[] = {
      {"no list", std::nullopt, "period_item_004", false, std::nullopt},
      {"another product", "[" + Entry("period_item_005", kNow + kDay) + "]", "period_item_004", false, std::nullopt},
      {"running", "[" + Entry("period_item_004", kNow + 36 * kDay / 24) + "]", "period_item_004", false,
       36 * kDay / 24},
      {"ended", "[" + Entry("period_item_005", kNow - 5) + "]", "period_item_005", false, -5},
      {"two entries: the later one",
       "[" + Entry("period_item_004", kNow + 9 * kDay) + "," + Entry("period_item_004", kNow + kDay) + "]",
       "period_item_004", false, kDay},
      {"the iOS store id", "[" + Entry("period_item_004", kNow + kDay) + "]", "tx417a_period_item_004", true, kDay},
      {"a list that does not read", std::string("{oops"), "period_item_004", false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Main_Shop_Ticket::Remaining(c.list, c.product, kNow, c.ios), c.remaining) << c.what;
}

}  // namespace
