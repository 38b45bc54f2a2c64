#pragma once
// What the social screens read from the roots: the stores, the nickname, the internet check, the
// texts of the current language, the click sound, the popups and the chat client.
#include <string>

#include "game/menu/UIPopUpManager.h"

class LocalDataManager;
class Zarq_ChatManager;
class UIPopUp;

namespace social {
LocalDataManager* Local();
std::string NickName();
// `ReachabilityManager.IsConnected`; without the manager, reachable unless forced offline.
bool Reachable();
// The text of a key in the current language (the key itself when there is none).
std::string Text(const std::string& key);
void PlayClick();
UIPopUp* ShowPopup(UIPopUpManager::PopUpType type);
Zarq_ChatManager* Chat();
int FriendMaxUser();
}  // namespace social
