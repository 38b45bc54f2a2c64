// The upgrade page in the running game: the stat rows against fixture balance rows, taps and held
// presses through the input layer, the commits each tab sends when it is hidden, and the preview.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/battle/character/CharacterContext.h"
#include "game/equipment/upgrade/UpgradePageFixture.h"
#include "game/equipment/upgrade/UpgradeStats.h"

namespace upgrade_test {
namespace {

// Every stat capped at level 1 except those a case sets, so only they can light the badge.
void CapAll() {
  for (auto& row : GameStart::Instance()->gameBalanceManager->outGameUpgradeStatus) row = FlatCost(10, 1);
}

TEST_F(UpgradePageRun, StatRowsBuyWithTheExactCostAndTheBadgeTestsTheWholeCost) {
  StartToMenu();
  auto& rows = StatusRows();
  ASSERT_EQ(rows.size(), 15u);
  Main* main = Main::Instance();
  eng::GameObject* accent = Page()->main_Upgrade_Status->Accent.get();
  ASSERT_NE(accent, nullptr);
  // The badge sits on the bar's upgrade button.
  EXPECT_EQ(accent->transform().parent()->gameObject(), BarButton(2));

  struct Case {
    const char* what;
    GameBalanceData_Status attack;  // stat 0, the first row
    int level;
    double coins;
    const char* shown;  // the button the row shows
    const char* cost;   // its cost text
    bool badge;
    double coinsAfterTap;
    int levelAfterTap;
    bool popup;
  };
  const Case cases[] = {
      {"a cost with a fraction", FlatCost(12.25f), 1, 1000, "Button_Enable", "12", true, 987.75, 2, false},
      {"coins equal to the cost", FlatCost(12.25f), 1, 12.25, "Button_Enable", "12", true, 0, 2, false},
      {"coins between the whole and the exact cost", FlatCost(100.6f), 1, 100.3, "Button_Disabled", "101", true, 100.3,
       1, true},
      {"no cap with MaxLv -1", FlatCost(5, -1), 5000, 10, "Button_Enable", "5", true, 5, 5001, false},
      {"at the cap", FlatCost(5, 3), 3, 1000, "Button_MaxLv", "5", false, 1000, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened first: opening a tab banks the menu's idle gold.
    if (!Page()->IsOpen()) Tap(BarButton(2));
    CapAll();
    rows[0] = c.attack;
    GameLocal().SetUpgradeLevel(0, c.level);
    Local().SetCoin(c.coins);
    // Above the floor of the summed levels, so that only the purchase moves it.
    Local().SetLadderScore(100000);
    const int ladder = Local().GetLadderScore();
    main->ForceOnEnable();
    Frames(1);
    UpGradeItem* row = Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row->Text_Name.get()), "Attack");
    for (const char* b : {"Button_Enable", "Button_Disabled", "Button_MaxLv"})
      EXPECT_EQ(At(row->gameObject(), std::string("Button_1/") + b)->activeSelf(), std::string(b) == c.shown) << b;
    EXPECT_EQ(Text(row->Text_Gold_Enable.get()), c.cost);
    EXPECT_EQ(Text(row->Text_Gold_Disable.get()), c.cost);
    EXPECT_EQ(accent->activeSelf(), c.badge);

    Tap(At(row->gameObject(), std::string("Button_1/") + c.shown));
    EXPECT_DOUBLE_EQ(Local().GetCoin(), c.coinsAfterTap);
    EXPECT_EQ(GameLocal().GetUpgradeLevel(0), c.levelAfterTap);
    EXPECT_EQ(Local().GetLadderScore(), ladder + (c.levelAfterTap - c.level));
    EXPECT_EQ(ShopConnectOpen(), c.popup);
    if (c.popup) Main::Instance()->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_ShopConnect)->Hide();
  }

  // A stat without a row on the tab lights the badge all the same.
  CapAll();
  main->ForceOnEnable();
  EXPECT_FALSE(accent->activeSelf());
  rows[2] = FlatCost(10, 5);
  Local().SetCoin(10);
  main->ForceOnEnable();
  EXPECT_TRUE(accent->activeSelf());
}

TEST_F(UpgradePageRun, AHeldButtonBuysALevelEveryTenthOfASecondUntilLetGoOrShortOfCoins) {
  StartToMenu();
  auto& rows = StatusRows();
  Tap(BarButton(2));
  struct Case {
    const char* what;
    double hold;  // seconds
    double coins;
    int bought;
  };
  // The hold starts at 0.5 s; its ticks come at 0.6, 0.7, ... s.
  const Case cases[] = {
      {"held 1.05 s", 1.05, 1000, 5},
      {"let go at 0.75 s", 0.75, 1000, 2},
      {"held 0.3 s: a tap", 0.3, 1000, 1},
      {"short of coins after two", 1.05, 25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows[0] = FlatCost(10);
    GameLocal().SetUpgradeLevel(0, 1);
    Local().SetCoin(c.coins);
    Local().SetLadderScore(100000);
    Page()->main_Upgrade_Status->SetSelectItem();
    const int ladder = Local().GetLadderScore();
    UpGradeItem* row = Row(1);
    ASSERT_NE(row, nullptr);
    Hold(At(row->gameObject(), "Button_1/Button_Enable"), c.hold);
    EXPECT_EQ(GameLocal().GetUpgradeLevel(0), 1 + c.bought);
    EXPECT_DOUBLE_EQ(Local().GetCoin(), c.coins - 10 * c.bought);
    // Only a tap adds a ladder point.
    EXPECT_EQ(Local().GetLadderScore(), ladder + (c.hold < 0.5 ? 1 : 0));
    EXPECT_FALSE(row->Repeating());
    EXPECT_FALSE(ShopConnectOpen());
    EXPECT_EQ(Text(row->Text_Level.get()), "Lv. " + std::to_string(1 + c.bought));
  }

  // Five taps: five levels and five ladder points.
  GameLocal().SetUpgradeLevel(0, 1);
  Local().SetCoin(1000);
  Local().SetLadderScore(100000);
  Page()->main_Upgrade_Status->SetSelectItem();
  const int ladder = Local().GetLadderScore();
  for (int i = 0; i < 5; ++i) Tap(At(Row(1)->gameObject(), "Button_1/Button_Enable"));
  EXPECT_EQ(GameLocal().GetUpgradeLevel(0), 6);
  EXPECT_EQ(Local().GetLadderScore(), ladder + 5);

  // Held on the greyed button: the first tick ends the repeat without a popup.
  Local().SetCoin(3);
  Page()->main_Upgrade_Status->SetSelectItem();
  eng::GameObject* greyed = At(Row(1)->gameObject(), "Button_1/Button_Disabled");
  ASSERT_TRUE(greyed->activeSelf());
  eng::Input::Scripted().PointerDown(greyed);
  Frames(1 + 39);  // 0.65 s
  EXPECT_FALSE(Row(1)->Repeating());
  EXPECT_FALSE(ShopConnectOpen());
  eng::Input::Scripted().PointerUp(greyed);
  eng::Input::Scripted().Click(greyed);
  Frames(2);
  EXPECT_FALSE(ShopConnectOpen());  // the release that ends a hold is no tap
  EXPECT_EQ(GameLocal().GetUpgradeLevel(0), 6);
}

TEST_F(UpgradePageRun, HidingATabCommitsWhatItChangedOnce) {
  StartToMenu();
  // The first opening hides every tab once: a new account's categories go with it, once.
  Tap(BarButton(2));
  Settle();
  ASSERT_TRUE(Page()->main_Upgrade_Status->isActiveAndEnabled());
  const size_t before = UpdateCount();
  // Closed and opened again without a change: nothing is sent.
  Tap(BarButton(4));
  Tap(BarButton(2));
  Settle();
  EXPECT_EQ(UpdateCount(), before);

  // A purchase, then a tab switch: one update with the levels, goods and experience.
  Local().SetCoin(1000);
  Page()->main_Upgrade_Status->SetSelectItem();
  Tap(At(Row(1)->gameObject(), "Button_1/Button_Enable"));
  Tap(OnPage("Tabs/Button_Rock"));
  Settle();
  auto updates = Updates();
  ASSERT_EQ(updates.size(), before + 1);
  EXPECT_EQ(updates.back(), (std::vector<std::string>{"UserUpgrade", "Goods", "UserExp"}));
  EXPECT_EQ(Stored("UserUpgrade"), GameStart::Instance()->userDatasManager->UserUpgradeJSON());
  EXPECT_EQ(Stored("Goods"), GameStart::Instance()->userDatasManager->GoodsJSON());
  // A second switch without a change sends nothing.
  Tap(OnPage("Tabs/Button_Parts_A"));
  Settle();
  EXPECT_EQ(UpdateCount(), before + 1);

  // A part equipped as the parts cell does it, then the page closed: the selection, once.
  Local().SetSelectd_Parts_1({"Parts1_3", 0});
  Page()->main_Upgrade_Parts_A->SetSelectItem();
  eng::Input::Scripted().PressBack();
  Frames(3);
  Settle();
  EXPECT_FALSE(Page()->IsOpen());
  updates = Updates();
  ASSERT_EQ(updates.size(), before + 2);
  EXPECT_EQ(updates.back(), std::vector<std::string>{"UserSelected"});

  // Reopened: the tab left, rebuilt; the material tab sends nothing when it is hidden.
  Tap(BarButton(2));
  EXPECT_EQ(Page()->CurrentTabType, Main_UpGrade_Panel::TabType::Parts_A);
  EXPECT_TRUE(Page()->main_Upgrade_Parts_A->isActiveAndEnabled());
  EXPECT_EQ(Page()->main_Upgrade_Parts_A->shopList.size(), 2u);
  Tap(OnPage("Tabs/Button_Material"));
  Tap(BarButton(1));
  Settle();
  EXPECT_EQ(UpdateCount(), before + 2);
  EXPECT_EQ(Page()->CurrentTabType, Main_UpGrade_Panel::TabType::Material);
}

TEST_F(UpgradePageRun, TheSummaryShowsRoundedValuesAndTheSumOfTheEquippedItems) {
  StartToMenu();
  auto& rows = StatusRows();
  rows[3] = FlatCost(10, 5, 0.123456f, 0);  // a percent stat
  rows[0] = FlatCost(10, 5, 0.125f, 0);
  rows[8] = FlatCost(10, 5, 0.0525f, 0.005f);
  // Two items that each add 0.5 to defence (stat 5) and nothing to life (stat 1).
  BalanceDataManager& balance = *GameStart::Instance()->balanceDataManager;
  auto row = [](float defence) {
    std::vector<std::string> v{"6", "0", "50", "Icon", "Skin_80000", "10", "1", "100", "2000"};
    for (int i = 0; i < 10; ++i) {
      v.push_back(i == 5 ? eng::text::FormatFloat(defence) : "0");
      v.push_back("0");
    }
    return eng::json::write(v, eng::json::EnumStyle::Number);
  };
  balance.SetData("Spinner_80000", row(0.5f));
  balance.SetData("Aura_6001", row(0.5f));
  Local().SetUserDatas(REQ_UserDatas_DataType::Character_B, R"([{"Datas":["Aura_6001","0","1","1","Aura_6001","I"]}])");
  Local().SetSelectdCharacter({"Aura_6001", 0});
  Tap(BarButton(2));
  Main_UpGrade_UserInfo* info = Page()->main_UpGrade_UserInfo.get();
  EXPECT_EQ(Text(info->Status_Normal_Texts[3].get()), "12.35%");
  EXPECT_EQ(Text(info->Status_Normal_Texts[0].get()), "0.12");
  EXPECT_EQ(Text(info->Status_Up_Texts[5].get()), "+1");
  EXPECT_FALSE(info->Status_Up_Texts[1]->gameObject()->activeSelf());
  // The healing row (a percent stat) of the stat tab.
  UpGradeItem* healing = Row(4);
  ASSERT_NE(healing, nullptr);
  EXPECT_NE(Text(healing->Text_Normal.get()).find("5.25"), std::string::npos) << Text(healing->Text_Normal.get());
  EXPECT_EQ(Text(healing->Text_LevelUp_Enable.get()), "+0.5%");
}

TEST_F(UpgradePageRun, ThePreviewIsRebuiltOnlyForAnotherSkinAndSitsLowerWithAnAura) {
  StartToMenu();
  Local().SetUserDatas(REQ_UserDatas_DataType::Character_A,
                       R"([{"Datas":["Spinner_80000","0","1","1","Skin_80000","I"]},)"
                       R"({"Datas":["Spinner_80001","0","1","2","Skin_80001","I"]}])");
  Local().SetUserDatas(REQ_UserDatas_DataType::Character_B, R"([{"Datas":["Aura_6001","0","1","1","Aura_6001","I"]}])");
  Tap(BarButton(2));
  Main_UpGrade_UserInfo* info = Page()->main_UpGrade_UserInfo.get();
  auto y = [&] { return info->SpinnerPos->GetComponent<eng::RectTransform>()->anchoredPosition().y; };
  ASSERT_TRUE(info->Spinner);
  EXPECT_EQ(info->Spinner->name(), "Skin_80000");
  EXPECT_EQ(info->Spinner->transform().parent()->gameObject(), info->Rotator.get());
  EXPECT_FALSE(info->Character);
  EXPECT_EQ(y(), -195);

  eng::GameObject* first = info->Spinner.get();
  info->SetSpinner3D();
  EXPECT_EQ(info->Spinner.get(), first);  // the same spinner keeps its model

  Local().SetSelectdSpinner({"Spinner_80001", 0});
  Local().SetSelectdCharacter({"Aura_6001", 0});
  Page()->main_Upgrade_Rock->SetSelectItem();
  Frames(1);
  ASSERT_TRUE(info->Spinner);
  EXPECT_EQ(info->Spinner->name(), "Skin_80001");
  ASSERT_TRUE(info->Character);
  EXPECT_EQ(info->Character->name(), "Aura_6001");
  EXPECT_EQ(info->Character->transform().parent()->gameObject(), info->CharacterPos.get());
  EXPECT_EQ(y(), -225);
  EXPECT_EQ(info->Spinner->layer(), eng::LayerMask::NameToLayer("Main_Shop_Panel"));
  EXPECT_EQ(info->GetMySpinnerLevel(), 2);
  // The battle spawn asks the summary.
  MyCharacterProfile profile = Seam<CharacterContext>().ReadMyProfile();
  EXPECT_EQ(profile.spinnerLevel, 2);
  EXPECT_EQ(profile.auraLevel, 1);
  Local().SetUserDatas(REQ_UserDatas_DataType::Character_B, R"([{"Datas":["Aura_6001","0","1","4","Aura_6001","I"]}])");
  EXPECT_EQ(Seam<CharacterContext>().ReadMyProfile().auraLevel, 4);

  // An aura without an owned row: no aura model, the anchor back up.
  Local().SetSelectdCharacter({"Aura_6002", 0});
  info->SetSpinner3D();
  Frames(1);
  EXPECT_FALSE(info->Character);
  EXPECT_EQ(y(), -195);
}

}  // namespace
}  // namespace upgrade_test

namespace upgrade_test {
namespace {

// Coins shown as the page writes them.
std::string CoinText(double coins) { return LocalizationDataManager::NumberToCommaNumber(coins); }

TEST_F(UpgradePageRun, FromTheMenuTheAttackRowBuysTapsAndHoldsAndTheBackendKeepsWhatTheScreenShows) {
  StartToMenu();
  Tap(BarButton(2));
  ASSERT_TRUE(Page()->IsOpen());
  // Set after the opening, which banks the menu's idle gold; the purchase refresh redraws the texts.
  Local().SetCoin(3000);
  Main::Instance()->ForceOnEnable();
  Page()->SetGoods();
  UpGradeItem* attack = Row(1);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(Text(attack->Text_Name.get()), "Attack");
  EXPECT_EQ(Text(attack->Text_Level.get()), "Lv. 1");
  EXPECT_EQ(Text(attack->Text_Gold_Enable.get()), "66");
  EXPECT_EQ(Text(Page()->Menu_Text_Gold.get()), "3,000");

  Tap(At(attack->gameObject(), "Button_1/Button_Enable"));
  EXPECT_EQ(Text(attack->Text_Level.get()), "Lv. 2");
  EXPECT_EQ(Text(Page()->Menu_Text_Gold.get()), CoinText(3000 - 66));
  EXPECT_EQ(Text(Page()->main_UpGrade_UserInfo->Menu_Text_Gold.get()), CoinText(3000 - 66));

  // Held: one level every 0.1 s until the coins no longer pay for the next one.
  Hold(At(attack->gameObject(), "Button_1/Button_Enable"), 2.0);
  const GameBalanceData_Status& row = StatusRows()[0];
  const int level = GameLocal().GetUpgradeLevel(0);
  EXPECT_GT(level, 2);
  EXPECT_GT(static_cast<double>(upgrade_stats::Cost(row, level)), Local().GetCoin());
  EXPECT_EQ(Text(attack->Text_Level.get()), "Lv. " + std::to_string(level));
  EXPECT_TRUE(At(attack->gameObject(), "Button_1/Button_Disabled")->activeSelf());
  EXPECT_EQ(Text(Page()->Menu_Text_Gold.get()), CoinText(Local().GetCoin()));

  // A tab button switches; the back key closes the page and the stat tab's commit goes out.
  Tap(OnPage("Tabs/Button_Rock"));
  EXPECT_TRUE(Page()->main_Upgrade_Rock->isActiveAndEnabled());
  EXPECT_FALSE(Page()->main_Upgrade_Status->isActiveAndEnabled());
  eng::Input::Scripted().PressBack();
  Frames(3);
  EXPECT_FALSE(Page()->IsOpen());
  Settle();
  std::vector<std::string> levels(15, "1");
  levels[0] = std::to_string(level);
  EXPECT_EQ(Stored("UserUpgrade"), eng::json::write(levels, eng::json::EnumStyle::Number));
  EXPECT_EQ(Stored("Goods"), GameStart::Instance()->userDatasManager->GoodsJSON());
  EXPECT_EQ(Stored("UserUpgrade"), Local().GetUserDatas(REQ_UserDatas_DataType::UserUpgrade));
}

}  // namespace
}  // namespace upgrade_test

namespace upgrade_test {
namespace {

TEST_F(UpgradePageRun, AnUpdateTheBackendRefusesIsSentAgainWithTheNextChange) {
  StartToMenu();
  Tap(BarButton(2));
  Settle();
  const auto storedGoods = Stored("Goods");
  // Coins below zero: the backend refuses the whole update and stores none of it.
  Local().SetCoin(-5);
  GameLocal().SetUpgradeLevel(1, 2);
  Tap(OnPage("Tabs/Button_Material"));
  Settle();
  EXPECT_EQ(Stored("Goods"), storedGoods);
  EXPECT_EQ(Local().GetUserDatas(REQ_UserDatas_DataType::Goods), std::string());
  EXPECT_EQ(Local().GetUserDatas(REQ_UserDatas_DataType::UserUpgrade), std::string());
  // Valid again: the next hide of the stat tab sends what was refused.
  const size_t before = UpdateCount();
  Local().SetCoin(50);
  Tap(OnPage("Tabs/Button_Status"));
  Tap(OnPage("Tabs/Button_Rock"));
  Settle();
  ASSERT_EQ(UpdateCount(), before + 1);
  EXPECT_EQ(Updates().back(), (std::vector<std::string>{"UserUpgrade", "Goods", "UserExp"}));
  EXPECT_EQ(Stored("Goods"), GameStart::Instance()->userDatasManager->GoodsJSON());
  EXPECT_EQ(Stored("UserUpgrade"), GameStart::Instance()->userDatasManager->UserUpgradeJSON());
}

}  // namespace
}  // namespace upgrade_test

namespace upgrade_test {
namespace {

TEST_F(UpgradePageRun, APartSlotAndThenTheNoneSlotChangeTheBonusTexts) {
  StartToMenu();
  Local().SetUserDatas(REQ_UserDatas_DataType::Parts_1,
                       R"([{"Datas":["Parts1_400000","0","1","1","Parts_A_00","Icon_Parts_A_00"]}])");
  Tap(BarButton(2));
  Tap(OnPage("Tabs/Button_Parts_A"));
  Main_UpGrade_UserInfo* info = Page()->main_UpGrade_UserInfo.get();
  EXPECT_EQ(Text(info->Status_Up_Texts[0].get()), "+2");  // the spinner's attack alone
  EXPECT_FALSE(info->Status_Up_Texts[9]->gameObject()->activeSelf());
  eng::GameObject* row1 = OnPage("Main_Upgrade_Parts_A/ScrollView/Content/Cell 1");
  ASSERT_NE(row1, nullptr);
  Tap(At(row1, "Item_1"));
  EXPECT_EQ(Local().GetSelectd_Parts_1().ID, "Parts1_400000");
  EXPECT_EQ(Text(info->Status_Up_Texts[0].get()), "+3.5");
  EXPECT_TRUE(info->Status_Up_Texts[9]->gameObject()->activeSelf());
  EXPECT_EQ(Text(info->Status_Up_Texts[9].get()), "+3%");
  Tap(At(row1, "NoneItem"));
  EXPECT_EQ(Local().GetSelectd_Parts_1().ID, "NoData");
  EXPECT_EQ(Text(info->Status_Up_Texts[0].get()), "+2");
  EXPECT_FALSE(info->Status_Up_Texts[9]->gameObject()->activeSelf());
}

TEST_F(UpgradePageRun, TheFreeGoldButtonAndTheNotEnoughCoinsPopupLeadToTheShop) {
  StartToMenu();
  Tap(BarButton(2));
  MenuPage* shop = Main::Instance()->main_Bottom_Panel->main_Shop_Panel.get();
  Tap(OnPage("Main_Upgrade_Status/ScrollView/Content/Cell 0/Item_Top/Button_FreeGold"));
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_FALSE(Page()->IsOpen());

  Tap(BarButton(2));
  Local().SetCoin(1);
  Page()->main_Upgrade_Status->SetSelectItem();
  Tap(At(Row(1)->gameObject(), "Button_1/Button_Disabled"));
  ASSERT_TRUE(ShopConnectOpen());
  UIPopUp* popup = Main::Instance()->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Main_ShopConnect);
  Tap(At(popup->gameObject(), "Button_OK"));
  EXPECT_FALSE(ShopConnectOpen());
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_FALSE(Page()->IsOpen());
}

}  // namespace
}  // namespace upgrade_test
