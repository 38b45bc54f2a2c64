// The sale popups in the running game against the local backend, opened and pressed through the
// input layer from the upgrade page: the material information popup and its question (what a
// stack shows, what a sale removes and credits, the stacks that must not be sold) and the bulk
// sales by grade of materials and parts (ticks, totals, both sales, the equipped part, the
// entries no sale knows, prices that cannot be read).
#include <gtest/gtest.h>

#include "engine/json/Record.h"
#include "game/app/BalanceDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/equipment/EquipmentGame.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/SalePopups.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using equiptest::Backend;
using equiptest::EquipmentGame;
using P = UIPopUpManager::PopUpType;

std::string Stack(int grade, double count, int itemID, int cType = 3) {
  ChestBox_ReturnItemData m;
  m.grade = grade;
  m.count = count;
  m.itemID = itemID;
  m.cType = cType;
  m.ImageName = cType == 3 ? "Icon_Material_" + std::to_string(grade) + "_0" : "";
  return eng::json::write(m, eng::json::EnumStyle::Number);
}
std::string List(const std::vector<std::string>& entries) {
  std::string out = "[";
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "]";
}
std::string Blade(const std::string& id, int grade, int copies) {
  return R"({"Datas":[")" + id + R"(",")" + std::to_string(grade) + R"(",")" + std::to_string(copies) +
         R"(","1","Parts_A_00","Icon_Parts_A_00"]})";
}

const std::string kEquipped = Blade("Parts1_400000", 0, 3), kSpare = Blade("Parts1_400001", 0, 2),
                  kEmpty = Blade("Parts1_400002", 0, 0), kOnly = Blade("Parts1_410000", 1, 4),
                  kHigh = Blade("Parts1_460000", 7, 1);
const std::string kBlades = List({kHigh, kEquipped, kSpare, kEmpty, kOnly});

// The account's blades as the backend holds them from its creation (the grade-7 one cannot be
// sent by the game, only kept).
std::string Starter() {
  return eng::json::write(std::vector<UserDatas_JSON>{{REQ_UserDatas_DataType::Parts_1, kBlades}},
                          eng::json::EnumStyle::Number);
}

class SalePopups : public EquipmentGame {
 protected:
  void SetUp() override {
    EquipmentGame::SetUp();
    Start(backend);
    // The first start opens popups of its own (the nickname entry, the day's rewards); the back
    // key closes them one by one until it asks whether to quit, which it then closes too.
    Main_Exit_Panel* exit = GamePlay::Instance()->backButtonManager->main_Exit_Panel.get();
    for (int i = 0; i < 10; ++i) {
      eng::Input::Scripted().PressBack();
      Frames(3);
      if (exit && exit->gameObject()->activeSelf()) {
        eng::Input::Scripted().PressBack();
        Frames(3);
        break;
      }
    }
    Balance().SetData("Material_10000", R"(["3","0","12.5","Icon_Material_0_0"])");
    Local().SetJewel(0);
  }
  static BalanceDataManager& Balance() { return *GameStart::Instance()->balanceDataManager; }
  static UIPopUp* Popup(P type) { return Main::Instance()->uiPopUpManager->Cached(type); }
  static bool Open(P type) { return Popup(type) && Popup(type)->IsOpen(); }
  eng::GameObject* Page() { return UpGradePage()->gameObject(); }

  // The upgrade page on a tab, the store holding `json` under `category` first.
  void OnTab(const char* button, const char* category, const std::string& json) {
    Local().SetUserDatas(category, json);
    Press("BottomButton_2");
    Press(button);
    coinsBefore = Local().GetCoin();
  }
  // The information popup of material slot `k` (0 to 4) of list row `row`.
  eng::GameObject* Information(int k, int row = 1) {
    eng::GameObject* cell = Shown("Cell " + std::to_string(row), Shown("Main_Upgrade_Material"));
    if (!cell) return nullptr;
    Press("BT_Info", Shown("Item_" + std::to_string(k), cell));
    return Open(P::Main_MaterialInformation) ? Popup(P::Main_MaterialInformation)->gameObject() : nullptr;
  }
  // Sell, then Yes.
  void SellShown(eng::GameObject* info) {
    Press("Button_Sell", info);
    ASSERT_TRUE(Open(P::Main_Sell));
    Press("Button_Yes", Popup(P::Main_Sell)->gameObject());
    EXPECT_FALSE(Open(P::Main_Sell));
  }
  // The bulk popup of the shown tab, from its header's sell button.
  eng::GameObject* Bulk(const char* tab, P type) {
    eng::GameObject* header = Shown("Cell 0", Shown(tab));
    if (!header) return nullptr;
    Press("Button_Sell", header);
    return Open(type) ? Popup(type)->gameObject() : nullptr;
  }
  void Tick(eng::GameObject* bulk, int g) { Press("Button_Check_" + std::to_string(g), bulk); }
  double Gained() { return Local().GetCoin() - coinsBefore; }

  Backend backend{Starter()};
  double coinsBefore = 0;
};

TEST_F(SalePopups, TheInformationPopupShowsAStackAndSellsItForItsCountTimesItsPrice) {
  struct Case {
    const char* what;
    std::string stack;
    const char* count;
    const char* grade;
    const char* price;
    const char* icon;
    double credit;
  };
  const Case cases[] = {
      {"3 units at 12.5", Stack(0, 3, 10000), "3", "1", "38", "ResourcesImage/Icon_Material_0_0", 37.5},
      {"grade 6 at its own record", Stack(6, 2, 10601), "2", "7", "10,000", "ResourcesImage/Icon_Material_6_0", 10000},
      {"a gold entry, priced like a material", Stack(2, 1500, 10000, 1), "1,500", "3", "18,750",
       "ResourcesImage/Gold_101", 18750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string other = Stack(1, 4, 10100);
    OnTab("Button_Material", "Material", List({other, c.stack}));
    eng::GameObject* info = Information(1);
    ASSERT_NE(info, nullptr);
    auto* popup = info->GetComponent<Main_MaterialInformation>();
    EXPECT_EQ(TextOf(info, "ItemCount"), c.count);
    EXPECT_EQ(TextOf(info, "GradeText"), c.grade);
    EXPECT_EQ(TextOf(info, "Text_SellGold"), c.price);
    EXPECT_EQ(popup->Grade_Back_Images->sprite().name, "ChestBox/Grade_Back_4");
    EXPECT_EQ(popup->Icons->sprite().name, c.icon);
    EXPECT_FALSE(IsOn(info, "GradeImage"));

    SellShown(info);
    EXPECT_FALSE(Open(P::Main_MaterialInformation));
    EXPECT_DOUBLE_EQ(Gained(), c.credit);
    EXPECT_EQ(Local().GetUserDatas("Material"), List({other}));
    // The tab, the summary and the page show the sale.
    EXPECT_FALSE(IsOn(Shown("Cell 1", Shown("Main_Upgrade_Material")), "Item_1"));
    const std::string coins = CommaNumber(Local().GetCoin());
    EXPECT_EQ(TextOf(Page(), "Menu_Text_Gold"), coins);
    EXPECT_EQ(TextOf(Page(), "Main_UpGrade_UserInfo/Text_Gold"), coins);
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Remote(backend, "Material"), Local().GetUserDatas("Material"));
}

TEST_F(SalePopups, OfTwoEqualStacksTheOneShownIsSoldAndAChangedStackIsNot) {
  const std::string first = Stack(0, 2, 10000), second = Stack(0, 5, 10000);
  // Two stacks of one id, grade and type: the second is sold with its own count.
  OnTab("Button_Material", "Material", List({first, second}));
  eng::GameObject* info = Information(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TextOf(info, "Text_SellGold"), "63");
  SellShown(info);
  EXPECT_EQ(Local().GetUserDatas("Material"), List({first}));
  EXPECT_DOUBLE_EQ(Gained(), 62.5);

  // The stack changes after the fill (a chest merged into it): nothing is sold, the popup closes.
  info = Information(0);
  ASSERT_NE(info, nullptr);
  const std::string grown = Stack(0, 9, 10000);
  Local().SetUserDatas("Material", List({grown}));
  const double coins = Local().GetCoin();
  SellShown(info);
  EXPECT_FALSE(Open(P::Main_MaterialInformation));
  EXPECT_EQ(Local().GetUserDatas("Material"), List({grown}));
  EXPECT_EQ(Local().GetCoin(), coins);

  // Nothing stored any more: nothing changes, the information popup stays, the question closes.
  info = Information(0);
  ASSERT_NE(info, nullptr);
  Local().SetUserDatas("Material", "");
  SellShown(info);
  EXPECT_TRUE(Open(P::Main_MaterialInformation));
  EXPECT_EQ(Local().GetUserDatas("Material").value_or(""), "");
  EXPECT_EQ(Local().GetCoin(), coins);
}

TEST_F(SalePopups, AStackWithoutAPriceShowsADashAndCannotBeSold) {
  struct Case {
    const char* what;
    const char* record;  // the balance value of Material_10001
    double count;
  };
  const Case cases[] = {
      {"a record without field [2]", R"(["3","0"])", 2},
      {"a price that is not a number", R"(["3","0","twelve"])", 2},
      {"a negative price", R"(["3","0","-5"])", 2},
      {"a negative count", R"(["3","0","20"])", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Balance().SetData("Material_10001", c.record);
    const std::string stack = Stack(0, c.count, 10001);
    OnTab("Button_Material", "Material", List({stack}));
    eng::GameObject* info = Information(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info, "Text_SellGold"), "-");
    EXPECT_FALSE(IsOn(info, "Button_Sell"));
    info->GetComponent<Main_MaterialInformation>()->SellItem();
    EXPECT_EQ(Local().GetUserDatas("Material"), List({stack}));
    EXPECT_EQ(Gained(), 0);
  }
}

TEST_F(SalePopups, BackClosesTheQuestionThenTheInformation) {
  OnTab("Button_Material", "Material", List({Stack(0, 1, 10000)}));
  eng::GameObject* info = Information(0);
  ASSERT_NE(info, nullptr);
  Press("Button_Sell", info);
  ASSERT_TRUE(Open(P::Main_Sell));
  eng::Input::Scripted().PressBack();
  Frames(3);
  EXPECT_FALSE(Open(P::Main_Sell));
  EXPECT_TRUE(Open(P::Main_MaterialInformation));
  eng::Input::Scripted().PressBack();
  Frames(3);
  EXPECT_FALSE(Open(P::Main_MaterialInformation));
  EXPECT_TRUE(UpGradePage()->gameObject()->activeSelf());
  EXPECT_EQ(Gained(), 0);
}

TEST_F(SalePopups, ABulkSaleOfMaterialsPaysTheTickedGradesAtTheirGradePrice) {
  // The grade-2 record prices every grade-2 stack, whatever its own record says.
  Balance().SetData("Material_10200", R"(["3","2","100","Icon_Material_2_0"])");
  Balance().SetData("Material_10203", R"(["3","2","7","Icon_Material_2_3"])");
  const std::string a = Stack(2, 3, 10203), b = Stack(2, 1.5, 10200), low = Stack(0, 4, 10000),
                    unknown = Stack(7, 2, 10700);
  OnTab("Button_Material", "Material", List({unknown, a, low, b}));
  eng::GameObject* bulk = Bulk("Main_Upgrade_Material", P::Main_Sell_Select);
  ASSERT_NE(bulk, nullptr);
  EXPECT_EQ(TextOf(bulk, "Grade_2/Count_2"), "4.5");
  EXPECT_EQ(TextOf(bulk, "Grade_2/SellGold_2"), "450");
  EXPECT_EQ(TextOf(bulk, "Grade_0/Count_0"), "4");
  EXPECT_EQ(TextOf(bulk, "Grade_0/SellGold_0"), "50");
  EXPECT_EQ(TextOf(bulk, "Grade_5/Count_5"), "0");
  EXPECT_EQ(TextOf(bulk, "AllSellGolds"), "0");

  // Nothing ticked, then only an empty grade: both sales change nothing and the popup stays.
  auto* popup = bulk->GetComponent<Main_Sell_Select>();
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) Tick(bulk, 5);
    EXPECT_EQ(TextOf(bulk, "AllSellGolds"), "0");
    Press("Button_NomalSell", bulk);
    Press("Button_JewelSell", bulk);
    EXPECT_TRUE(popup->IsOpen());
  }
  Tick(bulk, 5);
  Tick(bulk, 2);
  EXPECT_TRUE(IsOn(bulk, "Grade_2/Button_Check_2/Check_2"));
  EXPECT_EQ(TextOf(bulk, "AllSellGolds"), "450");
  EXPECT_EQ(Gained(), 0);
  Press("Button_NomalSell", bulk);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_DOUBLE_EQ(Gained(), 450);
  // The grade-7 stack survives in its place.
  EXPECT_EQ(Local().GetUserDatas("Material"), List({unknown, low}));
  EXPECT_EQ(TextOf(Page(), "Menu_Text_Gold"), CommaNumber(Local().GetCoin()));

  // Alone, the same kind of stack sells at its own record's price.
  Local().SetUserDatas("Material", List({a}));
  UpGradePage()->main_Upgrade_Material->SetMaterialItem();
  eng::GameObject* info = Information(0);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TextOf(info, "Text_SellGold"), "21");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Remote(backend, "Material"), List({unknown, low}));

  // A new opening starts with no tick.
  bulk = Bulk("Main_Upgrade_Material", P::Main_Sell_Select);
  ASSERT_NE(bulk, nullptr);
  EXPECT_FALSE(IsOn(bulk, "Grade_2/Button_Check_2/Check_2"));
}

TEST_F(SalePopups, TheDoubledSaleCostsTheJewelPriceOnceAndPaysTwice) {
  for (int jewels : {50, 49}) {
    SCOPED_TRACE(jewels);
    Balance().SetData("ItemSell_x2_Crystal", "50");
    Local().SetJewel(jewels);
    OnTab("Button_Material", "Material", List({Stack(1, 3, 10100)}));
    eng::GameObject* bulk = Bulk("Main_Upgrade_Material", P::Main_Sell_Select);
    ASSERT_NE(bulk, nullptr);
    EXPECT_EQ(IsOn(bulk, "Button_JewelSell/JewelCount"), jewels >= 50);
    EXPECT_EQ(IsOn(bulk, "Button_JewelSell/JewelCount_NoCash"), jewels < 50);
    EXPECT_EQ(TextOf(bulk, "Button_JewelSell/JewelCount"), "50");
    Tick(bulk, 1);
    EXPECT_EQ(TextOf(bulk, "AllSellGolds"), "150");
    Press("Button_JewelSell", bulk);
    if (jewels == 50) {
      EXPECT_FALSE(Open(P::Main_Sell_Select));
      EXPECT_EQ(Local().GetJewel(), 0);
      EXPECT_DOUBLE_EQ(Gained(), 300);
      EXPECT_EQ(Local().GetUserDatas("Material"), "[]");
      EXPECT_EQ(TextOf(Page(), "Main_UpGrade_UserInfo/Text_Cash"), "0");
      ASSERT_TRUE(Settle());
      auto goods = eng::json::parse(Remote(backend, "Goods").value_or("[]"));
      ASSERT_EQ(goods.size(), 2u);
      EXPECT_EQ(goods[1], "0") << "the backend holds the lowered jewels";
    } else {
      EXPECT_TRUE(Open(P::Main_Sell_Select));
      EXPECT_EQ(Local().GetJewel(), 49);
      EXPECT_EQ(Gained(), 0);
      Press("Button_Close", bulk);
    }
  }
  // A jewel price that is not a whole number: no doubled sale, the no-cash label.
  Balance().SetData("ItemSell_x2_Crystal", "5O");
  Local().SetJewel(500);
  OnTab("Button_Material", "Material", List({Stack(1, 3, 10100)}));
  eng::GameObject* bulk = Bulk("Main_Upgrade_Material", P::Main_Sell_Select);
  ASSERT_NE(bulk, nullptr);
  EXPECT_TRUE(IsOn(bulk, "Button_JewelSell/JewelCount_NoCash"));
  Tick(bulk, 1);
  Press("Button_JewelSell", bulk);
  EXPECT_TRUE(Open(P::Main_Sell_Select));
  EXPECT_EQ(Local().GetJewel(), 500);
}

TEST_F(SalePopups, APartsSaleKeepsTheEquippedPartAndClearsASelectionNoLongerOwned) {
  const std::string &equipped = kEquipped, &high = kHigh, &only = kOnly;
  Local().SetSelectd_Parts_1({"Parts1_400000", 0});
  OnTab("Button_Parts_A", "Parts_1", kBlades);
  eng::GameObject* bulk = Bulk("Main_Upgrade_Parts_A", P::Main_Sell_Select_Parts1);
  ASSERT_NE(bulk, nullptr);
  // The equipped blade is left out of its grade's count and value.
  EXPECT_EQ(TextOf(bulk, "Grade_0/Count_0"), "2");
  EXPECT_EQ(TextOf(bulk, "Grade_0/SellGold_0"), "40");
  EXPECT_EQ(TextOf(bulk, "Grade_1/Count_1"), "4");
  Tick(bulk, 0);
  EXPECT_EQ(TextOf(bulk, "AllSellGolds"), "40");
  Press("Button_NomalSell", bulk);
  EXPECT_FALSE(Open(P::Main_Sell_Select_Parts1));
  EXPECT_DOUBLE_EQ(Gained(), 40);
  // Both grade-0 spares go (the empty one too); the equipped blade and the grade-7 one stay.
  EXPECT_EQ(Local().GetUserDatas("Parts_1"), List({high, equipped, only}));
  // The tab keeps no grade-0 blade but the equipped one.
  std::vector<std::string> shown;
  for (const ScrollItem_Shop& r : UpGradePage()->main_Upgrade_Parts_A->shopList)
    for (const auto& item : r.Datas)
      if (item) shown.push_back(item->Datas[0]);
  EXPECT_EQ(shown, (std::vector<std::string>{"Parts1_460000", "Parts1_400000", "Parts1_410000"}));
  EXPECT_EQ(Local().GetSelectd_Parts_1().ID, "Parts1_400000");

  // A grade whose only stack is the equipped part shows 0 and 0.
  bulk = Bulk("Main_Upgrade_Parts_A", P::Main_Sell_Select_Parts1);
  ASSERT_NE(bulk, nullptr);
  EXPECT_EQ(TextOf(bulk, "Grade_0/Count_0"), "0");
  EXPECT_EQ(TextOf(bulk, "Grade_0/SellGold_0"), "0");

  // A selection that names a blade no longer owned reads "NoData", grade 0, after a sale.
  Local().SetSelectd_Parts_1({"Parts1_400005", 0});
  Tick(bulk, 1);
  Press("Button_NomalSell", bulk);
  EXPECT_EQ(Local().GetSelectd_Parts_1(), (LocalData_SelectdSpinner{"NoData", 0}));
  EXPECT_EQ(Local().GetUserDatas("Parts_1"), List({high, equipped}));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Remote(backend, "Parts_1"), Local().GetUserDatas("Parts_1"));
}

TEST_F(SalePopups, AGradeWithoutAPriceCannotBeTicked) {
  Balance().SetData("Parts2_520000", R"(["10","2"])");
  const std::string shell = R"({"Datas":["Parts2_520001","2","3","1","Parts_B_01","Icon_Parts_B_01"]})",
                    damaged = R"({"Datas":["Parts2_510001","1","-3","1","Parts_B_01","Icon_Parts_B_01"]})";
  OnTab("Button_Parts_B", "Parts_2", List({shell, damaged}));
  eng::GameObject* bulk = Bulk("Main_Upgrade_Parts_B", P::Main_Sell_Select_Parts2);
  ASSERT_NE(bulk, nullptr);
  EXPECT_EQ(TextOf(bulk, "Grade_2/SellGold_2"), "-");
  EXPECT_EQ(TextOf(bulk, "Grade_1/Count_1"), "0") << "negative copies count for nothing";
  Tick(bulk, 2);
  EXPECT_FALSE(IsOn(bulk, "Grade_2/Button_Check_2/Check_2"));
  Press("Button_NomalSell", bulk);
  EXPECT_TRUE(Open(P::Main_Sell_Select_Parts2));
  EXPECT_EQ(Local().GetUserDatas("Parts_2"), List({shell, damaged}));
  // The damaged shell stays through a sale of its grade.
  Tick(bulk, 1);
  Press("Button_NomalSell", bulk);
  EXPECT_TRUE(Open(P::Main_Sell_Select_Parts2)) << "a total of 0 sells nothing";
  EXPECT_EQ(Local().GetUserDatas("Parts_2"), List({shell, damaged}));
}

}  // namespace
