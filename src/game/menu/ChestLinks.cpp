/*
 * Each call first tries the function plugged into its slot and otherwise falls back on what the
 * running game offers. The fallbacks look up the menu, battle and application roots at the time of
 * the call, so they give a mild answer (null, false or a log line) while a root is absent.
 */
#include "game/menu/ChestLinks.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

UIPopUp* ChestLinks::OpenShopChests(const std::vector<int>& chestIds) const {
  if (openShopChests) return openShopChests(chestIds);
  Main* menu = Main::Instance();
  GamePlay* battle = GamePlay::Instance();
  if (!menu || !menu->uiPopUpManager || !battle || !battle->gameScoreManager) {
    eng::LogWarning("chests", "the chest screen cannot open: the menu or the battle root is not there");
    return nullptr;
  }
  UIPopUp* screen = menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Result_Chest_Shop);
  if (!screen) return nullptr;
  // The ids go in after the manager has returned the screen and before the screen's own Show,
  // which works from this list. When no screen comes back, the previous list stays untouched.
  battle->gameScoreManager->ChestBoxList = chestIds;
  screen->Show();
  return screen;
}

// Without a plugged-in function the chest is only logged; nothing is stored here.
void ChestLinks::RegisterSlotItem(const std::string& chestId) const {
  if (registerSlotItem) return registerSlotItem(chestId);
  eng::LogNotice("chests", "present box: " + chestId + " drawn; it waits for the main-menu chest slots");
}

// Counts the array's elements without looking into them, so {"ItemList": [{}, {}]} gives 2. A
// parse error is caught and counts as 0.
int ChestLinks::StoredSlotCount(const std::string& json) {
  try {
    eng::json::Json j = eng::json::parse(json);
    if (j.is_object() && j.contains("ItemList") && j["ItemList"].is_array())
      return static_cast<int>(j["ItemList"].size());
  } catch (const std::exception&) {
  }
  return 0;
}

// A missing root, missing data or unreadable text all answer "not full". Four stored slots give
// false, five give true.
bool ChestLinks::IsMaxSlot() const {
  if (isMaxSlot) return isMaxSlot();
  GameStart* root = GameStart::Instance();
  if (!root || !root->localDataManager) return false;
  auto stored = root->localDataManager->GetUserDatas(REQ_UserDatas_DataType::MainMenuSlot);
  return stored && StoredSlotCount(*stored) >= 5;
}

// The slot is tested first because calling an empty std::function throws.
bool ChestLinks::RegistrationWaiting() const { return registrationWaiting && registrationWaiting(); }
