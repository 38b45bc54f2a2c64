/*
 * Claims one gift per click and presents what it held. The reply's amounts are only displayed
 * here, through openMail, after which the remaining gifts are handed to the gift manager and the
 * user data is told of the gift. A failed or unreadable reply ends early and leaves the stored
 * mailbox as it was.
 */
#include "game/menu/rewards/GiftMail.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameStart.h"
#include "game/backend/GiftManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardPopups.h"

namespace {

// Gives null when the menu, its popup manager or a popup of the expected class is absent, so
// callers must test the result before using it.
Main_Mail_RewardGold* openMail(UIPopUpManager::PopUpType type, double amount, const std::string& message) {
  Main* main = Main::Instance();
  if (!main || !main->uiPopUpManager) return nullptr;
  auto* popup = dynamic_cast<Main_Mail_RewardGold*>(main->uiPopUpManager->Show(type));
  if (!popup) return nullptr;
  popup->SetGold(amount);
  if (popup->Text_Normal) popup->Text_Normal->setText(message);
  return popup;
}

}  // namespace

void Button_GiftMail::ButtonClick() {
  eng::Ref<Button_GiftMail> self(this);
  Tovix::Protocol_Gift::Request([self](DefineType::ResponseCode code, const std::string& text) {
    if (self) self->Protocol_Gift_Complete(code, text);
  });
}

void Button_GiftMail::Protocol_Gift_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  Tovix::RES_Gift res;
  try {
    res = eng::json::read<Tovix::RES_Gift>(rDataStr);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("a gift reply that does not read: ") + e.what());
    return;
  }
  // The amounts were credited by the gift grant handler before this call.
  if (res.Coin != 0) {
    Main_Mail_RewardGold* gold = openMail(UIPopUpManager::PopUpType::Main_Mail_RewardGold, res.Coin, res.Message);
    if (res.Jewel != 0) {
      // Copied by value because the callback may run long after the reply object is gone.
      const int jewels = res.Jewel;
      const std::string message = res.Message;
      auto showJewels = [jewels, message] {
        openMail(UIPopUpManager::PopUpType::Main_Mail_RewardJewel, jewels, message);
      };
      // Without a gold popup there is no closing to wait for, so the jewels are shown at once.
      if (gold) gold->afterHide = showJewels;
      else showJewels();
    }
  } else if (res.Jewel != 0) {
    openMail(UIPopUpManager::PopUpType::Main_Mail_RewardJewel, res.Jewel, res.Message);
  }
  GameStart* root = GameStart::Instance();
  if (root && root->giftManager) {
    // An emptied mailbox is passed as no value, not as data with an empty list.
    if (!res.RestGiftData.GiftItems.empty()) root->giftManager->SetGiftData(res.RestGiftData);
    else root->giftManager->SetGiftData(std::nullopt);
  }
  if (root && root->userDatasManager) root->userDatasManager->Update_Gift();
}
