/*
 * Gives the social screens guarded access to the two roots, GameStart and Main. Each call looks
 * its root up anew and checks the manager it needs, so these helpers can be called before the
 * roots are built. Where something is absent, value calls return a default and pointer calls
 * return null, which the caller has to test.
 */
#include "game/social/SocialCommon.h"

#include "engine/core/Settings.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ReachabilityManager.h"
#include "game/menu/Main.h"
#include "game/social/Zarq_ChatManager.h"

namespace social {

LocalDataManager* Local() {
  GameStart* a = GameStart::Instance();
  return a ? a->localDataManager.get() : nullptr;
}

// The fallback matters beyond display: Zarq_ChatManager::Connect opens no connection under the
// name Guest.
std::string NickName() {
  GameStart* a = GameStart::Instance();
  return a && a->instantDeviceID ? a->instantDeviceID->GetNickName() : std::string("Guest");
}

bool Reachable() {
  GameStart* a = GameStart::Instance();
  if (a && a->reachabilityManager) return a->reachabilityManager->IsConnected();
  return eng::Settings::instance().get("reachability.force") != "offline";
}

std::string Text(const std::string& key) {
  GameStart* a = GameStart::Instance();
  if (!a || !a->localizationDataManager) return key;
  LocalizationDataManager& l = *a->localizationDataManager;
  auto item = l.GetData(LocalizationDataManager::LanguageName(l.language), key);
  return item ? item->Localization_Data : key;
}

void PlayClick() {
  GameStart* a = GameStart::Instance();
  if (a && a->gameSoundManager) a->gameSoundManager->PlayClick();
}

UIPopUp* ShowPopup(UIPopUpManager::PopUpType type) {
  Main* m = Main::Instance();
  return m && m->uiPopUpManager ? m->uiPopUpManager->Show(type) : nullptr;
}

Zarq_ChatManager* Chat() {
  Main* m = Main::Instance();
  return m ? m->zarq_ChatManager.get() : nullptr;
}

// Without the balance manager the limit is 50.
int FriendMaxUser() {
  GameStart* a = GameStart::Instance();
  return a && a->gameBalanceManager ? a->gameBalanceManager->FriendMaxUser : 50;
}

}  // namespace social
