/*
 * Builds the stat list, tests the badge and carries out purchases from the rows. A tap and each
 * tick of a held press both go through TryBuy, which checks cap and price and then changes coins
 * and level together. After a purchase AfterPurchase redraws the tab, the menu and the page's
 * summary from the stored values, so the rows keep no copy of price or level. The held press lives
 * in LongClickTimer, which ends on release, on disable or on the first purchase that fails.
 */
#include "game/equipment/upgrade/Main_Upgrade_Status.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/app/GameBalanceData.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/UserDatasManager.h"
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/UpgradeAccess.h"
#include "game/equipment/upgrade/UpgradeStats.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/ShopLinks.h"
#include "game/menu/UIPopUpManager.h"

namespace ua = upgrade_access;
namespace us = upgrade_stats;

namespace {
// Null while the upgrade page or its stat tab does not exist; AfterPurchase then redraws only its
// own row.
Main_Upgrade_Status* statusTab() {
  Main_UpGrade_Panel* page = UpGradePage();
  return page && page->main_Upgrade_Status ? page->main_Upgrade_Status.get() : nullptr;
}
}  // namespace

// ---- the tab -------------------------------------------------------------------------------

void Main_Upgrade_Status::SetShopItem() {
  // The list is refilled between BeginRows and EndRows, and RowCount reads its size. The header
  // entry goes in first, so the stats follow it in the order of kRowStats.
  BeginRows();
  upgradeList.clear();
  upgradeList.push_back({-1});
  for (int stat : us::kRowStats) upgradeList.push_back({stat});
  EndRows();
}

void Main_Upgrade_Status::Commit() {
  if (UserDatasManager* u = ua::UserDatas()) u->Update_UserUpgrade();
}

// Stops at the first stat that is below its cap and affordable. Without balance data the loop does
// not run and the badge goes dark.
void Main_Upgrade_Status::CheckBuyPossible() {
  const double coins = ua::Coins();
  bool lit = false;
  GameBalanceManager* balance = ua::Balance();
  for (int i = 0; balance && i < us::kStatCount && !lit; ++i) {
    const GameBalanceData_Status* row = ua::StatusRow(i);
    if (!row) continue;
    const int level = ua::Level(i);
    const int cost = eng::text::TruncToInt32(us::Cost(*row, level));
    if (static_cast<double>(cost) <= coins && level < us::MaxLevel(*row)) lit = true;
  }
  if (Accent) Accent->SetActive(lit);
}

// ---- a row ---------------------------------------------------------------------------------

void UpGradeItem::SetItem() {
  // A negative index marks the header row: it swaps the buy row for Item_Top and needs no balance
  // data. Both branches set both objects, so a cell can change from one kind to the other.
  if (upgradeIndex < 0) {
    if (Button_1) Button_1->SetActive(false);
    if (Item_Top) Item_Top->SetActive(true);
    return;
  }
  if (Button_1) Button_1->SetActive(true);
  if (Item_Top) Item_Top->SetActive(false);
  const int i = upgradeIndex;
  // A trail of the steps reached. It is sent with the error log, so its last entry tells which
  // part of the row failed.
  std::vector<std::string> hints{"1"};
  try {
    const GameBalanceData_Status* row = ua::StatusRow(i);
    if (!row) throw std::runtime_error("no balance row Status_" + std::to_string(i));
    const int level = ua::Level(i);
    const double coins = ua::Coins();
    const float cost = us::Cost(*row, level);
    hints.push_back("2");
    if (Icon) Icon->setSprite(eng::Resources::LoadSprite("Upgrade/Status_" + std::to_string(i)));
    ua::SetText(Text_Level.get(), "Bottom_Panel_UpGrade_Item_Text_Level", std::to_string(level));
    ua::SetText(Text_Name.get(), "Status_" + std::to_string(i) + "_Text_Name");
    hints.push_back("3");
    ua::SetText(Text_Normal.get(), "Status_" + std::to_string(i) + "_Text_Normal",
                us::RowValueText(i, us::Value(*row, level)));
    const std::string costText = LocalizationDataManager::NumberToCommaNumber(static_cast<double>(cost));
    if (Text_Gold_Enable) Text_Gold_Enable->setText(costText);
    hints.push_back("4");
    const std::string gainKey = "Bottom_Panel_UpGrade_Item_Text_LevelUp";
    const std::string gain = us::GainText(i, row->LvUpStatus);
    ua::SetText(Text_LevelUp_Enable.get(), gainKey, gain);
    ua::SetText(Text_LevelUp_Disable.get(), gainKey, gain);
    if (Text_Gold_Disable) {
      Text_Gold_Disable->setText(costText);
      // The greyed price takes the font size of the gain text's localization entry, when there is
      // one.
      if (auto font = ua::Text(gainKey)) Text_Gold_Disable->setFontSize(font->Localization_Size);
    }
    hints.push_back("5");
    // Each button goes straight to its state: switching the held button off and on again would
    // end a press that is being held.
    hints.push_back("6");
    // The cap is tested ahead of the price, so exactly one of the three states is on. At the cap
    // the maximum mark shows even with enough coins; below it, a cost of 120 lights the button at
    // 120 coins and greys it at 119.
    const bool capped = level >= us::MaxLevel(*row);
    const bool affordable = static_cast<double>(cost) <= coins;
    if (Button_Enable) Button_Enable->SetActive(!capped && affordable);
    if (Button_Disabled) Button_Disabled->SetActive(!capped && !affordable);
    if (Button_MaxLv) Button_MaxLv->SetActive(capped);
    hints.push_back("7");
  } catch (const std::exception& e) {
    if (ZarqErrorManager* reporter = ZarqErrorManager::Instance())
      reporter->SendLog(ZarqErrorManager::ErrorTitle::UpGraddeItem, e.what(), hints);
    // A row that could not be filled shows the greyed button instead of the buy button.
    if (Button_Disabled) Button_Disabled->SetActive(true);
    if (Button_Enable) Button_Enable->SetActive(false);
  }
}

// Missing balance or local data is answered like the cap, so the caller does nothing and opens no
// popup. Both checks come before the first write, so a refused purchase leaves coins, level and
// ladder score as they were.
UpGradeItem::Buy UpGradeItem::TryBuy(bool ladderPoint) {
  const GameBalanceData_Status* row = ua::StatusRow(upgradeIndex);
  LocalDataManager* local = ua::Local();
  GameLocalDataManager* game = ua::GameLocal();
  if (!row || !local || !game) return Buy::AtCap;
  const int level = ua::Level(upgradeIndex);
  const double cost = static_cast<double>(us::Cost(*row, level));
  const double coins = local->GetCoin();
  if (level >= us::MaxLevel(*row)) return Buy::AtCap;
  if (!(cost <= coins)) return Buy::TooExpensive;
  // With 500 coins, level 3 and a cost of 120, this leaves 380 coins and level 4.
  local->SetCoin(coins - cost);
  game->SetUpgradeLevel(upgradeIndex, level + 1);
  if (ladderPoint) local->SetLadderScore(local->GetLadderScore() + 1);
  return Buy::Bought;
}

// Runs after the new coins and level are stored, because the displays read them back.
void UpGradeItem::AfterPurchase() {
  if (Main_Upgrade_Status* tab = statusTab()) {
    tab->SetSelectItem();
    tab->DataRefresh();
    tab->SetCoin();
  } else {
    SetItem();
  }
  if (Main* main = Main::Instance()) main->ForceOnEnable();
  if (Main_UpGrade_Panel* page = UpGradePage()) {
    if (page->main_UpGrade_UserInfo) page->main_UpGrade_UserInfo->SetStats();
    page->SetGoods();
  }
}

void UpGradeItem::Click_Item() {
  ua::PlayClick();
  switch (TryBuy(true)) {
    case Buy::AtCap: return;
    case Buy::TooExpensive:
      // Only a tap offers the shop; a held press that runs out of coins just stops.
      if (Main* main = Main::Instance(); main && main->uiPopUpManager)
        main->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_ShopConnect);
      return;
    case Buy::Bought: AfterPurchase(); return;
  }
}

void UpGradeItem::LongClick_Item() {
  // Ends an earlier repeat first, so two timers cannot buy at the same time.
  LongClickTimer.Dispose();
  eng::Ref<UpGradeItem> self(this);
  LongClickTimer = eng::Timer::Interval(
      0.1,
      [self] {
        if (!self) return;
        ua::PlayClick();
        // Repeated purchases give no ladder point. Each tick checks cap and coins anew, and the
        // first refusal ends the repeat.
        if (self->TryBuy(false) == Buy::Bought) {
          self->AfterPurchase();
          return;
        }
        self->LongClickTimer.Dispose();
      },
      eng::TimeKind::Scaled, this);
}

void UpGradeItem::LongClick_End() { LongClickTimer.Dispose(); }

void UpGradeItem::Click_FreeGold() {
  Main* main = Main::Instance();
  if (!main || !main->main_Bottom_Panel) return;
  // The bottom menu is switched first, then the shop opens its tab.
  main->main_Bottom_Panel->Click_BottomButton_1();
  Seam<ShopLinks>().ClickShopNormal();
}

// A row that is hidden during a press gets no further ticks, so buying does not go on unseen.
void UpGradeItem::OnDisable() { LongClickTimer.Dispose(); }
