// The equipment screens played as a player would: the game binary and the local backend as
// processes, a starter inventory, the sample script pressing through the input layer (bottom tab
// 2, the parts-1 tab, a slot, its level-up button, the level-up, the back key, a spinner's
// information button, closing the page), and what the store and the backend hold after it, also
// for a fresh data folder of the same device; the rank-up script; and the selling script (a
// material stack sold from its information popup, a bulk sale of materials and a doubled bulk
// sale of blades), with the backend's database read after the run.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/text/Number.h"
#include "support/BackendDb.h"
#include "support/GameProcess.h"
#include "support/ScriptOutput.h"
#include "support/TempDir.h"

namespace {

using gameproc::BackendProcess;
using gameproc::GameRun;
using gameproc::RunGame;

using scriptout::Has;

// The output of each command, by its echoed line, in order.
scriptout::Sections Sections(const std::string& out) { return scriptout::Split(out, false); }

std::string Of(const scriptout::Sections& s, const std::string& command, int nth = 0) {
  for (const auto& [c, out] : s)
    if (c == command && nth-- == 0) return out;
  return "<no command " + command + ">";
}

// The number written after `prefix` in `out` (-1 when absent).
double ValueAfter(const std::string& out, const std::string& prefix) {
  const size_t at = out.find(prefix);
  return at == std::string::npos ? -1 : std::atof(out.c_str() + at + prefix.size());
}

TEST(EquipmentPlay, ALevelUpFromTheUpgradePageIsStoredAndKeptByTheBackend) {
  TempDir tmp;
  const std::string source = GRUMBLE_SOURCE_DIR;
  BackendProcess backend(tmp.str() + "/backend.db", {"--starter", source + "/scripts/menu/starter.json"});
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  GameRun r =
      RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + source + "/scripts/menu/equipment.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);

  // The slot: equipped, at level 1, its level-up button with the price.
  const std::string slot = Of(s, "tree \"Cell 1/Item_1\"");
  EXPECT_TRUE(Has(slot, "    Lv \"Lv 1\"\n"));
  EXPECT_TRUE(Has(slot, "    Selected\n"));
  EXPECT_TRUE(Has(slot, "    BT_LvUp [button]\n"));
  // The popup before and after the level-up: level, copies, next price.
  const std::string before = Of(s, "tree Main_Parts_1_Information", 0);
  EXPECT_TRUE(Has(before, "    Lv \"Lv 1\"\n"));
  EXPECT_TRUE(Has(before, "    ItemCount \"3 / 1\"\n"));
  EXPECT_TRUE(Has(before, "      Text_LvUp_Gold \"50\"\n"));
  const std::string after = Of(s, "tree Main_Parts_1_Information", 1);
  EXPECT_TRUE(Has(after, "    Lv \"Lv 2\"\n"));
  EXPECT_TRUE(Has(after, "    ItemCount \"2 / 2\"\n"));
  EXPECT_TRUE(Has(after, "      Text_LvUp_Gold \"80\"\n")) << "the next level's cost";
  EXPECT_TRUE(Has(after, "    fx_SpinnerLvUp\n")) << "the level-up effect";
  // The back key closed the popup; the cell shows the new level.
  EXPECT_TRUE(Has(Of(s, "tree \"Cell 1/Item_1\"", 1), "    Lv \"Lv 2\"\n"));
  const std::string blade = R"({"Datas":["Parts1_400000","0","2","2","Parts_A_00","Icon_Parts_A_00"]})";
  const std::string stored = Of(s, "stored Coin UserDatas_Parts_1 SetSelectd_Parts_1");
  // 1000 less the level-up's 50, plus the idle gold banked when the upgrade tab opened (2 a tick
  // of 0.8 s on the menu, fewer than ten ticks before the press).
  const double coins = ValueAfter(stored, "  Coin = ");
  EXPECT_GE(coins, 950);
  EXPECT_LT(coins, 970);
  EXPECT_EQ(static_cast<long long>(coins) % 2, 0);
  EXPECT_TRUE(Has(stored, "  UserDatas_Parts_1 = [" + blade + ","));
  EXPECT_TRUE(Has(stored, R"(  SetSelectd_Parts_1 = {"ID":"Parts1_400000","grade":0})"));
  // The spinner's popup.
  const std::string spinner = Of(s, "tree Main_SpinnerInformation");
  EXPECT_TRUE(Has(spinner, "    RockName \"Pebble\"\n"));
  EXPECT_TRUE(Has(spinner, "    Lv \"Lv 1\"\n"));
  // The backend's copies: the list as the game wrote it, the coins, and the equipped blade sent
  // when the page closed.
  const std::string remote = Of(s, "backend Parts_1 Goods UserSelected");
  EXPECT_TRUE(Has(remote, "  backend Parts_1 = [" + blade + ","));
  // The same coins, and the jewels of the day's first attendance.
  EXPECT_TRUE(Has(remote, "  backend Goods = [\"" + std::to_string(static_cast<long long>(coins)) + "\",\"10\"]\n"))
      << remote;
  EXPECT_TRUE(Has(remote, R"({\"ID\":\"Parts1_400000\",\"grade\":0})")) << remote;

  // A fresh data folder with only the account's identity file (a reinstall) logs in and gets all
  // of it back.
  std::filesystem::create_directories(tmp.str() + "/fresh");
  std::filesystem::copy_file(tmp.str() + "/game/LocalData_47.es", tmp.str() + "/fresh/LocalData_47.es");
  std::ofstream(tmp.str() + "/again.txt") << "menu\nstored Coin UserDatas_Parts_1 SetSelectd_Parts_1\n";
  GameRun again = RunGame(env, "--headless --data '" + tmp.str() + "/fresh' --script '" + tmp.str() + "/again.txt'");
  ASSERT_EQ(again.exitCode(), 0) << again.out;
  const std::string back = Of(Sections(again.out), "stored Coin UserDatas_Parts_1 SetSelectd_Parts_1");
  EXPECT_EQ(back, stored) << again.out;
}

TEST(EquipmentPlay, TheRankUpScriptRanksASpinnerUpAndTheBackendKeepsIt) {
  TempDir tmp;
  const std::string source = GRUMBLE_SOURCE_DIR;
  BackendProcess backend(tmp.str() + "/backend.db", {"--starter", source + "/scripts/menu/starter-rankup.json",
                                                     "--balance", source + "/scripts/menu/balance-rankup.json"});
  ASSERT_GT(backend.port(), 0);
  const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                          std::to_string(backend.port());
  GameRun r =
      RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + source + "/scripts/menu/rankup.txt'");
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);
  const std::string popup = Of(s, "tree Main_SpinnerRankUp");
  EXPECT_TRUE(Has(popup, "    Lv \"Lv 7\"\n"));
  EXPECT_TRUE(Has(popup, "    rankUpCostText \"2,000\"\n"));
  EXPECT_TRUE(Has(popup, "    Text_Per \"100%\"\n"));
  EXPECT_TRUE(Has(popup, "        Cell 0\n"));
  EXPECT_FALSE(Has(popup, "        Cell 1\n")) << "one candidate";
  EXPECT_TRUE(Has(Of(s, "tree Main_SpinnerInformation"), "    Lv \"Lv 1\"\n"));
  const std::string list = R"([{"Datas":["Spinner_81000","1","1","1","Skin_80000","Icon_Skin_80000"]},)"
                           R"({"Datas":["Spinner_80001","0","1","1","Skin_80001","Icon_Skin_80001"]},)"
                           R"({"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]}])";
  const std::string stored = Of(s, "stored Coin SelectdSpinner UserDatas_Character_A");
  // 5000 less the cost of 2000, and the menu's idle gold of the few seconds played.
  const size_t at = stored.find("  Coin = ");
  ASSERT_NE(at, std::string::npos);
  const std::string coins = stored.substr(at + 9, stored.find('\n', at) - at - 9);
  EXPECT_GE(std::stod(coins), 3000);
  EXPECT_LT(std::stod(coins), 3100);
  EXPECT_TRUE(Has(stored, R"(  SelectdSpinner = {"ID":"Spinner_81000","grade":1})"));
  EXPECT_TRUE(Has(stored, "  UserDatas_Character_A = " + list + "\n"));
  const std::string remote = Of(s, "backend Character_A Goods UserSelected");
  EXPECT_TRUE(Has(remote, "  backend Character_A = " + list + "\n"));
  EXPECT_TRUE(Has(remote, "  backend Goods = [\"" + coins + "\",")) << "the coins (jewels may come from rewards)";
  EXPECT_TRUE(Has(remote, R"({\"ID\":\"Spinner_81000\",\"grade\":1})"));
}

// A category as the backend's database holds it for the one account.
std::optional<std::string> InDatabase(const std::string& db, const std::string& category) {
  return backenddb::StoredCategory(db, category);
}

TEST(EquipmentPlay, TheSellingScriptSellsAStackAGradeAndDoubledBladesAndTheBackendKeepsIt) {
  TempDir tmp;
  const std::string source = GRUMBLE_SOURCE_DIR;
  const std::string db = tmp.str() + "/backend.db";
  GameRun r;
  {
    BackendProcess backend(db, {"--starter", source + "/scripts/menu/starter-selling.json"});
    ASSERT_GT(backend.port(), 0);
    const std::string env = "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" +
                            std::to_string(backend.port());
    r = RunGame(env, "--headless --data '" + tmp.str() + "/game' --script '" + source + "/scripts/menu/selling.txt'");
  }
  SCOPED_TRACE(r.out);
  ASSERT_EQ(r.exitCode(), 0);
  auto s = Sections(r.out);
  const double start = ValueAfter(Of(s, "stored Coin Jewel"), "  Coin = ");
  const double jewels = ValueAfter(Of(s, "stored Coin Jewel"), "  Jewel = ");
  ASSERT_GT(start, 0);
  ASSERT_GE(jewels, 50) << "enough for the doubled sale";
  auto coins = [](double v) { return "\"" + eng::text::FormatN0(v) + "\"\n"; };
  EXPECT_TRUE(Has(Of(s, "tree Main_UpGrade_Panel/Menu_Text_Gold"), coins(start)));

  // The first stack: 3 of grade 0 at 20 each.
  const std::string info = Of(s, "tree Main_MaterialInformation");
  EXPECT_TRUE(Has(info, "    ItemCount \"3\"\n"));
  EXPECT_TRUE(Has(info, "    GradeText \"1\"\n"));
  EXPECT_TRUE(Has(info, "    Text_SellGold \"60\"\n"));
  EXPECT_TRUE(Has(Of(s, "tree Main_Sell"), "    Text \"Sell this stack?\"\n"));
  // The back key closes the question, then the information popup.
  EXPECT_TRUE(Has(Of(s, "show", 0), "popup open: Main_MaterialInformation\n"));
  EXPECT_FALSE(Has(Of(s, "show", 0), "popup open: Main_Sell\n"));
  EXPECT_FALSE(Has(Of(s, "show", 1), "popup open: Main_MaterialInformation\n"));
  EXPECT_TRUE(Has(Of(s, "show", 1), "page open: Main_UpGrade_Panel\n"));
  // Yes: both close, the stack is gone from the tab and both coin labels rose by 60.
  EXPECT_EQ(Of(s, "tree Main_MaterialInformation", 1), "  Main_MaterialInformation (inactive)\n");
  EXPECT_EQ(Of(s, "tree Main_Sell", 1), "  Main_Sell (inactive)\n");
  const std::string before = Of(s, "tree Main_Upgrade_Material", 0), after = Of(s, "tree Main_Upgrade_Material", 1);
  EXPECT_TRUE(Has(before, "            ItemCount \"3\"\n"));
  EXPECT_FALSE(Has(after, "            ItemCount \"3\"\n"));
  EXPECT_TRUE(Has(after, "          Item_3 (inactive)\n")) << "three stacks left";
  EXPECT_TRUE(Has(Of(s, "tree Main_UpGrade_Panel/Menu_Text_Gold", 1), coins(start + 60)));
  EXPECT_TRUE(Has(Of(s, "tree Main_UpGrade_UserInfo/Text_Gold", 1), coins(start + 60)));
  EXPECT_EQ(ValueAfter(Of(s, "stored Coin UserDatas_Material", 0), "  Coin = "), start + 60);

  // The bulk sale of grade 0: the other stack of 5, at 20 each.
  const std::string bulk = Of(s, "tree Main_Sell_Select");
  EXPECT_TRUE(Has(bulk, "      Count_0 \"5\"\n"));
  EXPECT_TRUE(Has(bulk, "      Button_Check_0 [button]\n        Check_0\n"));
  EXPECT_TRUE(Has(bulk, "    AllSellGolds \"100\"\n"));
  EXPECT_EQ(Of(s, "tree Main_Sell_Select", 1), "  Main_Sell_Select (inactive)\n");
  const std::string materials = Of(s, "stored Coin UserDatas_Material", 1);
  EXPECT_EQ(ValueAfter(materials, "  Coin = "), start + 160);
  const std::string kept =
      R"([{"grade":1,"count":2,"itemID":10100,"cType":3,"ImageName":"Icon_Material_1_0","statsType":0},)"
      R"({"grade":2,"count":1,"itemID":10200,"cType":3,"ImageName":"Icon_Material_2_0","statsType":0}])";
  EXPECT_TRUE(Has(materials, "  UserDatas_Material = " + kept + "\n"));

  // The doubled sale of grade-0 blades: the equipped one is left out and stays.
  const std::string blades = Of(s, "tree Main_Sell_Select_Parts1");
  EXPECT_TRUE(Has(blades, "      Count_0 \"2\"\n"));
  EXPECT_TRUE(Has(blades, "    AllSellGolds \"40\"\n"));
  EXPECT_TRUE(Has(blades, "      JewelCount \"50\"\n"));
  EXPECT_EQ(Of(s, "tree Main_Sell_Select_Parts1", 1), "  Main_Sell_Select_Parts1 (inactive)\n");
  const std::string parts = Of(s, "stored Coin Jewel UserDatas_Parts_1 SetSelectd_Parts_1");
  EXPECT_EQ(ValueAfter(parts, "  Coin = "), start + 240);
  EXPECT_EQ(ValueAfter(parts, "  Jewel = "), jewels - 50);
  const std::string left = R"([{"Datas":["Parts1_400000","0","3","1","Parts_A_00","Icon_Parts_A_00"]},)"
                           R"({"Datas":["Parts1_410000","1","1","1","Parts_A_00","Icon_Parts_A_00"]}])";
  EXPECT_TRUE(Has(parts, "  UserDatas_Parts_1 = " + left + "\n"));
  // The tab shows one grade-0 blade, the equipped one.
  const std::string tab = Of(s, "tree Main_Upgrade_Parts_A");
  size_t grade0 = 0;
  for (size_t at = tab.find("Grade_Text \"1\""); at != std::string::npos; at = tab.find("Grade_Text \"1\"", at + 1))
    ++grade0;
  EXPECT_EQ(grade0, 1u);
  EXPECT_TRUE(Has(tab,
                  "            ItemCount \"3 / 1\"\n            slider [slider 1]\n              SliderImage\n         "
                  "   Selected\n"));

  // The backend's database holds what the screens showed.
  EXPECT_EQ(InDatabase(db, "Material"), kept);
  EXPECT_EQ(InDatabase(db, "Parts_1"), left);
  const std::string goods =
      "[\"" + eng::text::FormatRoundTrip(start + 240) + "\",\"" + std::to_string(static_cast<int>(jewels) - 50) + "\"]";
  EXPECT_EQ(InDatabase(db, "Goods"), goods);
  EXPECT_TRUE(Has(Of(s, "backend Material Parts_1 Goods"), "  backend Goods = " + goods + "\n"));
}

}  // namespace
