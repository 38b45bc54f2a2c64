// The rank-up popup in the running game against the local backend: opened from the spinner
// information popup, its candidates one update after the first opening, a draw that succeeds and
// one that fails, the menu effect, and the confirms that must change nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "game/app/BalanceDataManager.h"
#include "game/equipment/EquipmentGame.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/rankup/MainMenuEffectManager.h"
#include "game/equipment/rankup/RankUpPopups.h"
#include "game/menu/UIPopUpManager.h"

namespace {

using equiptest::Backend;
using equiptest::EquipmentGame;
using P = UIPopUpManager::PopUpType;

ItemRecord Spinner(const std::string& n, const std::string& grade, const std::string& level) {
  return ItemRecord{{"Spinner_" + n, grade, "1", level, "Skin_" + n, "Icon_Skin_" + n}};
}

// Seeds the shared generator so that its next draw from 0 to 99 is `draw`.
void NextDrawIs(int draw) {
  for (std::uint64_t seed = 1;; ++seed) {
    eng::Rng probe(seed);
    if (probe.Range(0, 100) == draw) {
      eng::Random::Seed(seed);
      return;
    }
  }
}

class RankUpPopupTest : public EquipmentGame {
 protected:
  void SetUp() override {
    EquipmentGame::SetUp();
    Start(backend);
    BalanceDataManager& b = *GameStart::Instance()->balanceDataManager;
    b.SetData("SpinnerRankUpGold", R"(["1000","2000"])");
    std::string chances = "[";
    for (int i = 0; i < 20; ++i) chances += std::string(i ? "," : "") + "\"37\"";
    b.SetData("Spinner_D_RankUpPer", chances + "]");
    Local().SetUserDatas(
        "Character_A", WriteList({Spinner("80002", "1", "9"), Spinner("80000", "0", "7"), Spinner("80001", "0", "6")}));
    Local().SetCoin(1500);
  }
  // The spinner information popup for 80000, then its rank-up button, through the input layer.
  RankUpPopup* OpenFromInformation() {
    auto* info =
        dynamic_cast<Main_SpinnerInformation*>(Main::Instance()->uiPopUpManager->Show(P::Main_SpinnerInformation));
    EXPECT_NE(info, nullptr);
    if (!info) return nullptr;
    info->SetDatas(Spinner("80000", "0", "7"));
    Press("Button_RankUp", info->gameObject());
    return dynamic_cast<RankUpPopup*>(Main::Instance()->uiPopUpManager->Cached(P::Main_SpinnerRankUp));
  }
  int Cells(RankUpPopup* p) { return static_cast<int>(p->ScrollView->activeCells().size()); }
  Backend backend;
};

TEST_F(RankUpPopupTest, ASuccessAddsEquipsCommitsAndPlaysTheEffect) {
  RankUpPopup* popup = OpenFromInformation();
  ASSERT_NE(popup, nullptr);
  eng::GameObject* g = popup->gameObject();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(TextOf(g, "rankUpCostText"), "1,000");
  EXPECT_EQ(TextOf(g, "Lv"), "Lv 7");
  ASSERT_EQ(popup->scrollList.size(), 1u);
  Frames(1);
  EXPECT_EQ(Cells(popup), 1) << "the candidates show one update after the first opening";
  EXPECT_EQ(TextOf(g, "Text_Per"), "37%");
  EXPECT_EQ(Field(popup->itemData_Sacrifice, 0), "Spinner_80001");
  ASSERT_TRUE(Settle());
  const size_t before = backend.Updates().size();

  NextDrawIs(36);
  Press("Button_RankUp", g);
  EXPECT_EQ(Local().GetCoin(), 500);
  ItemList stored = ReadList(ItemKind::Spinner);
  std::string order;
  for (const ItemRecord& r : stored) order += Field(r, 0) + "/" + Field(r, 3) + " ";
  EXPECT_EQ(order, "Spinner_80002/9 Spinner_81000/1 Spinner_80001/1 Spinner_80000/1 ");
  EXPECT_EQ(stored[1].Datas,
            (std::vector<std::string>{"Spinner_81000", "1", "1", "1", "Skin_80000", "Icon_Skin_80000"}));
  EXPECT_EQ(*Local().GetData("SelectdSpinner"), R"({"ID":"Spinner_81000","grade":1})");
  auto* info =
      dynamic_cast<ItemInformationPopup*>(Main::Instance()->uiPopUpManager->Cached(P::Main_SpinnerInformation));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Field(info->itemData, 0), "Spinner_81000");
  EXPECT_EQ(popup->RankUpAnim->currentState(), "Main_SpinnerRankUp");

  // The effect: over the canvas, last, scaled, placed.
  eng::Pool& pool = eng::PoolManager::Pools(MainMenuEffectManager::kPool);
  ASSERT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1);
  eng::GameObject* fx = pool.Spawned().back();
  eng::GameObject* canvas = Main::Instance()->uiPopUpManager->Main_UI_Canvas.get();
  EXPECT_EQ(fx->parent(), canvas);
  EXPECT_EQ(fx->transform().GetSiblingIndex(), fx->transform().parent()->childCount() - 1);
  EXPECT_EQ(fx->transform().localScale(), (eng::Vector3{10, 10, 10}));
  EXPECT_EQ(fx->transform().localPosition(), (eng::Vector3{0, -141, -200}));

  // A second confirm before the close does nothing.
  Press("Button_RankUp", g);
  EXPECT_EQ(Local().GetCoin(), 500);
  Frames(10);  // 0.23 s after the confirm
  EXPECT_TRUE(popup->IsOpen());
  Frames(6);  // 0.33 s
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1);
  Frames(96);  // 1.93 s
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1);
  Frames(8);  // 2.07 s
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 0);

  ASSERT_TRUE(Settle());
  auto updates = backend.Updates();
  ASSERT_EQ(updates.size(), before + 1) << "one request";
  auto cats = equiptest::Categories(updates.back());
  for (const char* c : {"Character_A", "Goods", "UserSelected"})
    EXPECT_NE(std::find(cats.begin(), cats.end(), c), cats.end()) << c;
}

TEST_F(RankUpPopupTest, AFailureResetsBothAndShowsTheNotice) {
  RankUpPopup* popup = OpenFromInformation();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  NextDrawIs(37);
  Press("Button_RankUp", popup->gameObject());
  EXPECT_EQ(Local().GetCoin(), 500) << "paid once";
  ItemList stored = ReadList(ItemKind::Spinner);
  ASSERT_EQ(stored.size(), 3u) << "no new entry";
  for (const ItemRecord& r : stored)
    if (Field(r, 1) == "0") {
      EXPECT_EQ(Field(r, 3), "1") << Field(r, 0);
    }
  auto* info =
      dynamic_cast<ItemInformationPopup*>(Main::Instance()->uiPopUpManager->Cached(P::Main_SpinnerInformation));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(TextOf(info->gameObject(), "Lv"), "Lv 1");
  EXPECT_FALSE(info->RankUpFail->activeSelf());
  Frames(20);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(info->RankUpFail->activeSelf());
  EXPECT_EQ(eng::PoolManager::Pools(MainMenuEffectManager::kPool).SpawnedCount(MainMenuEffectManager::kEffect), 0);
}

TEST_F(RankUpPopupTest, ConfirmsThatChangeNothing) {
  RankUpPopup* popup = OpenFromInformation();
  ASSERT_NE(popup, nullptr);
  Frames(1);
  // The picked sacrifice is gone from the store meanwhile (another partner came): nothing is paid
  // and the candidates are rebuilt.
  Local().SetUserDatas("Character_A",
                       WriteList({Spinner("80002", "1", "9"), Spinner("80000", "0", "7"), Spinner("80004", "0", "8")}));
  Press("Button_RankUp", popup->gameObject());
  EXPECT_EQ(Local().GetCoin(), 1500);
  ASSERT_EQ(popup->scrollList.size(), 1u);
  EXPECT_EQ(Field(popup->scrollList[0].userDatas_CharacterA, 0), "Spinner_80004");
  EXPECT_TRUE(popup->IsOpen());
  // No partner left: no rows, and the confirm does nothing.
  Local().SetUserDatas("Character_A", WriteList({Spinner("80002", "1", "9"), Spinner("80000", "0", "7")}));
  popup->SetDatas(Spinner("80000", "0", "7"));
  Frames(1);
  EXPECT_EQ(Cells(popup), 0);
  Press("Button_RankUp", popup->gameObject());
  EXPECT_EQ(Local().GetCoin(), 1500) << "no candidate: the gate is below 3";
  // The back key closes the spinner rank-up popup (after what comes first in the back key's
  // order: the information popup, and whatever the menu's start opened).
  for (int i = 0; i < 6 && popup->IsOpen(); ++i) {
    eng::Input::Scripted().PressBack();
    Frames(3);
  }
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(RankUpPopupTest, TwoEffectsASecondApartOverlapForASecond) {
  MainMenuEffectManager* fx = Main::Instance()->mainMenuEffectManager.get();
  ASSERT_NE(fx, nullptr);
  eng::Pool& pool = eng::PoolManager::Pools(MainMenuEffectManager::kPool);
  fx->ShowRankUpEffect();
  Frames(60);
  fx->ShowRankUpEffect();
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 2);
  Frames(62);
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 1) << "the first back 2 s after its call";
  Frames(60);
  EXPECT_EQ(pool.SpawnedCount(MainMenuEffectManager::kEffect), 0);
}

}  // namespace
