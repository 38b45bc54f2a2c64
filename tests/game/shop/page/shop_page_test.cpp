// The shop page in the running game (scenes, input layer, the local backend in this process):
// balances and prices, the chest confirm at and below the price, the green ask and its hold, the
// green day reset, the stat reset refund, the nickname change, the skin grid and the spinner
// purchase popup.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"

#include <map>
#include <memory>

#include "engine/audio/AudioCues.h"
#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalizationDataManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/chests/Result_Chest.h"
#include "game/equipment/upgrade/UpgradePageFixture.h"
#include "game/menu/panels/NickNameEntry.h"
#include "game/shop/Main_Shop_Panel.h"
#include "game/shop/ShopPopups.h"
#include "game/shop/ShopSkins.h"
#include "game/shop/SpinnerBuy.h"
#include "platform/shell/Shell.h"

namespace {

using PopUpType = UIPopUpManager::PopUpType;

class ShopRun : public upgrade_test::UpgradePageRun {
 protected:
  // The store does not start: the jewel and ticket tabs answer as an uninitialised store.
  ShopRun() : storeInit_(eng::Settings::instance().get("store.init")) {
    eng::Settings::instance().set("store.init", "fail");
  }
  ~ShopRun() override { eng::Settings::instance().set("store.init", storeInit_); }
  std::string storeInit_;
  void SetUp() override {
    UpgradePageRun::SetUp();
    // Several offers need a connection; under load the reachability probe can time out, so the
    // check is fixed on (the play test against the backend process does the same).
    eng::Settings::instance().set("reachability.force", "online");
  }
  void TearDown() override {
    if (GameStart::Instance() && GameStart::Instance()->balanceDataManager)
      GameStart::Instance()->balanceDataManager->SetPreview(nullptr);
    eng::SetClock(nullptr);
    eng::Settings::instance().set("reachability.force", "");
    UpgradePageRun::TearDown();
  }
  static Main_Shop_Panel* Shop() { return Main_Shop_Panel::Current(); }
  static eng::GameObject* OnShop(const std::string& path) { return At(Shop()->gameObject(), path); }
  static UIPopUp* Popup(PopUpType t) { return Main::Instance()->uiPopUpManager->Cached(t); }
  static bool Open(PopUpType t) { return Popup(t) && Popup(t)->IsOpen(); }
  static bool On(eng::GameObject* g) { return g && g->activeInHierarchy(); }
  void OpenShop() {
    Tap(BarButton(1));
    ASSERT_TRUE(Shop() && Shop()->IsOpen());
  }
  // Balance values of the running set replaced for the test.
  void Preview(std::map<std::string, std::string> values) {
    preview_ = std::move(values);
    GameStart::Instance()->balanceDataManager->SetPreview(&preview_);
  }
  // The chests the open chest screen was given.
  static std::vector<int> ChestsShown() {
    auto* screen = dynamic_cast<Result_Chest*>(Popup(PopUpType::Result_Chest_Shop));
    if (!screen || !screen->IsOpen()) return {};
    return GamePlay::Instance()->gameScoreManager->ChestBoxList;
  }
  static std::string List() { return Local().GetUserDatas("Character_A").value_or(""); }

 private:
  std::map<std::string, std::string> preview_;
};

TEST_F(ShopRun, BalancesAreGroupedPricesRawAndEveryOpeningLandsOnNormal) {
  StartToMenu();
  Local().SetJewel(1234567);
  Local().SetCoin(20000.75);
  OpenShop();
  EXPECT_EQ(Text(Shop()->Menu_Text_Cash.get()), "1,234,567");
  // Opening the tab banks the idle gold first, so the coins may have grown a little.
  const std::string gold = Text(Shop()->Menu_Text_Gold.get());
  EXPECT_EQ(gold, LocalizationDataManager::NumberToCommaNumber(Local().GetCoin()));
  EXPECT_EQ(gold.rfind("20,0", 0), 0u) << gold;
  EXPECT_EQ(gold.find('.'), std::string::npos) << gold;
  EXPECT_EQ(Text(Shop()->ChestBox_3_Cash.get()), "1200") << "chest prices as stored";
  EXPECT_EQ(Text(Shop()->ChestBox_3_Count.get()), "X 15");
  EXPECT_EQ(Text(Shop()->Text_ResetStatusCount.get()), "500");
  EXPECT_TRUE(On(Shop()->Shop_Normal.get()));

  Tap(OnShop("Tabs/Button_Shop_Crystal"));
  EXPECT_TRUE(On(Shop()->Shop_Crystal.get()));
  EXPECT_FALSE(On(Shop()->Shop_Normal.get()));
  // The store is not there yet: its prices read "Error" and a pack buys nothing.
  EXPECT_EQ(Text(OnShop("Shop_Crystal/Main_Shop_BuyJewel/Button_Buy_Jewel_0/Cash_Price_0")), "Error");
  Tap(OnShop("Shop_Crystal/Main_Shop_BuyJewel/Button_Buy_Jewel_0"));
  EXPECT_EQ(Local().GetJewel(), 1234567);
  Tap(BarButton(2));
  EXPECT_FALSE(Shop()->IsOpen());
  // The not-enough-jewels popup leads back in on the jewel packs; a plain opening on Normal.
  Main::Instance()->uiPopUpManager->Show(PopUpType::Main_ShopConnect_Jewel);
  Frames(2);
  Tap(At(Popup(PopUpType::Main_ShopConnect_Jewel)->gameObject(), "Button_OK"));
  EXPECT_TRUE(Shop()->IsOpen());
  EXPECT_TRUE(On(Shop()->Shop_Crystal.get()));
  Tap(BarButton(2));
  Tap(BarButton(1));
  EXPECT_TRUE(On(Shop()->Shop_Normal.get()));

  // The x2 badge shows exactly while the doubled-video-gold ticket runs; x3 and x5 never.
  auto ticket = [](eng::Ticks end) {
    Local().SetUserDatas("Ticket", R"([{"AppID":"47","UserID":"1","ItemID":"period_item_001","StartTicks":"0",)"
                                   R"("EndTicks":")" +
                                       std::to_string(end) + R"(","RemainTicks":"0"}])");
  };
  ticket(eng::DateTime::UtcNow() + eng::ticks::kPerDay);
  Tap(OnShop("Tabs/Button_Shop_Normal"));
  EXPECT_TRUE(On(Shop()->VideoGold_x2.get()));
  EXPECT_FALSE(On(Shop()->VideoGold_x3.get()));
  EXPECT_FALSE(On(Shop()->VideoGold_x5.get()));
  ticket(eng::DateTime::UtcNow() - 1);
  Tap(OnShop("Tabs/Button_Shop_Normal"));
  EXPECT_FALSE(On(Shop()->VideoGold_x2.get()));

  // Closing the page plays the click cue even when it is closed already (the other tabs hide it).
  Tap(BarButton(2));
  const int clicks = eng::AudioCues::PlayCount("Fx_BUTTON");
  Shop()->Hide();
  EXPECT_EQ(eng::AudioCues::PlayCount("Fx_BUTTON"), clicks + 1);
}

TEST_F(ShopRun, AChestConfirmAtThePricePaysAndOpensTheChestsOneBelowChangesNothing) {
  StartToMenu();
  struct Case {
    int jewels;
    bool pays;
  };
  for (const Case c : {Case{250, true}, Case{249, false}}) {
    SCOPED_TRACE(c.jewels);
    Local().SetJewel(c.jewels);
    OpenShop();
    Tap(OnShop("Shop_Normal/ChestBox_Advanced"));
    auto* popup = dynamic_cast<Main_Shop_ChestBox_AType*>(Popup(PopUpType::Main_Shop_ChestBox_BType1004));
    ASSERT_TRUE(popup && popup->IsOpen());
    EXPECT_EQ(On(popup->Text_Cash->gameObject()), c.pays);
    EXPECT_EQ(On(popup->Text_NoCach->gameObject()), !c.pays);
    EXPECT_EQ(Text(c.pays ? popup->Text_Cash.get() : popup->Text_NoCach.get()), "250");
    Tap(At(popup->gameObject(), "Button_Buy"));
    EXPECT_FALSE(popup->IsOpen());
    if (c.pays) {
      EXPECT_EQ(ChestsShown(), (std::vector<int>{1004}));
      EXPECT_EQ(Text(Shop()->Menu_Text_Cash.get()), "0");
      Popup(PopUpType::Result_Chest_Shop)->Hide();
    } else {
      EXPECT_TRUE(ChestsShown().empty());
      EXPECT_EQ(Local().GetJewel(), 249);
    }
    Tap(BarButton(2));
  }
}

TEST_F(ShopRun, TheGreenQuestionRunsItsOffersPurchaseStepAndTheTicketTabsReadTheStore) {
  StartToMenu();
  OpenShop();
  // Nothing opens popup 15; its Yes runs the purchase step of the offer it names, then closes.
  Local().SetJewel(1000);
  auto* question = dynamic_cast<Main_ChestBoxBuy*>(Main::Instance()->uiPopUpManager->Show(PopUpType::Main_ChestBoxBuy));
  ASSERT_NE(question, nullptr);
  question->CurrentChestBoxType = Main_ChestBoxBuy::ChestBoxType::Chest_2;
  Tap(At(question->gameObject(), "Button_Yes"));
  EXPECT_FALSE(question->IsOpen());
  EXPECT_TRUE(Shop()->GreenAskWaiting());
  Settle();
  EXPECT_EQ(Local().GetJewel(), 550) << "green offer 2 costs 450";
  EXPECT_EQ(ChestsShown(), std::vector<int>(5, 1003)) << "five chests of the green chest";
  Popup(PopUpType::Result_Chest_Shop)->Hide();

  // The tickets: prices from the store ("Error" without one); a running ticket shows its days.
  Local().SetUserDatas("Ticket", R"([{"AppID":"47","UserID":"1","ItemID":"period_item_004","StartTicks":"0",)"
                                 R"("EndTicks":")" +
                                     std::to_string(eng::DateTime::UtcNow() + 36 * eng::ticks::kPerHour) +
                                     R"(","RemainTicks":"0"}])");
  Tap(OnShop("Tabs/Button_Shop_Etc"));
  EXPECT_EQ(Text(OnShop("Shop_Etc/Main_Shop_Ticket/Cash_Day30/Button_Buy/Cash_Cash_Day30")), "Error");
  EXPECT_FALSE(On(OnShop("Shop_Etc/Main_Shop_Ticket/Cash_Day7")));
  EXPECT_EQ(Text(OnShop("Shop_Etc/Main_Shop_Ticket/Cash_Day7_Buy/Cash_Day7_Day")), "2 days left");
  EXPECT_EQ(Text(OnShop("Shop_Etc/Main_Shop_Ticket/Cash_Day30/Cash_Day30_Day_View")), "30 days");
  Tap(OnShop("Shop_Etc/Main_Shop_Ticket/Button_Help"));
  EXPECT_TRUE(Open(PopUpType::Main_TicketHelp));
  Popup(PopUpType::Main_TicketHelp)->Hide();
  // The cash information opens the page of its setting.
  Tap(OnShop("Tabs/Button_Shop_Crystal"));
  const int opened = plat::Shell::OpenedCount();
  Tap(OnShop("Shop_Crystal/Main_Shop_BuyJewel/Button_CashInfo"));
  EXPECT_EQ(plat::Shell::OpenedCount(), opened + 1);
  EXPECT_EQ(plat::Shell::LastOpenedURL(), eng::Settings::instance().get("shop.cash_info_url"));
}

TEST_F(ShopRun, AGreenAskGoesOutOnlyWhenPaidForHoldsItsJewelsAndTheReplysCountsStand) {
  StartToMenu();
  OpenShop();
  // Green 1 costs 100: with 99 nothing is asked.
  Local().SetJewel(99);
  Shop()->Run_BuyOpenBox_1();
  EXPECT_FALSE(Shop()->GreenAskWaiting());
  const auto& sent = GameStart::Instance()->networkManager->CurrentRecord();
  EXPECT_FALSE(sent && sent->ProtocolName == "Protocol_GetGreenChestCount");

  Local().SetJewel(1000);
  Tap(OnShop("Shop_Normal/GreenChestBox_1"));
  Tap(At(Popup(PopUpType::Main_Shop_ChestBox_AType)->gameObject(), "Button_Buy"));
  ASSERT_TRUE(Shop()->GreenAskWaiting());
  // While the ask waits no other purchase of the shop spends.
  Shop()->Run_BuyOpenBox(Main_Shop_Panel::Offer::Advanced);
  Shop()->Click_InitStats_CallBack();
  Shop()->Click_ChangeNickName_CallBack();
  EXPECT_EQ(Local().GetJewel(), 1000);
  EXPECT_TRUE(ChestsShown().empty());
  // The reply comes on a new UTC day: the day's reset runs first, then the backend's counts stand.
  Local().SetData(kGreenBoxResetDate, std::to_string(eng::DateTime::UtcNow() - 3 * eng::ticks::kPerDay));
  Settle();
  EXPECT_FALSE(Shop()->GreenAskWaiting());
  EXPECT_EQ(Local().GetJewel(), 900);
  EXPECT_EQ(ChestsShown(), (std::vector<int>{1003}));
  EXPECT_EQ(Local().GetGreenBoxCount(0), 2);
  EXPECT_EQ(Text(Shop()->ChestBox_BuyCounts[0].get()), "2/3");
}

TEST_F(ShopRun, TheGreenCountsResetWhenTheDayOfTheMonthChanges) {
  StartToMenu();
  OpenShop();
  struct Case {
    const char* what;
    eng::Ticks reset, now;
    bool resets;
  };
  using eng::DateTime::FromCivil;
  const Case cases[] = {
      {"31 Jan, then 31 Mar", FromCivil(2026, 1, 31, 23), FromCivil(2026, 3, 31, 1), false},
      {"31 Jan, then 1 Apr", FromCivil(2026, 1, 31, 23), FromCivil(2026, 4, 1, 1), true},
      {"the same day", FromCivil(2026, 4, 1, 0), FromCivil(2026, 4, 1, 23, 59), false},
  };
  auto clock = std::make_shared<eng::FakeClock>();
  eng::SetClock(clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Local().SetData(kGreenBoxResetDate, std::to_string(c.reset));
    for (int k = 0; k < 3; ++k) Local().SetGreenBoxCount(k, 0);
    clock->SetUtcNow(c.now);
    Shop()->SetGreenBox();
    EXPECT_EQ(Local().GetGreenBoxCount(1), c.resets ? 2 : 0);
    EXPECT_EQ(Text(Shop()->ChestBox_BuyCounts[1].get()), c.resets ? "2/2" : "0/2");
    EXPECT_EQ(On(Shop()->GreenChestBoxs_NeedCount[1].get()), !c.resets) << "the sold-out look";
    EXPECT_EQ(*Local().GetData(kGreenBoxResetDate), std::to_string(c.resets ? c.now : c.reset));
  }
}

TEST_F(ShopRun, TheStatResetRefundsTheGoldOfEveryBoughtLevel) {
  StartToMenu();
  struct Case {
    const char* what;
    std::map<int, int> levels;
    double refund;
  };
  const Case cases[] = {
      {"all at level 1", {}, 0},
      {"Status_0 at level 3", {{0, 3}}, 180},
      {"Status_8 at level 3", {{8, 3}}, 352.98257446289062},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < 15; ++r) GameLocal().SetUpgradeLevel(r, c.levels.count(r) ? c.levels.at(r) : 1);
    EXPECT_DOUBLE_EQ(Main_Shop_Panel::StatResetRefund(), c.refund);
  }
  // Confirmed with jewels equal to the price: every level back to 1, the gold back with fractions.
  GameLocal().SetUpgradeLevel(8, 3);
  Local().SetJewel(500);
  OpenShop();
  // After the tab press, which banks the idle gold.
  Local().SetCoin(10.5);
  Tap(OnShop("Shop_Normal/Button_InitStats"));
  ASSERT_TRUE(Open(PopUpType::Main_QuestionBuy_ShopItem));
  Tap(At(Popup(PopUpType::Main_QuestionBuy_ShopItem)->gameObject(), "Button_Yes"));
  EXPECT_EQ(Local().GetJewel(), 0);
  EXPECT_DOUBLE_EQ(Local().GetCoin(), 10.5 + 352.98257446289062);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(GameLocal().GetUpgradeLevel(r), 1) << r;
  // Too few jewels: the button does nothing.
  Tap(OnShop("Shop_Normal/Button_InitStats"));
  EXPECT_FALSE(Open(PopUpType::Main_QuestionBuy_ShopItem));
}

TEST_F(ShopRun, TheNicknameChangeSetsTheDefaultNameRegistersItOnceAndOpensTheEntry) {
  StartToMenu();
  InstantDeviceID& id = *GameStart::Instance()->instantDeviceID;
  id.SetNickName("Kim");
  Local().SetJewel(200);
  OpenShop();
  Tap(OnShop("Shop_Normal/Button_ChangeNickName"));
  ASSERT_TRUE(Open(PopUpType::Main_QuestionBuy_ShopItem));
  Tap(At(Popup(PopUpType::Main_QuestionBuy_ShopItem)->gameObject(), "Button_Yes"));
  const std::string name = "User_" + std::to_string(id.GetUniqueID());
  EXPECT_EQ(id.GetNickName(), name);
  EXPECT_EQ(Local().GetJewel(), 0);
  EXPECT_EQ(Tovix::Protocol_RegistNickName::Waiting.Waiting(), 1u);
  EXPECT_TRUE(Main::Instance()->main_SetNickName->IsOpen());
  // A second registration with its own handler, sent while the first waits: each reply reaches
  // the handler of its own request, so the handler-less one is never taken for the typed name.
  std::vector<std::string> answered;
  Tovix::Protocol_RegistNickName::Request(
      [&](DefineType::ResponseCode, const std::string& data) { answered.push_back(data); }, "Kimmy");
  Settle();
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_NE(answered[0].find("Kimmy"), std::string::npos) << answered[0];
}

TEST_F(ShopRun, TheSkinGridShowsOwnedBuyableAndLockedLooksByTheStoredLevel) {
  StartToMenu();
  Local().SetLevel(4);
  OpenShop();
  Tap(OnShop("Tabs/Button_Shop_Spinner"));
  auto cell = [](int row) {
    eng::GameObject* g = OnShop("Shop_Spinner/Main_Shop_Skin/ScrollView/Content/Cell " + std::to_string(row));
    return g ? g->GetComponent<Item_Shop_Skin>() : nullptr;
  };
  ASSERT_NE(cell(0), nullptr);
  EXPECT_EQ((std::vector<int>{cell(0)->SkinID_0, cell(0)->SkinID_1, cell(0)->SkinID_2}),
            (std::vector<int>{80000, 80011, 80001}));
  // The default spinner is owned; 80007 opens at 5 (shown level 5: buyable), 80008 at 6.
  EXPECT_TRUE(On(cell(0)->ItemGOs[0]->Item_Mine.get()));
  Item_Shop_Skin_ChildItem* open = cell(2)->ItemGOs[2].get();
  EXPECT_TRUE(On(open->Item_MightBuy.get()));
  EXPECT_TRUE(On(At(open->Item_MightBuy.get(), "Button_Buy")));
  Item_Shop_Skin_ChildItem* locked = cell(3)->ItemGOs[0].get();
  EXPECT_TRUE(On(locked->Item_LowLevel.get()));
  EXPECT_EQ(Text(locked->Item_LowLevel_SkinOpenLv.get()), "Opens at Lv. 6");
  EXPECT_EQ(Text(locked->Item_LowLevel_Cost.get()), "35,000");
  EXPECT_TRUE(On(locked->Item_LowLevel_Gold.get()));
  EXPECT_EQ(At(locked->Item_LowLevel.get(), "Button_Buy"), nullptr) << "no buy control while locked";
  // Every look has its information button.
  Tap(At(locked->Item_LowLevel.get(), "Button_Info"));
  EXPECT_TRUE(Open(PopUpType::Main_SpinnerInformation));
}

TEST_F(ShopRun, TheSpinnerPurchaseMergesChargesByItsSignAndChecksTheStoredEntry) {
  StartToMenu();
  OpenShop();
  Tap(OnShop("Tabs/Button_Shop_Spinner"));
  UIPopUpManager& popups = *Main::Instance()->uiPopUpManager;
  auto buyPopup = [&] { return dynamic_cast<Main_SpinnerBuy*>(popups.Show(PopUpType::Main_SpinnerBuy)); };
  const std::string row3 = R"({"Datas":["Spinner_80003","0","2","3","Skin_80003","Icon_Skin_80003"]})";
  const std::string rowB = R"({"Datas":["Spinner_80003","1","1","1","Skin_80003","Icon_Skin_80003"]})";
  struct Case {
    const char* what;
    std::string stored;
    std::string after;
  };
  const Case cases[] = {
      {"a copy of an owned entry", "[" + row3 + "]",
       R"([{"Datas":["Spinner_80003","0","3","3","Skin_80003","Icon_Skin_80003"]}])"},
      {"another grade: a new entry after the higher grade", "[" + rowB + "]",
       "[" + rowB + R"(,{"Datas":["Spinner_80003","0","1","1","Skin_80003","Icon_Skin_80003"]}])"},
      {"no list yet", "", R"([{"Datas":["Spinner_80003","0","1","1","Skin_80003","Icon_Skin_80003"]}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Local().SetUserDatas("Character_A", c.stored);
    Local().SetJewel(1000);
    Main_SpinnerBuy* p = buyPopup();
    p->SetDatas(SkinRecord(80003));
    p->SetCost(80003);
    Tap(At(p->gameObject(), "Button_Buy"));
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(Local().GetJewel(), 850);
    EXPECT_EQ(List(), c.after);
  }

  // Short of jewels: the not-enough-jewels popup, nothing charged or stored.
  Local().SetJewel(1199);
  Local().SetUserDatas("Character_A", "[]");
  Main_Shop_Panel_Spinner* offers =
      OnShop("Shop_Spinner/Main_Shop_Panel_Spinner")->GetComponent<Main_Shop_Panel_Spinner>();
  offers->Click_Spinner_165();
  Main_SpinnerBuy* p = buyPopup();
  EXPECT_EQ(Text(p->Text_NoCash.get()), "1,200");
  Tap(At(p->gameObject(), "Button_Buy"));
  EXPECT_TRUE(Open(PopUpType::Main_ShopConnect_Jewel));
  EXPECT_FALSE(p->IsOpen());
  EXPECT_EQ(Local().GetJewel(), 1199);
  EXPECT_EQ(List(), "[]");
  Popup(PopUpType::Main_ShopConnect_Jewel)->Hide();

  // An offer opened after a gold-priced skin shows the jewel sign and charges jewels.
  p = buyPopup();
  p->SetDatas(SkinRecord(80001));
  p->SetCost(80001);
  EXPECT_TRUE(On(p->Image_Gold.get()));
  offers->Click_Spinner_166();
  EXPECT_TRUE(On(p->Image_Cash.get()));
  EXPECT_FALSE(On(p->Image_Gold.get()));
  // Fractional prices: gold in full, jewels truncated.
  Local().SetCoin(100);
  p->SetCost(80001);
  p->needJewel = 10.5;
  Tap(At(p->gameObject(), "Button_Buy"));
  EXPECT_DOUBLE_EQ(Local().GetCoin(), 89.5);
  Local().SetJewel(100);
  p = buyPopup();
  offers->Click_Spinner_165();
  p->needJewel = 10.9;
  Tap(At(p->gameObject(), "Button_Buy"));
  EXPECT_EQ(Local().GetJewel(), 90);

  // A price type the shop does not know shows neither sign and sells nothing.
  Preview({{"SkinBuyType", R"(["1","1","1","7","1","0","1","0","1","0","0","1","0","0","0"])"}});
  Local().SetJewel(1000);
  Local().SetUserDatas("Character_A", "[]");
  p = buyPopup();
  p->SetDatas(SkinRecord(80003));
  p->SetCost(80003);
  EXPECT_FALSE(On(p->Image_Cash.get()));
  EXPECT_FALSE(On(p->Image_Gold.get()));
  Tap(At(p->gameObject(), "Button_Buy"));
  EXPECT_EQ(Local().GetJewel(), 1000);
  EXPECT_EQ(List(), "[]");
}

TEST_F(ShopRun, TheSpinnerPopupsLevelGatesAndStatTexts) {
  StartToMenu();
  Main_SpinnerBuy* p =
      dynamic_cast<Main_SpinnerBuy*>(Main::Instance()->uiPopUpManager->Show(PopUpType::Main_SpinnerBuy));
  ASSERT_NE(p, nullptr);
  auto record = [](const char* grade, const char* copies, const char* level) {
    ItemRecord r;
    r.Datas = {"Spinner_80003", grade, copies, level, "Skin_80003", "Icon_Skin_80003"};
    return r;
  };
  Local().SetCoin(1e9);
  struct Gate {
    const char* what;
    ItemRecord r;
    int state;
  };
  // "Spinner_D_LvUpCount" has 9 steps: level 10 is the cap.
  const Gate gates[] = {
      {"copies enough", record("0", "1", "1"), 2},
      {"copies short", record("0", "0", "1"), 0},
      {"at the cap with copies", record("0", "99", "10"), 3},
      {"past the table", record("0", "99", "12"), 3},
      {"an unknown grade", record("7", "99", "1"), 3},
  };
  for (const Gate& g : gates) EXPECT_EQ(p->IsBuyOK(g.r), g.state) << g.what;
  p->SetDatas(record("3", "1", "2"));
  EXPECT_EQ(p->IsRankUp(), 4) << "the top grade";

  // The level-up checks the stored entry before it pays.
  Local().SetUserDatas("Character_A", R"([{"Datas":["Spinner_80003","0","0","1","Skin_80003","Icon_Skin_80003"]}])");
  Local().SetCoin(1000);
  p->SetDatas(record("0", "5", "1"));
  p->Click_LvUp();
  EXPECT_DOUBLE_EQ(Local().GetCoin(), 1000);
  EXPECT_EQ(List(), R"([{"Datas":["Spinner_80003","0","0","1","Skin_80003","Icon_Skin_80003"]}])");

  // Stat texts: halves to the even neighbour; percentages x100.
  Preview({{"Spinner_89999", R"(["6","0","50","Icon","Skin_80003","10","1","100","2000","0.125","0","0.375","0",)"
                             R"("0","0","0.25","0.05","0","0","0","0","0","0","0","0","0","0","0","0"])"}});
  ItemRecord odd;
  odd.Datas = {"Spinner_89999", "0", "1", "3", "Skin_80003", "Icon"};
  p->SetDatas(odd);
  EXPECT_EQ(Text(p->Status_Normal_Texts[0].get()), "0.12");
  EXPECT_EQ(Text(p->Status_Normal_Texts[1].get()), "0.38");
  EXPECT_EQ(Text(p->Status_Normal_Texts[3].get()), "35%");
  EXPECT_FALSE(On(p->Status_Normal_Texts[2]->gameObject()));
}

}  // namespace
