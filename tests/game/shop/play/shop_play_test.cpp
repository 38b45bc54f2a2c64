// The shop played as a player would: the game binary and the local backend as processes, 5,000
// jewels and 20,000 coins seeded in the account's Goods and applied by the game's own login, and
// the sample script pressing through the input layer (tab 1, the Advanced chest, the green chest
// of one a day, skin 80003, the jewel packs, the back key), then what the store and the backend
// hold.
#include <gtest/gtest.h>

#include <string>

#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using gameproc::BackendProcess;
using gameproc::GameRun;
using gameproc::RunGame;
using scriptout::Has;
using scriptout::Of;

// The whole number written after `prefix` in `out` (-1 when absent).
long long NumberAfter(const std::string& out, const std::string& prefix) {
  const size_t at = out.find(prefix);
  return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + prefix.size());
}

std::string Grouped(long long v) {
  std::string digits = std::to_string(v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

TEST(ShopPlay, ChestsASkinAndTheGreenLimitArePaidStoredAndKeptByTheBackend) {
  TempDir tmp;
  const std::string source = GRUMBLE_SOURCE_DIR;
  BackendProcess backend(tmp.str() + "/backend.db", {"--starter", source + "/scripts/menu/starter-shop.json"});
  ASSERT_GT(backend.port(), 0);
  // The reachability check is fixed on: under load its probe can time out and the buy buttons need it.
  // The store does not start: the jewel packs answer as an uninitialised store.
  const std::string env =
      "GRUMBLE_STORE_INIT=fail GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_REACHABILITY_FORCE=online "
      "GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
      std::to_string(backend.port());
  GameRun r =
      RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + source + "/scripts/menu/shop.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = scriptout::Split(r.out);

  // Tab 1 lands on Normal; the login applied the seeded goods (and the day's 10 attendance jewels).
  const std::string opened = Of(s, "show", 0);
  EXPECT_TRUE(Has(opened, "  page open: Main_Shop_Panel\n"));
  EXPECT_TRUE(Has(opened, "  shop tab: Normal\n"));
  EXPECT_TRUE(Has(opened, "  coins: 20,0"));
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 0), "  Menu_Text_Cash \"5,010\"\n");

  // The Advanced chest: its price raw, the chest screen on one Advanced chest, 250 jewels paid.
  EXPECT_TRUE(Has(Of(s, "tree Main_Shop_ChestBox_BType1004"), "      Text_Cash \"250\"\n"));
  EXPECT_TRUE(Has(Of(s, "show", 1), "  popup open: Result_Chest\n"));
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 1), "  Menu_Text_Cash \"4,760\"\n");
  // The backend holds what the store holds once the chests are credited (they may add jewels).
  const std::string goods = Of(s, "backend Goods");
  const size_t comma = goods.find("\",\"");
  ASSERT_NE(comma, std::string::npos) << goods;
  EXPECT_GE(std::atoll(goods.c_str() + comma + 3), 4760);

  // The green chest of one a day: paid once, then sold out at 0/1.
  const std::string soldOut = Of(s, "tree Shop_Normal/GreenChestBox_3_NeedCount");
  EXPECT_TRUE(Has(soldOut, "  GreenChestBox_3_NeedCount\n")) << "shown";
  EXPECT_TRUE(Has(soldOut, "    ChestBox_BuyCount_3 \"0/1\"\n"));

  // Skin 80003 for 150 jewels: the popup closes, the entry shows as owned, both sides store it.
  const long long before = NumberAfter(Of(s, "stored Jewel"), "  Jewel = ");
  ASSERT_GT(before, 150);
  EXPECT_TRUE(Has(Of(s, "tree \"Cell 1/Item_1\"", 0), "    Item_MightBuy\n"));
  EXPECT_TRUE(Has(Of(s, "tree Main_SpinnerBuy"), "    RockName \"Marble\"\n"));
  const std::string bought = Of(s, "show", 2);
  EXPECT_FALSE(Has(bought, "popup open: Main_SpinnerBuy")) << bought;
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 3), "  Menu_Text_Cash \"" + Grouped(before - 150) + "\"\n");
  EXPECT_TRUE(Has(Of(s, "tree \"Cell 1/Item_1\"", 1), "    Item_Mine\n"));
  const std::string skin = R"({"Datas":["Spinner_80003","0","1","1","Skin_80003","Icon_Skin_80003"]})";
  EXPECT_TRUE(Has(Of(s, "backend Character_A"), skin));
  EXPECT_TRUE(Has(Of(s, "stored UserDatas_Character_A"), skin));

  // The jewel packs without a store read "Error".
  const std::string packs = Of(s, "tree Main_Shop_BuyJewel");
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Has(packs, "Cash_Price_" + std::to_string(k) + " \"Error\"\n")) << k;

  // The back key closed the chest popup, then the shop.
  const std::string closed = Of(s, "show", 3);
  EXPECT_FALSE(Has(closed, "page open:")) << closed;
  EXPECT_FALSE(Has(closed, "popup open:")) << closed;
}

}  // namespace
