/*
 * Switches the upgrade page's tabs and keeps its goods texts current. Show and the tab buttons all
 * go through Click, which shows one tab and hides the rest, and CurrentTabType carries the choice
 * from one opening to the next.
 */
#include "game/equipment/upgrade/Main_UpGrade_Panel.h"

#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/equipment/upgrade/Main_UpGrade_UserInfo.h"
#include "game/equipment/upgrade/Main_Upgrade_Status.h"
#include "game/equipment/upgrade/UpgradeAccess.h"
#include "game/equipment/upgrade/UpgradeTabs.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"

namespace ua = upgrade_access;

Main_UpGrade_Panel* UpGradePage() {
  Main* main = Main::Instance();
  if (!main || !main->main_Bottom_Panel || !main->main_Bottom_Panel->main_UpGrade_Panel) return nullptr;
  // Null too when the bottom bar holds a page of another type, so callers need just one check.
  return dynamic_cast<Main_UpGrade_Panel*>(main->main_Bottom_Panel->main_UpGrade_Panel.get());
}

UpgradeTab* Main_UpGrade_Panel::Tab(TabType tab) const {
  switch (tab) {
    case TabType::Status: return main_Upgrade_Status.get();
    case TabType::Rock: return main_Upgrade_Rock.get();
    case TabType::Parts_A: return main_Upgrade_Parts_A.get();
    case TabType::Parts_B: return main_Upgrade_Parts_B.get();
    case TabType::Parts_C: return main_Upgrade_Parts_C.get();
    case TabType::Material: return main_Upgrade_Material.get();
  }
  // Reached only by a value outside the enum.
  return nullptr;
}

void Main_UpGrade_Panel::Show() {
  gameObject()->SetActive(true);
  if (!created_) {
    // The creation step: every tab hidden once, each with its commit.
    created_ = true;
    for (int i = 0; i < kTabCount; ++i)
      if (UpgradeTab* t = Tab(static_cast<TabType>(i))) t->Hide();
  }
  // Must follow the creation step, which would otherwise hide the tab just shown.
  Click(CurrentTabType);
  if (Select) Select->SetActive(true);
  if (NoneSelect) NoneSelect->SetActive(false);
  if (main_UpGrade_UserInfo) {
    main_UpGrade_UserInfo->SetStats();
    main_UpGrade_UserInfo->SetSpinner3D();
  }
  SetGoods();
}

void Main_UpGrade_Panel::Hide() {
  ua::PlayClick();
  // Click has already hidden the other tabs, so only the current one is left to hide, and that
  // happens while the page is still active.
  if (UpgradeTab* t = Tab(CurrentTabType)) t->Hide();
  if (Select) Select->SetActive(false);
  if (NoneSelect) NoneSelect->SetActive(true);
  gameObject()->SetActive(false);
}

void Main_UpGrade_Panel::Click(TabType tab) {
  ua::PlayClick();
  CurrentTabType = tab;
  // Tabs are handled in enum order: choosing Parts_A (2) hides 0 and 1 before it is shown and 3 to
  // 5 after.
  for (int i = 0; i < kTabCount; ++i) {
    UpgradeTab* t = Tab(static_cast<TabType>(i));
    if (!t) continue;
    if (static_cast<TabType>(i) == tab) t->Show();
    else t->Hide();
  }
}

void Main_UpGrade_Panel::SetGoods() {
  LocalDataManager* local = ua::Local();
  if (!local) return;
  // The cash text shows jewels and the gold text shows coins.
  if (Menu_Text_Cash) Menu_Text_Cash->setText(LocalizationDataManager::NumberToCommaNumber(local->GetJewel()));
  if (Menu_Text_Gold) Menu_Text_Gold->setText(LocalizationDataManager::NumberToCommaNumber(local->GetCoin()));
}
