// The information popups in the running game: a part levelled up with copies and coins (stored,
// sorted, counted, sent once, its effect held for a second after the last level-up), the cases in
// which nothing is paid, the stat and gain lines by kind, the rank area by gate state, and the
// spinner popup's name, level and lock tint.
#include <gtest/gtest.h>

#include "game/app/BalanceDataManager.h"
#include "game/app/LocalDataManager.h"
#include "game/equipment/EquipmentGame.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/ItemModel.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using equiptest::Backend;
using equiptest::EquipmentGame;
using P = UIPopUpManager::PopUpType;

// Fields go in stored order: id, grade, copies, level, name key, image. The numbers stay text, as
// they are in the stored list.
ItemRecord Rec(std::string id, std::string grade, std::string copies, std::string level, std::string image = "Icon") {
  return ItemRecord{
      {std::move(id), std::move(grade), std::move(copies), std::move(level), "Parts_A_00", std::move(image)}};
}

class InformationPopupTest : public EquipmentGame {
 protected:
  void SetUp() override {
    EquipmentGame::SetUp();
    Start(backend);
    BalanceDataManager& b = *GameStart::Instance()->balanceDataManager;
    // Entry i of both tables prices the step from level i + 1 to i + 2, so level 2 asks for 5
    // copies and 250 coins. Three entries make level 4 the cap. The values are set after Start(),
    // as the balance manager exists only once the game runs.
    b.SetData("Parts1_0_LvUpCount", R"(["2","5","10"])");
    b.SetData("Parts1_0_LvUpGold", R"(["100","250","500"])");
  }
  template <class T>
  T* Open(P type, const ItemRecord& r) {
    // The cast gives null both when nothing was shown and when the popup is of another type. The
    // EXPECT does not stop the test, so callers assert on the result before using it.
    auto* popup = dynamic_cast<T*>(Main::Instance()->uiPopUpManager->Show(type));
    EXPECT_NE(popup, nullptr);
    if (popup) popup->SetDatas(r);
    return popup;
  }
  // The marker tells a key that was never written from one that holds an empty text.
  std::string Stored(const char* key) { return Local().GetData(key).value_or("(none)"); }

  // A member, so that its server is already listening when SetUp() points the game at its port.
  Backend backend;
};

TEST_F(InformationPopupTest, ALevelUpPaysStoresSortsCountsAndSendsOnce) {
  const ItemRecord shown = Rec("Parts1_400000", "0", "20", "2");
  // Both parts are at level 2 and the shown one is stored second, so only a sort after the
  // level-up can bring it to the front.
  Local().SetUserDatas("Parts_1", WriteList({Rec("Parts1_400001", "0", "1", "2"), shown}));
  Local().SetCoin(1000);
  auto* popup = Open<Main_Parts_1_Information>(P::Main_Parts_1_Information, shown);
  ASSERT_NE(popup, nullptr);
  eng::GameObject* g = popup->gameObject();
  EXPECT_EQ(TextOf(g, "Lv"), "Lv 2");
  EXPECT_EQ(TextOf(g, "ItemCount"), "20 / 5");
  EXPECT_EQ(TextOf(g, "GradeText"), "1");
  EXPECT_TRUE(IsOn(g, "Button_LvUp/Text_LvUp_Gold"));
  EXPECT_EQ(TextOf(g, "Button_LvUp/Text_LvUp_Gold"), "250");
  // Taken before the press, so that updates sent during start-up do not count.
  const size_t before = backend.Updates().size();

  Press("Button_LvUp", g);
  EXPECT_EQ(Local().GetCoin(), 750);
  ItemList stored = ReadList(ItemKind::Parts1);
  ASSERT_EQ(stored.size(), 2u);
  // 20 copies less the 5 of this step leave 15, and level 2 becomes 3; grade, name key and image
  // stay as they were.
  EXPECT_EQ(stored[0].Datas, (std::vector<std::string>{"Parts1_400000", "0", "15", "3", "Parts_A_00", "Icon"}))
      << "levelled, paid in copies and moved up the stored order";
  EXPECT_EQ(Stored("SetItemLevelUpCount_0_2"), "1");
  EXPECT_EQ(TextOf(g, "Lv"), "Lv 3");
  // The popup has moved on to the third entries, 10 copies and 500 coins, without being opened
  // again.
  EXPECT_EQ(TextOf(g, "ItemCount"), "15 / 10");
  EXPECT_EQ(TextOf(g, "Button_LvUp/Text_LvUp_Gold"), "500");
  EXPECT_TRUE(IsOn(g, "fx_SpinnerLvUp"));
  // The request leaves some frames after the press, so the count is only meaningful once the queue
  // is empty.
  ASSERT_TRUE(Settle());
  auto updates = backend.Updates();
  ASSERT_EQ(updates.size(), before + 1) << "one request";
  auto cats = equiptest::Categories(updates.back());
  // The list and the coins must travel in the same request, so that the backend does not hold one
  // without the other.
  EXPECT_NE(std::find(cats.begin(), cats.end(), "Parts_1"), cats.end());
  EXPECT_NE(std::find(cats.begin(), cats.end(), "Goods"), cats.end());

  // A second level-up half a second later keeps the effect up until a second after it.
  Frames(30);
  Press("Button_LvUp", g);
  EXPECT_EQ(Local().GetCoin(), 250);
  // By now more than 80 frames have passed since the first press but only 42 since the second. At
  // 60 frames a second the first timer has run out and the second has not; 30 frames later it has
  // as well.
  Frames(40);
  EXPECT_TRUE(IsOn(g, "fx_SpinnerLvUp")) << "the first level-up's timer does not hide it";
  Frames(30);
  EXPECT_FALSE(IsOn(g, "fx_SpinnerLvUp"));
  // Three table entries allow levels up to 4, so the level text gives way to the MAX label and the
  // level-up button to its capped form.
  EXPECT_EQ(TextOf(g, "LvMax"), "MAX");
  EXPECT_TRUE(IsOn(g, "LvMax")) << "level 4 is the cap";
  EXPECT_FALSE(IsOn(g, "Lv"));
  EXPECT_TRUE(IsOn(g, "Button_LvUp_Max"));
  EXPECT_FALSE(IsOn(g, "Button_LvUp"));
}

TEST_F(InformationPopupTest, NothingIsPaidWhenCoinsAreShortOrTheEntryIsGone) {
  const ItemRecord shown = Rec("Parts1_400000", "0", "20", "2");
  const std::string list = WriteList({shown});
  Local().SetUserDatas("Parts_1", list);
  // One coin less than the 250 of this step, while 20 copies are plenty, so coins alone block the
  // level-up.
  Local().SetCoin(249);
  auto* popup = Open<Main_Parts_1_Information>(P::Main_Parts_1_Information, shown);
  ASSERT_NE(popup, nullptr);
  eng::GameObject* g = popup->gameObject();
  EXPECT_TRUE(IsOn(g, "Button_LvUp/Text_LvUp_NoGold"));
  ASSERT_TRUE(Settle());
  const size_t before = backend.Updates().size();
  Press("Button_LvUp", g);
  EXPECT_EQ(Local().GetCoin(), 249);
  EXPECT_EQ(*Local().GetUserDatas("Parts_1"), list);
  UIPopUpManager& popups = *Main::Instance()->uiPopUpManager;
  // Cached() may return null, so either sign is accepted: the shop popup is open, or the manager's
  // last report names it.
  UIPopUp* shop = popups.Cached(P::Main_ShopConnect);
  EXPECT_TRUE((shop && shop->IsOpen()) || popups.LastReport().find("Main_ShopConnect") != std::string::npos)
      << "the not-enough-coins popup was asked for: " << popups.LastReport();

  // The shown entry is no longer stored: the level-up finds nothing to pay for.
  Local().SetCoin(1000);
  // The stored part has another id but the same grade, copies and level, and the coins now
  // suffice. The missing id is thus the only reason left not to pay.
  Local().SetUserDatas("Parts_1", WriteList({Rec("Parts1_400001", "0", "20", "2")}));
  // Set again so that the popup judges the button by the new coins.
  popup->SetDatas(shown);
  Press("Button_LvUp", g);
  EXPECT_EQ(Local().GetCoin(), 1000);
  EXPECT_EQ(Stored("SetItemLevelUpCount_0_2"), "(none)");
  ASSERT_TRUE(Settle());
  // The count dates from before the first press, so it covers both attempts.
  EXPECT_EQ(backend.Updates().size(), before) << "nothing sent";
}

TEST_F(InformationPopupTest, StatAndGainLinesByKindAndTheRankArea) {
  BalanceDataManager& b = *GameStart::Instance()->balanceDataManager;
  // Stat 0: 10 +0.5 a level; stat 1: 5 and no gain; stat 3 (percent): 0.125 and no gain.
  std::string row = R"(["5","0","10","I","N","10","1","1","1","10","0.5","5","0","0","0","0.125","0")";
  // Nine leading fields, the four pairs above and these six pairs make 9 + 2 * 10 = 29 fields, a
  // base and a gain for each of the ten stats.
  for (int i = 4; i < 10; ++i) row += R"(,"0","0")";
  row += "]";
  b.SetData("Aura_10001", row);
  b.SetData("Parts1_400000", row);
  b.SetData("Aura_D_LvUpCount", R"(["2","5","10"])");
  b.SetData("Aura_D_LvUpGold", R"(["100","250","500"])");
  b.SetData("Parts1_RankUpGold", R"(["12500"])");
  // The aura's rank area takes its cost from the spinners' key; the "2,000" checked further down
  // is this value.
  b.SetData("SpinnerRankUpGold", R"(["2000"])");
  // Exactly the cost of the part's rank-up, to show that equal coins are enough.
  Local().SetCoin(12500);
  const ItemRecord part = Rec("Parts1_400000", "0", "10", "6");
  Local().SetUserDatas("Parts_1", WriteList({part, Rec("Parts1_400001", "0", "1", "6")}));

  auto* parts = Open<Main_Parts_1_Information>(P::Main_Parts_1_Information, Rec("Parts1_400000", "0", "10", "3"));
  ASSERT_NE(parts, nullptr);
  eng::GameObject* g = parts->gameObject();
  // The gain counts from level 2 on: at level 3 the stat is 10 + 2 * 0.5 = 11, and the line beside
  // it shows what the next level adds.
  EXPECT_EQ(TextOf(g, "Status/Stat_0/Status_Normal_Texts_0"), "11");
  EXPECT_EQ(TextOf(g, "Status/Stat_0/Status_Up_Texts_0"), "+0.5");
  EXPECT_TRUE(IsOn(g, "Status/Stat_1/Status_Normal_Texts_1"));
  EXPECT_FALSE(IsOn(g, "Status/Stat_1/Status_Up_Texts_1")) << "a part hides a gain of 0";
  // A percent stat is stored as a fraction: 0.125 times 100 is shown as 12.5%.
  EXPECT_EQ(TextOf(g, "Status/Stat_3/Status_Normal_Texts_3"), "12.5%");
  EXPECT_FALSE(IsOn(g, "Status/Stat_2/Status_Normal_Texts_2")) << "no line for a stat the item does not have";

  // Gate 3: the cost plate shows the cost and no rank button.
  parts->SetDatas(part);
  EXPECT_TRUE(IsOn(g, "Text_RankUp_Gold"));
  EXPECT_EQ(TextOf(g, "Text_RankUp_Gold"), "12,500");
  for (const char* b2 : {"Button_RankUp", "Button_RankNo", "Button_RankMax"}) EXPECT_FALSE(IsOn(g, b2)) << b2;
  EXPECT_FALSE(IsOn(g, "Status/Stat_0/Status_Up_Texts_0")) << "level 6 of a 4-level table: no gains at the cap";
  parts->Hide();

  auto* aura = Open<Main_AuraInformation>(P::Main_AuraInformation, Rec("Aura_10001", "0", "10", "3"));
  ASSERT_NE(aura, nullptr);
  g = aura->gameObject();
  EXPECT_EQ(TextOf(g, "Status/Stat_1/Status_Up_Texts_1"), "+0") << "the aura shows a gain of 0";
  EXPECT_TRUE(IsOn(g, "Button_RankNo")) << "gate 0 below level 6";
  Local().SetUserDatas("Character_B", WriteList({Rec("Aura_10001", "0", "1", "6"), Rec("Aura_10002", "0", "1", "7")}));
  // One coin below the aura's cost of 2000, which turns the cost text to its short form but leaves
  // the rank button up.
  Local().SetCoin(1999);
  aura->SetDatas(Rec("Aura_10001", "0", "1", "6"));
  EXPECT_TRUE(IsOn(g, "Button_RankUp")) << "gate 2: the aura's rank button with the short cost";
  EXPECT_TRUE(IsOn(g, "Text_RankUp_NoGold"));
  EXPECT_EQ(TextOf(g, "Text_RankUp_NoGold"), "2,000");
  aura->SetDatas(Rec("Aura_40001", "3", "1", "5"));
  EXPECT_TRUE(IsOn(g, "Button_RankMax")) << "the top grade";
  EXPECT_EQ(TextOf(g, "Text_RankUp_NoGold"), "2,000") << "the cost texts keep their text at the top grade";
  Press("Button_Close", g);
  EXPECT_FALSE(aura->IsOpen());
}

TEST_F(InformationPopupTest, TheSpinnerPopupShowsNameLevelAndLockTint) {
  BalanceDataManager& b = *GameStart::Instance()->balanceDataManager;
  // One entry, so only the first skin has an opening level. The stored player level is compared
  // one higher: 8 gives 9, below 10, and the icon is black, while 9 gives 10 and the icon keeps
  // its colours.
  b.SetData("SkinOpenLv", R"(["10"])");
  const ItemRecord pebble{{"Spinner_80000", "0", "1", "1", "Skin_80000", "Icon_Skin_80000"}};
  struct Case {
    int playerLevel;
    bool black;
  };
  for (Case c : {Case{8, true}, Case{9, false}}) {
    Local().SetLevel(c.playerLevel);
    auto* popup = Open<Main_SpinnerInformation>(P::Main_SpinnerInformation, pebble);
    ASSERT_NE(popup, nullptr);
    eng::GameObject* g = popup->gameObject();
    EXPECT_EQ(TextOf(g, "RockName"), "Pebble");
    EXPECT_EQ(TextOf(g, "Lv"), "Lv 1");
    EXPECT_EQ(popup->Icon->color() == eng::Color::black(), c.black) << "player level " << c.playerLevel;
    EXPECT_EQ(popup->GradeImage->sprite().name, "ChestBox/Grade_0");
    EXPECT_EQ(popup->Icon->sprite().name, "SpinnerImage/Icon_Skin_80000");
    // At level 1 no gain has been added yet, so this is the bare base value.
    EXPECT_EQ(TextOf(g, "Status/Stat_0/Status_Normal_Texts_0"), "2");
    EXPECT_FALSE(IsOn(g, "Status/Stat_0/Status_Up_Texts_0"));
    // A spinner has no level-up by copies and coins in this popup, so the widgets for it must all
    // be hidden and only the rank area is left.
    for (const char* hidden : {"Button_LvUp", "Button_LvUp_No", "Button_LvUp_Max", "ItemCount", "slider"})
      EXPECT_FALSE(IsOn(g, hidden)) << hidden;
    EXPECT_TRUE(IsOn(g, "Button_RankUp"));
    const double coins = Local().GetCoin();
    Press("Button_RankUp", g);  // gate 0: only the click
    EXPECT_EQ(Local().GetCoin(), coins);
  }
  // A skin outside the table keeps its colours.
  auto* popup = Open<Main_SpinnerInformation>(
      P::Main_SpinnerInformation, ItemRecord{{"Spinner_80005", "0", "1", "1", "Skin_80005", "Icon_Skin_80005"}});
  // Skin 80005 would need a sixth entry in a table that holds one, and a missing entry must count
  // as open, not as locked.
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Icon->color(), eng::Color::white());
}

}  // namespace
