// The chest-opening screen in the running game: its own scenes and wiring, chests opened through
// the input layer, what the player sees and what is stored.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/json/Record.h"
#include "engine/view/View.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/startup/StartupFixture.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/chests/ChestBoxManager.h"
#include "game/chests/ChestCells.h"
#include "game/chests/Result_Chest.h"
#include "game/match/GameStartManager.h"
#include "game/menu/BackButtonManager.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/SystemPopups.h"
#include "game/menu/UIPopUpManager.h"
#include "support/Seams.h"

namespace {

using startup_test::StartupRun;
using Type = ChestMaterialType;

bool On(const eng::GameObject* g) { return g && g->activeInHierarchy(); }

class ChestScreen : public StartupRun {
 protected:
  void SetUp() override {
    StartupRun::SetUp();
    eng::Settings::instance().set("reachability.force", "offline");
    Boot();
    Frames(8);
    eng::Settings::instance().set("reachability.force", "");
    main = Main::Instance();
    battle = GamePlay::Instance();
    app = GameStart::Instance();
    ASSERT_TRUE(main && main->Started() && battle && app);
    store = app->localDataManager.get();
  }
  void TearDown() override {
    ResetSeams();
    StartupRun::TearDown();
  }
  Result_Chest* Screen() {
    return dynamic_cast<Result_Chest*>(main->uiPopUpManager->Cached(UIPopUpManager::PopUpType::Result_Chest));
  }
  void Tap(eng::GameObject* g) {
    eng::Input::Scripted().Tap(g);
    Frames(2);
  }
  void Balance(const std::string& key, const std::string& value) { app->balanceDataManager->SetData(key, value); }
  int Local(const std::string& key) {
    auto v = store->GetData(key);
    return v ? std::stoi(*v) : -1;
  }

  Main* main = nullptr;
  GamePlay* battle = nullptr;
  GameStart* app = nullptr;
  LocalDataManager* store = nullptr;
};

TEST_F(ChestScreen, AfterAMatchTheChestsAreCreditedOpenedByTapAndOpenAllAndOkLeadsToTheResult) {
  ASSERT_TRUE(battle->chestBoxManager);
  store->SetCoin(500);
  store->SetJewel(10);
  const int openedBefore = store->GetChestOpenCount();
  // The match: its running coin total is the stored coins plus 40 picked up; two chests collected.
  GameScoreManager* score = battle->gameScoreManager.get();
  score->currentGold = 540.0;
  main->result_Panel->coinsAtMatchStart = 500;
  score->ChestBoxList = {1004, 1101};
  ASSERT_TRUE(battle->gameClearManager);
  battle->gameClearManager->GameOver_Force();
  Frames(3);

  Result_Chest* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsOpen());
  EXPECT_EQ(screen->CurrentShowType, Result_Chest::ShowType::InGame);
  // Over a hidden battle overlay, menu page, tab bar and result panel.
  ASSERT_TRUE(battle->gameStartManager && battle->gameStartManager->gamePlay_2D);
  EXPECT_FALSE(battle->gameStartManager->gamePlay_2D->activeSelf());
  EXPECT_FALSE(main->Main_Panel->gameObject()->activeSelf());
  EXPECT_FALSE(main->main_Bottom_Panel->gameObject()->activeSelf());
  EXPECT_FALSE(main->result_Panel->gameObject()->activeSelf());
  EXPECT_TRUE(On(screen->Button_CheatOpen.get()));
  EXPECT_FALSE(On(screen->Button_OK.get()));

  // One closed chest per rolled entry, all credited before anything is opened.
  std::vector<Item_Chest_X*> chests = screen->Chests();
  ASSERT_EQ(chests.size(), screen->PlacedChestIds().size());
  ASSERT_GE(chests.size(), 2u);
  double chestCoins = 0;
  int chestJewels = 0;
  int materials = 0;
  size_t rewards = 0;
  for (Item_Chest_X* c : chests) {
    rewards += c->rData.has_value();
    EXPECT_FALSE(c->isOpen);
    if (c->cID == 1004) {
      EXPECT_EQ(c->ChestClose->sprite().name, "ChestBox/Chest_6");
    }
    if (c->cID == 1101) {
      EXPECT_EQ(c->ChestClose->sprite().name, "ChestBox/Chest_1");
    }
    if (!c->rData) continue;
    if (c->rData->cType == int(Type::Gold)) chestCoins += c->rData->count;
    if (c->rData->cType == int(Type::Cash)) chestJewels += static_cast<int>(c->rData->count);
    if (c->rData->cType == int(Type::Material)) ++materials;
  }
  EXPECT_DOUBLE_EQ(store->GetCoin(), 500 + chestCoins);
  EXPECT_DOUBLE_EQ(score->currentGold.value(), 540 + chestCoins);
  EXPECT_EQ(store->GetJewel(), 10 + chestJewels);
  EXPECT_EQ(store->GetChestOpenCount(), openedBefore + 2);  // chests, not rewards
  if (materials > 0) {
    EXPECT_TRUE(store->GetUserDatas(REQ_UserDatas_DataType::Material).has_value());
  }

  // A tap opens one chest: its reward shows and joins the list.
  Item_Chest_X* first = chests[0];
  chests.clear();  // opened chests go 1.5 s after opening
  Tap(first->gameObject());
  EXPECT_TRUE(first->isOpen);
  EXPECT_FALSE(first->ChestClose->gameObject()->activeSelf());
  EXPECT_TRUE(first->ChestOpen->gameObject()->activeSelf());
  if (first->rData) {
    EXPECT_EQ(first->ItemCount->text(), RewardCountText(first->rData->count));
    ASSERT_EQ(screen->openItemList.size(), 1u);
    ASSERT_EQ(screen->scrollItemList.size(), 1u);
    EXPECT_TRUE(On(screen->ScrollView.get()->gameObject()));
  }
  EXPECT_FALSE(On(screen->Button_OK.get()));

  // The back key does nothing here.
  eng::Input::Scripted().PressBack();
  Frames(2);
  EXPECT_TRUE(screen->IsOpen());

  // Open all: one chest every 0.2 s.
  Tap(screen->Button_CheatOpen.get());
  EXPECT_FALSE(On(screen->Button_CheatOpen.get()));
  int openNow = 0;
  for (Item_Chest_X* c : screen->Chests()) openNow += c->isOpen;
  EXPECT_LE(openNow, 2);
  Frames((static_cast<int>(screen->PlacedChestIds().size()) - 1) * 12 + 4);
  for (Item_Chest_X* c : screen->Chests()) EXPECT_TRUE(c->isOpen);
  EXPECT_TRUE(On(screen->Button_OK.get()));
  EXPECT_EQ(screen->AllOpenStarts(), 1);
  // The list holds every opened reward, grouped by type.
  EXPECT_LE(screen->openItemList.size(), rewards);
  EXPECT_EQ(screen->scrollItemList.size(), (screen->openItemList.size() + 5) / 6);
  // Opened chests go 1.5 s after opening.
  Frames(100);
  EXPECT_TRUE(screen->Chests().empty());

  // OK: the screen closes on the result panel, which pays the match's own gold once.
  Tap(screen->Button_OK.get());
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_TRUE(main->result_Panel->gameObject()->activeSelf());
  EXPECT_DOUBLE_EQ(store->GetCoin(), 500 + chestCoins + 40 + main->result_Panel->lastBoxGold);
}

TEST_F(ChestScreen, TheShopModeOpensTheGivenChestsAndOkOnlyUncoversTheMenu) {
  store->SetCoin(100);
  battle->gameScoreManager->ChestBoxList = {1001};
  battle->gameScoreManager->currentGold = 7.0;
  UIPopUp* popup = Seam<ChestLinks>().OpenShopChests({1010, 1010});
  auto* screen = dynamic_cast<Result_Chest*>(popup);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->CurrentShowType, Result_Chest::ShowType::Shop);
  EXPECT_EQ(battle->gameScoreManager->ChestBoxList, (std::vector<int>{1010, 1010}));
  for (int id : screen->PlacedChestIds()) EXPECT_EQ(id, 1010);
  double coins = 0;
  for (Item_Chest_X* c : screen->Chests()) {
    EXPECT_EQ(c->ChestClose->sprite().name, "ChestBox/Chest_3");
    if (c->rData && c->rData->cType == int(Type::Gold)) coins += c->rData->count;
  }
  EXPECT_DOUBLE_EQ(store->GetCoin(), 100 + coins);
  EXPECT_DOUBLE_EQ(battle->gameScoreManager->currentGold.value(), 7.0);
  EXPECT_TRUE(main->Main_Panel->gameObject()->activeSelf());

  // Pressing open-all twice before the next showing starts the routine once.
  Tap(screen->Button_CheatOpen.get());
  screen->Click_AllOpen();
  Frames(static_cast<int>(screen->Chests().size()) * 12 + 6);
  EXPECT_EQ(screen->AllOpenStarts(), 1);
  ASSERT_TRUE(On(screen->Button_OK.get()));
  Tap(screen->Button_OK.get());
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(main->result_Panel->gameObject()->activeSelf());

  // An empty list shows an empty screen whose open-all ends at once on the OK button.
  screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({}));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Chests().empty());
  Tap(screen->Button_CheatOpen.get());
  EXPECT_TRUE(On(screen->Button_OK.get()));
}

TEST_F(ChestScreen, TheOpenedListMergesSortsGroupsAndDrawsRowsOfSix) {
  auto* screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({}));
  ASSERT_NE(screen, nullptr);
  auto reward = [](Type t, double count, int grade, int id, const char* image = "img") {
    ChestBox_ReturnItemData r;
    r.cType = int(t);
    r.count = count;
    r.grade = grade;
    r.itemID = id;
    r.ImageName = image;
    return r;
  };
  // Two chests of 3 of one material make one entry of 6.
  screen->AddOpenItem(reward(Type::Material, 3, 2, 10200, "Icon_Material_2_0"));
  screen->AddOpenItem(reward(Type::Material, 3, 2, 10200, "Icon_Material_2_0"));
  ASSERT_EQ(screen->openItemList.size(), 1u);
  EXPECT_EQ(screen->openItemList[0].count, 6);

  // Mixed types and grades: jewels, coins, spinners, auras, parts 1 to 3, materials; high grade first.
  screen->AddOpenItem(reward(Type::Parts_2, 1, 4, 540000));
  screen->AddOpenItem(reward(Type::Spinner, 1, 2, 82000));
  screen->AddOpenItem(reward(Type::Material, 1, 5, 10500));
  screen->AddOpenItem(reward(Type::Gold, 2.6, 0, 0, ""));
  screen->AddOpenItem(reward(Type::Parts_1, 1, 2, 420000));
  screen->AddOpenItem(reward(Type::AuraParts, 1, 4, 50001));
  screen->AddOpenItem(reward(Type::Parts_1, 1, 5, 450000));
  screen->AddOpenItem(reward(Type::Cash, 4, 0, 0, ""));
  screen->AddOpenItem(reward(Type::Parts_3, 1, 2, 620000));
  screen->AddOpenItem(reward(Type::Spinner, 1, 4, 82001));
  std::vector<std::pair<int, int>> order;
  for (const auto& e : screen->openItemList) order.push_back({e.cType, e.grade});
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                       {0, 0}, {1, 0}, {6, 4}, {6, 2}, {5, 4}, {9, 5}, {9, 2}, {10, 4}, {11, 2}, {3, 5}, {3, 2}}));
  screen->AddOpenItem(reward(Type::Material, 1, 0, 10000));
  screen->AddOpenItem(reward(Type::Material, 1, 1, 10100));
  ASSERT_EQ(screen->openItemList.size(), 13u);
  EXPECT_EQ(screen->scrollItemList.size(), 3u);  // rows of 6, 6 and 1

  // The list's rows: "Cell n", 100 high, six slots from index x 6; jewels and coins without grade.
  Frames(2);
  eng::ScrollList* list = screen->ScrollView.get();
  ASSERT_EQ(list->numberOfCells(), 3);
  auto* row0 = dynamic_cast<Item_Result_Chest*>(list->cellAt(0));
  ASSERT_NE(row0, nullptr);
  EXPECT_EQ(row0->gameObject()->name(), "Cell 0");
  EXPECT_EQ(row0->ItemCounts[1]->text(), "3");  // 2.6 coins
  EXPECT_FALSE(row0->GradeTexts[1]->gameObject()->activeSelf());
  EXPECT_FALSE(row0->StarImages[1]->activeSelf());
  EXPECT_EQ(row0->Icons[1]->sprite().name, "ResourcesImage/Gold_101");
  EXPECT_EQ(row0->Icons[2]->sprite().name, "SpinnerImage/img");
  EXPECT_EQ(row0->GradeTexts[2]->text(), "5");
  if (auto* row2 = dynamic_cast<Item_Result_Chest*>(list->cellAt(2))) {
    EXPECT_TRUE(row2->Items[0]->activeSelf());
    EXPECT_EQ(row2->GradeTexts[0]->text(), "1");  // a grade-0 material shows 1 on plate 4
    EXPECT_EQ(row2->Grade_Back_Images[0]->sprite().name, "ChestBox/Grade_Back_4");
    EXPECT_FALSE(row2->Items[1]->activeSelf());
  }
}

TEST_F(ChestScreen, ChestCellsShowTheirBoxAndCueByChestIdAndAnEmptyChestOpensOnNothing) {
  auto* screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({}));
  ASSERT_NE(screen, nullptr);
  const struct {
    int id;
    const char* box;
    const char* cue;
  } cases[] = {{1104, "ChestBox/Chest_6", "Fx_Chest_2"},
               {1001, "ChestBox/Chest_1", "Fx_Chest_0-1"},
               {1101, "ChestBox/Chest_1", "Fx_Chest_0-1"},
               {1010, "ChestBox/Chest_3", "Fx_Chest_2"},
               {1009, "ChestBox/Chest_X", "Fx_Chest_2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    eng::GameObject* obj =
        eng::Resources::Instantiate(Item_Chest_X::kTemplate, screen->ChestPoints->children()[0].get());
    auto* cell = obj->GetComponent<Item_Chest_X>();
    cell->screen = screen;
    cell->SetBoxImage(c.id);
    EXPECT_EQ(cell->ChestClose->sprite().name, c.box);
    EXPECT_EQ(cell->ChestOpen->sprite().name, std::string(c.box) + "-1");
    ChestBox_ReturnItemData coins;
    coins.cType = int(Type::Gold);
    coins.count = 2.6;
    cell->rData = coins;
    Tap(obj);
    EXPECT_EQ(cell->playedCue, c.cue);
    EXPECT_EQ(cell->ItemCount->text(), "3");
    const bool big = std::string(c.cue) == "Fx_Chest_2";
    EXPECT_EQ(cell->fx_Open_A_AAA_B->isPlaying(), big);
    EXPECT_EQ(cell->fx_Open_D_B->isPlaying(), !big);
    EXPECT_EQ(cell->anim->currentState(), "Open");
  }
  const size_t listed = screen->openItemList.size();
  const int counter = store->GetResultChestBoxCount();
  eng::GameObject* obj = eng::Resources::Instantiate(Item_Chest_X::kTemplate, screen->ChestPoints->children()[1].get());
  auto* empty = obj->GetComponent<Item_Chest_X>();
  empty->screen = screen;
  empty->SetBoxImage(1000);
  Tap(obj);
  Tap(obj);
  EXPECT_TRUE(empty->isOpen);
  EXPECT_EQ(empty->ItemCount->text(), "");
  EXPECT_EQ(screen->openItemList.size(), listed);
  EXPECT_EQ(store->GetResultChestBoxCount(), counter);
}

TEST_F(ChestScreen, ThePresentBoxCountsDrawsFromItsBagsAndStopsWhileSlotsAreFullOrARegistrationWaits) {
  std::vector<std::string> registered;
  Seam<ChestLinks>().registerSlotItem = [&](const std::string& id) { registered.push_back(id); };
  Balance("GameBoxOpenCount", "10");
  store->SetResultChestBoxCount(8);
  auto* screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->BoxHoneyCount->text(), "8");
  EXPECT_FLOAT_EQ(screen->BoxProgressBar->value(), 0.8f);
  // Three rewards from 8: the second draws, the counter ends at 1. The first draw ever fills the
  // bags from the balance values.
  for (int i = 0; i < 3; ++i) screen->AddPresentBoxCount();
  EXPECT_EQ(registered.size(), 1u);
  EXPECT_EQ(store->GetResultChestBoxCount(), 1);
  EXPECT_EQ(screen->Icon_Box_Animator->currentState(), "Play");
  EXPECT_EQ(Local("MaxCount_GameBox_Great_Max"), 29);

  // The great bag: one id of count 1 over a cycle of 10 draws comes exactly once.
  Balance("GameBox_Great_Max", "10");
  Balance("GameBox_Great_ID", R"(["Chest_1006"])");
  Balance("GameBox_Great_Cou", R"(["1"])");
  Balance("GameBox_Normal_Max", "4");
  Balance("GameBox_Normal_ID", R"(["Chest_1007","Chest_1008"])");
  Balance("GameBox_Normal_Cou", R"(["3","1"])");
  store->SetData("MaxCount_GameBox_Great_Max", "0");
  store->SetData("MaxCount_GameBox_Normal_Max", "0");
  std::map<std::string, int> drawn;
  for (int i = 0; i < 10; ++i) {
    auto id = screen->GetPresentBox();
    ASSERT_TRUE(id);
    ++drawn[*id];
  }
  EXPECT_EQ(drawn["Chest_1006"], 1);
  // The nine normal draws: two whole cycles of four (3 and 1) and one of the third.
  EXPECT_EQ(drawn["Chest_1007"] + drawn["Chest_1008"], 9);
  EXPECT_GE(drawn["Chest_1008"], 2);
  EXPECT_LE(drawn["Chest_1008"], 3);

  // Normal bag alone: counts 3 and 1 over 4 draws give 3 and 1; the fifth starts a new cycle.
  Balance("GameBox_Great_Cou", R"(["0"])");
  store->SetData("MaxCount_GameBox_Normal_Max", "0");
  for (int cycle = 0; cycle < 2; ++cycle) {
    std::map<std::string, int> normal;
    for (int i = 0; i < 4; ++i) ++normal[screen->GetPresentBox().value_or("none")];
    EXPECT_EQ(normal["Chest_1007"], 3);
    EXPECT_EQ(normal["Chest_1008"], 1);
    EXPECT_EQ(Local("MaxCount_GameBox_Normal_Max"), 0);
  }
  // A bag whose counts add up to less than its draws finds nothing: nothing is registered.
  Balance("GameBox_Normal_Cou", R"(["1","0"])");
  store->SetData("MaxCount_GameBox_Normal_Max", "0");
  const size_t before = registered.size();
  EXPECT_TRUE(screen->GetPresentBox());
  EXPECT_FALSE(screen->GetPresentBox());
  EXPECT_EQ(registered.size(), before + 1);

  // A registration waiting: the counter holds at the threshold, the bags stay; the next reward
  // after the reply draws.
  Balance("GameBox_Normal_Cou", R"(["3","1"])");
  bool waiting = true;
  Seam<ChestLinks>().registrationWaiting = [&] { return waiting; };
  store->SetResultChestBoxCount(9);
  store->SetData("MaxCount_GameBox_Normal_Max", "0");
  const int left = Local("MaxCount_GameBox_Normal_Max");
  screen->AddPresentBoxCount();
  screen->AddPresentBoxCount();
  EXPECT_EQ(store->GetResultChestBoxCount(), 10);
  EXPECT_EQ(Local("MaxCount_GameBox_Normal_Max"), left);
  EXPECT_EQ(registered.size(), before + 1);
  waiting = false;
  screen->AddPresentBoxCount();
  EXPECT_EQ(store->GetResultChestBoxCount(), 0);
  EXPECT_EQ(registered.size(), before + 2);

  // Five stored slots: the next showing stores 0, hides the counter and shows the notice; opened
  // rewards then change nothing.
  std::string slots = R"({"ItemList":[)";
  for (int i = 0; i < 5; ++i)
    slots += std::string(i ? "," : "") + R"({"Idx":)" + std::to_string(i) + R"(,"ID":"Chest_1007","State":1})";
  store->SetUserDatas(REQ_UserDatas_DataType::MainMenuSlot, slots + "]}");
  store->SetResultChestBoxCount(6);
  screen = dynamic_cast<Result_Chest*>(Seam<ChestLinks>().OpenShopChests({}));
  EXPECT_EQ(store->GetResultChestBoxCount(), 0);
  EXPECT_FALSE(screen->BoxHoneyCount->gameObject()->activeSelf());
  EXPECT_TRUE(screen->Result_ChestSlotOver->activeSelf());
  EXPECT_FLOAT_EQ(screen->BoxProgressBar->value(), 0.0f);
  screen->AddPresentBoxCount();
  EXPECT_EQ(store->GetResultChestBoxCount(), 0);
  EXPECT_EQ(registered.size(), before + 2);
}

}  // namespace
