/*
 * Registers the templates that the equipment popups and cells are made from, then creates the
 * rank-up effect manager under the menu root.
 */
#include "game/compose/EquipmentSetup.h"

#include "engine/core/GameObject.h"
#include "game/equipment/info/InformationPopups.h"
#include "game/equipment/info/InventoryCells.h"
#include "game/equipment/rankup/MainMenuEffectManager.h"
#include "game/equipment/rankup/RankUpPopups.h"
#include "game/equipment/upgrade/SalePopups.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

void BuildEquipmentScreens(Main& main) {
  RegisterInformationPopupTemplates();
  RegisterInventoryCellTemplates();
  RegisterRankUpTemplates();
  RegisterSalePopupTemplates();
  // The menu's rank-up effect, over the menu canvas.
  auto* effects =
      eng::GameObject::Create("MainMenuEffectManager", main.gameObject())->AddComponent<MainMenuEffectManager>();
  // The canvas is copied once, so the menu's popup manager must exist and have its canvas by now;
  // otherwise the effect's field stays unset.
  if (main.uiPopUpManager) effects->Main_UI_Canvas = main.uiPopUpManager->Main_UI_Canvas;
  main.mainMenuEffectManager = effects;
}
