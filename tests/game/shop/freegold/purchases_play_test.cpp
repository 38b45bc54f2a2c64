// Free gold, rewarded videos and store purchases played as a player would: the game binary and the
// local backend as processes on one shared clock, the committed example script pressing through
// the input layer (the shop's Normal tab, the jewel packs, the tickets), then what the game shows,
// what it stores and what the backend's database holds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using scriptout::Has;
using scriptout::Of;

double Coin(const std::string& section) {
  const size_t at = section.find("Coin = ");
  return at == std::string::npos ? -1 : std::atof(section.c_str() + at + 7);
}

using backenddb::Count;

TEST(PurchasesPlay, FreeGoldVideosPacksAndATicketArePaidOnceStoredAndKeptByTheBackend) {
  TempDir tmp;
  const std::string source = GRUMBLE_SOURCE_DIR;
  const std::string clock = tmp.str() + "/clock.json";
  const std::string db = tmp.str() + "/backend.db";
  setenv("GRUMBLE_CLOCK_FILE", clock.c_str(), 1);
  gameproc::BackendProcess backend(db);
  unsetenv("GRUMBLE_CLOCK_FILE");
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_CLOCK_FILE='" + clock +
                          "' GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(backend.port());
  gameproc::GameRun r = gameproc::RunGame(
      env, "--headless --data '" + tmp.str() + "/game' --script '" + source + "/docs/scripts/purchases.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = scriptout::Split(r.out);

  // The block's amounts, and both videos ready.
  const std::string block = Of(s, "tree Main_FreeGold");
  EXPECT_TRUE(Has(block, "    Button_Free\n      Text_Gold \"500\"\n"));
  EXPECT_TRUE(Has(block, "    Button_Video\n      Text_Gold \"727\"\n"));
  EXPECT_TRUE(Has(block, "    Button_VideoCash\n      Text_Cash \"5\"\n"));

  // The claim pays 500 once and starts the 4 h countdown; a watched video pays 727.27..., a
  // skipped one nothing.
  EXPECT_TRUE(Has(Of(s, "tree Main_FreeGold/Button_Free_CoolTime"), "Text_CoolTime \"03:59:5"));
  const double claimed = Coin(Of(s, "stored Coin FreeCoinTime"));
  const double watched = Coin(Of(s, "stored Coin", 0));
  const double skipped = Coin(Of(s, "stored Coin", 1));
  EXPECT_NEAR(watched - claimed, 727.2727, 1e-3);
  EXPECT_EQ(skipped, watched);
  // The fourth watched video starts the 30 min pause; after it the video is offered again.
  EXPECT_TRUE(Has(Of(s, "tree Main_FreeGold/Button_Video_CoolTime"), "Text_CoolTime \"00:29:5"));
  EXPECT_EQ(Of(s, "tree Main_FreeGold/Button_Video"),
            "  Button_Video\n    Text_Gold \"727\"\n    Text_Title \"Watch a video\"\n");

  // The catalogue's prices; pack 2 adds its 550 jewels (after the day's 10), a cancelled purchase
  // nothing, a pending one its 100 once settled; the no-ads ticket runs 100 days.
  const std::string packs = Of(s, "tree Main_Shop_BuyJewel");
  EXPECT_TRUE(Has(packs, "Cash_Price_0 \"$0.99\"\n"));
  EXPECT_TRUE(Has(packs, "Cash_Price_5 \"$99.99\"\n"));
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 0), "  Menu_Text_Cash \"560\"\n");
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 1), "  Menu_Text_Cash \"560\"\n");
  EXPECT_EQ(Of(s, "tree Main_Shop_Panel/Menu_Text_Cash", 2), "  Menu_Text_Cash \"660\"\n");
  EXPECT_TRUE(Has(Of(s, "tree Main_Shop_Ticket/RemoveInterstitialAds_Buy"), "\"100 days left\""));
  const std::string stored = Of(s, "stored Jewel UserDatas_Ticket");
  EXPECT_TRUE(Has(stored, "Jewel = 660\n"));
  EXPECT_TRUE(Has(stored, "\"ItemID\":\"period_item_006\""));

  // The backend: the same balance, three purchases (the cancelled one never came), the ticket, and
  // the video counters of four videos.
  EXPECT_TRUE(Has(Of(s, "backend Goods Ticket"), "\",\"660\"]"));
  EXPECT_EQ(Count(db, "SELECT count(*) FROM purchases"), 3);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM period_items WHERE item_id = 'period_item_006'"), 1);
  EXPECT_EQ(Count(db, "SELECT count + 10 * extra FROM counters WHERE kind = 'Video'"), 10);  // B 0, D 1
  EXPECT_EQ(Count(db, "SELECT count FROM counters WHERE kind = 'FreeGold'"), 1);
}

}  // namespace
