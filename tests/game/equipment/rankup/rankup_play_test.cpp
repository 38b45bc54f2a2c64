// The rank-up played from the main menu through the input layer: the game against the local
// backend with a starter inventory, serving a newer balance set whose grade-D spinner chances are
// all 100 (or all 0): bottom tab 2, the spinner tab, the first slot, its information button, the
// rank-up button, the confirm; and the parts-1 rank-up from the cost plate.
#include <gtest/gtest.h>

#include "engine/pool/Pool.h"
#include "engine/text/Number.h"
#include "game/equipment/EquipmentGame.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/rankup/MainMenuEffectManager.h"
#include "game/equipment/rankup/RankUpPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using equiptest::Backend;
using equiptest::EquipmentGame;
using P = UIPopUpManager::PopUpType;

// Two grade 0 spinners at levels 7 and 6 give the first slot exactly one partner for a rank-up,
// and 5000 coins cover its cost of 2,000.
const char* kStarter = R"([
  {"key":"Character_A","dataJSON":"[{\"Datas\":[\"Spinner_80000\",\"0\",\"1\",\"7\",\"Skin_80000\",\"Icon_Skin_80000\"]},{\"Datas\":[\"Spinner_80001\",\"0\",\"1\",\"6\",\"Skin_80001\",\"Icon_Skin_80001\"]}]"},
  {"key":"Parts_1","dataJSON":"[{\"Datas\":[\"Parts1_400000\",\"0\",\"1\",\"6\",\"Parts_A_00\",\"Icon_Parts_A_00\"]},{\"Datas\":[\"Parts1_400001\",\"0\",\"1\",\"6\",\"Parts_A_01\",\"Icon_Parts_A_01\"]}]"},
  {"key":"Goods","dataJSON":"[\"5000\",\"0\"]"}])";

// The chance table is a JSON text carried inside a JSON string, so its inner quotes must reach the
// result with a backslash before them. Twenty equal entries make the chance independent of the
// pair's index; levels 7 and 6, for example, read entry 12.
std::string NewerSet(const char* chance) {
  std::string table = "[";
  for (int i = 0; i < 20; ++i) table += std::string(i ? "," : "") + "\\\"" + chance + "\\\"";
  return std::string(R"({"BalanceDataVersion":2,"BalanceDataList":[{"KeyData":"Spinner_D_RankUpPer","ValueData":")") +
         table + "]\"}]}";
}

class RankUpPlay : public EquipmentGame {
 protected:
  // A failed ASSERT returns from this helper and not from the test that called it. The popup then
  // stays null, which is why the tests check it again before using it.
  void Play(Backend& backend) {
    Start(backend);
    Press("BottomButton_2");
    Press("Button_Rock");
    eng::GameObject* row = Shown("Cell 1", Shown("Main_Upgrade_Rock"));
    ASSERT_NE(row, nullptr);
    Press("Item_0", row);
    Press("BT_Info", row);
    info = Shown("Main_SpinnerInformation");
    ASSERT_NE(info, nullptr);
    // Level 7 confirms that the popup took the record of the pressed slot, Spinner_80000, and not
    // its level 6 neighbour.
    EXPECT_EQ(TextOf(info, "Lv"), "Lv 7");
    Press("Button_RankUp", info);
    popup = Shown("Main_SpinnerRankUp");
    ASSERT_NE(popup, nullptr);
    // The candidates are filled in one update after the first opening; without this frame the
    // chance and the cell count would be read too early.
    Frames(1);
  }
  eng::GameObject* info = nullptr;
  eng::GameObject* popup = nullptr;
};

TEST_F(RankUpPlay, ASureRankUpFromTheSpinnerTab) {
  Backend backend(kStarter);
  // The chances have to be on the server before Play, because Play starts the game.
  backend->SetServerState("BalanceData", NewerSet("100"));
  Play(backend);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "Lv"), "Lv 7");
  EXPECT_EQ(TextOf(popup, "rankUpCostText"), "2,000");
  EXPECT_EQ(TextOf(popup, "Text_Per"), "100%");
  auto* rankUp = popup->GetComponent<Main_SpinnerRankUp>();
  ASSERT_NE(rankUp, nullptr);
  EXPECT_EQ(rankUp->ScrollView->activeCells().size(), 1u) << "one candidate";

  // The information popup has a button of the same name, so the root passed here decides that the
  // confirm is pressed.
  Press("Button_RankUp", popup);
  eng::Pool& pool = eng::PoolManager::Pools(MainMenuEffectManager::kPool);
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1) << "the effect shows";
  // At 60 frames a second the three waits end about 0.33 s, 1.67 s and 2.17 s after the press, on
  // either side of the 0.3 s close and the 2 s effect.
  Frames(20);
  EXPECT_FALSE(popup->activeSelf()) << "gone 0.3 s after the confirm";
  EXPECT_EQ(TextOf(info, "Lv"), "Lv 1");
  EXPECT_EQ(info->GetComponent<Main_SpinnerInformation>()->GradeImage->sprite().name, "ChestBox/Grade_1");
  Frames(80);
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1) << "for 2 s";
  Frames(30);
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 0);
  // The tab marks the new spinner, stored first.
  eng::GameObject* row = Shown("Cell 1", Shown("Main_Upgrade_Rock"));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(IsOn(row, "Item_0/Selected"));
  EXPECT_FALSE(IsOn(row, "Item_1/Selected"));
  EXPECT_EQ(*Local().GetData("SelectdSpinner"), R"({"ID":"Spinner_81000","grade":1})");
  // 5000 less the cost of 2000, and the menu's idle gold of the few seconds played.
  EXPECT_GE(Local().GetCoin(), 3000);
  EXPECT_LT(Local().GetCoin(), 3100);
  // The update must have been answered before the backend's copy is read, or Remote could still
  // return the state from before the rank-up.
  ASSERT_TRUE(Settle());
  const std::string coins = eng::text::FormatRoundTrip(Local().GetCoin());
  // Searching backwards from position 0 is a prefix test: the result is 0 if the text begins with
  // the coins and npos otherwise, so a missing category, read as an empty text, fails too.
  EXPECT_EQ(Remote(backend, "Goods").value_or("").rfind("[\"" + coins + "\",", 0), 0u)
      << "the coins (jewels may come from rewards)";
  auto selected = Remote(backend, "UserSelected");
  ASSERT_TRUE(selected);
  // The backend holds the selection as a string within JSON, hence the backslashes that the local
  // text above does not have.
  EXPECT_NE(selected->find(R"({\"ID\":\"Spinner_81000\",\"grade\":1})"), std::string::npos) << *selected;
  EXPECT_EQ(Remote(backend, "Character_A"), Local().GetUserDatas("Character_A"));
}

TEST_F(RankUpPlay, AHopelessRankUpLeavesBothAtLevelOne) {
  Backend backend(kStarter);
  backend->SetServerState("BalanceData", NewerSet("0"));
  Play(backend);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(TextOf(popup, "Text_Per"), "0%");
  Press("Button_RankUp", popup);
  Frames(20);
  EXPECT_FALSE(popup->activeSelf());
  // The notice belongs to the moment the rank-up popup closes, so it is checked after the wait and
  // not right after the press.
  EXPECT_TRUE(IsOn(info, "RankUpFail"));
  // This differs from the starter list in the two levels alone, 7 and 6 having become 1: a failed
  // draw adds no item and keeps ids, copies and order.
  const std::string both =
      R"([{"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]},{"Datas":["Spinner_80001","0","1","1","Skin_80001","Icon_Skin_80001"]}])";
  EXPECT_EQ(Local().GetUserDatas("Character_A"), both);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Remote(backend, "Character_A"), both);
}

TEST_F(RankUpPlay, ThePartsPopupOpensFromTheCostPlateAndKeepsOpenOnTheBackKey) {
  Backend backend(kStarter);
  Start(backend);
  Press("BottomButton_2");
  Press("Button_Parts_A");
  eng::GameObject* row = Shown("Cell 1", Shown("Main_Upgrade_Parts_A"));
  ASSERT_NE(row, nullptr);
  Press("Item_1", row);
  Press("BT_Info", row);  // too few copies for the next level: the information button
  eng::GameObject* parts = Shown("Main_Parts_1_Information");
  ASSERT_NE(parts, nullptr);
  Press("Text_RankUp_Gold", parts);
  eng::GameObject* rankUp = Shown("Main_Parts_1_RankUp");
  ASSERT_NE(rankUp, nullptr);
  Frames(1);
  EXPECT_EQ(TextOf(rankUp, "rankUpCostText"), "500");
  EXPECT_EQ(TextOf(rankUp, "GradeText"), "1");
  // A single press could be used up by another open popup that comes earlier in the key's order,
  // so several are sent before the popup is expected to be still open.
  for (int i = 0; i < 3; ++i) {
    eng::Input::Scripted().PressBack();
    Frames(3);
  }
  EXPECT_TRUE(rankUp->activeSelf()) << "the back key leaves the parts rank-up popup open";
  Press("Button_Close", rankUp);
  EXPECT_FALSE(rankUp->activeSelf());
}

}  // namespace
