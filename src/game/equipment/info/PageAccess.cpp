/*
 * Picks the upgrade tab that shows the given kind and has it redraw itself; an absent page, an
 * unset tab or a kind without a case ends the call quietly.
 */
#include "game/equipment/info/PageAccess.h"

#include "game/equipment/upgrade/Main_UpGrade_Panel.h"
#include "game/equipment/upgrade/UpgradeTabs.h"

void RefreshKindTab(ItemKind kind) {
  Main_UpGrade_Panel* page = UpGradePage();
  if (!page) return;
  InventoryTab* tab = nullptr;
  switch (kind) {
    case ItemKind::Spinner: tab = page->main_Upgrade_Rock.get(); break;
    case ItemKind::Aura:
    case ItemKind::Parts1: tab = page->main_Upgrade_Parts_A.get(); break;
    case ItemKind::Parts2: tab = page->main_Upgrade_Parts_B.get(); break;
    case ItemKind::Parts3: tab = page->main_Upgrade_Parts_C.get(); break;
  }
  if (tab) tab->SetDatas();
}
