/*
 * Collects the menu's state as text, one fact per line, from the application root, the menu root,
 * the battle root and the screens' links. Two states end the account early: an active low-disk
 * panel, then a menu root that is absent or has not run its ManagedStart. After these, each part
 * stands behind its own checks, so a manager or label that is not there leaves out its line and
 * the rest still prints.
 */
#include "game/menu/MenuDescription.h"

#include "engine/core/GameObject.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/Main_OutDiskSpace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/backend/LoginManager.h"
#include "game/backend/NetworkManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/match/GameStartManager.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/menu/ChestLinks.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"
#include "game/menu/ShopLinks.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/panels/MenuPanels.h"
#include "game/types/UIPopUp.h"

std::string DescribeMenu() {
  std::string out;
  GameStart* root = GameStart::Instance();
  // Tested before the menu, so that a start-up held at this panel is reported with the panel's
  // message and not just as a menu that is not up.
  if (root && root->checkDiskSpace && root->checkDiskSpace->activeSelf()) {
    auto* panel = root->checkDiskSpace->GetComponent<Main_OutDiskSpace>();
    out += "low-disk panel: " + (panel ? panel->Message : std::string()) + "\n";
    return out;
  }
  Main* main = Main::Instance();
  if (!main || !main->Started()) {
    out += "main menu: not up yet\n";
    return out;
  }
  // From here main is known to be set, but root may still be null, which is why the blocks below
  // test it again.
  out += "main menu:\n";
  if (main->Text_Stage) out += "  Text_Stage: " + main->Text_Stage->text() + "\n";
  if (main->Text_Version) out += "  Text_Version: " + main->Text_Version->text() + "\n";
  if (root && root->localDataManager) {
    LocalDataManager* local = root->localDataManager.get();
    out += "  coins: " + LocalizationDataManager::NumberToCommaNumber(local->GetCoin()) + "\n";
    out += "  jewels: " + LocalizationDataManager::NumberToCommaNumber(local->GetJewel()) + "\n";
    LocalData_SelectdSpinner equipped = local->GetSelectdSpinner();
    out += "  equipped spinner: " + equipped.ID + " (grade " + std::to_string(equipped.grade) + ")\n";
  }
  // What the start controls would start.
  if (GamePlay* battle = GamePlay::Instance(); battle && battle->zarq_NetworkManager && battle->gameStartManager) {
    // The map type goes out as its enum number and the room type by its name.
    const bool online = battle->gameStartManager->CurrentGameStartType == GameStartManager::GameStartType::Online;
    out += std::string("  next match: ") +
           Zarq_NetworkManager::RoomTypeName(battle->zarq_NetworkManager->JoinRoomType) + " map " +
           std::to_string(static_cast<int>(battle->zarq_NetworkManager->CurrentMapType)) +
           (online ? ", online" : ", offline") + "\n";
  }
  if (root && root->txSceneManager)
    out += std::string("  busy overlay: ") + (root->txSceneManager->LoadingViewShown() ? "shown" : "hidden") + "\n";
  if (root && root->txSceneManager && root->txSceneManager->LongLoadingTextShown())
    out += "  long-loading text: shown\n";
  if (root && root->loginManager) {
    // The logged-in line needs both a login count above zero and the object that supplies the user
    // id.
    if (root->loginManager->LoginCount() > 0 && root->instantDeviceID)
      out += "  account: logged in, user " + std::to_string(root->instantDeviceID->GetUniqueID()) + "\n";
    else out += "  account: not logged in\n";
  }
  if (root && root->networkManager && root->networkManager->NetworkLost &&
      root->networkManager->NetworkLost->activeSelf())
    out += "  network-error panel: shown\n";
  // Pointers to the references are listed, so no reference is copied; the order is the one in
  // which the tab bar switches its pages.
  if (Main_Bottom_Panel* bar = main->main_Bottom_Panel.get())
    for (const eng::Ref<MenuPage>* page :
         {&bar->main_Shop_Panel, &bar->main_UpGrade_Panel, &bar->main_Settings_Out_Panel, &bar->main_Social})
      if (*page && (*page)->IsOpen()) out += "  page open: " + (*page)->gameObject()->name() + "\n";
  if (auto& slots = Seam<ChestLinks>().describeSlots) out += slots();
  if (std::string tab = Seam<ShopLinks>().OpenTab(); !tab.empty()) out += "  shop tab: " + tab + "\n";
  out += DescribeMenuPanels(*main);
  // The last open popup is remembered by address, so neighbouring types served by one object give
  // one line, under the first type's name. If types 3 and 4 share an open popup, type 3 prints and
  // type 4 is skipped.
  if (main->uiPopUpManager) {
    const UIPopUp* last = nullptr;  // types that share one object name it once
    for (int t = 0; t < UIPopUpManager::kTypeCount; ++t) {
      const UIPopUpManager::TypeInfo* info = UIPopUpManager::Info(t);
      UIPopUp* p = info ? main->uiPopUpManager->Cached(info->type) : nullptr;
      if (!p || p == last || !p->IsOpen()) continue;
      last = p;
      out += std::string("  popup open: ") + info->name + "\n";
    }
  }
  return out;
}
