/*
 * Reduces the pause, focus and quit callbacks to one leaving step and one returning step, and pays
 * gold for the time between. CurrentState filters repeated callbacks. A claim has two halves:
 * GetGold remembers the stored leaving time and sends the capped minutes, and the reply handler
 * compares that time with the store before resetting it, then credits and shows the gold. If the
 * component is gone when a successful reply comes, PayReply still credits it.
 */
#include "game/menu/rewards/GameOutManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/GameBalanceData.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalNotificationManager.h"
#include "game/backend/GiftManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/menu/Main.h"
#include "game/menu/rewards/IdleGold.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"

// Only a true value acts; the way back is taken from the focus callback alone, just as a lost
// focus does nothing there.
void GameOutManager::OnApplicationPause(bool paused) {
  if (paused) OnPause();
}

void GameOutManager::OnApplicationFocus(bool focused) {
  if (focused) OnFocus();
}

void GameOutManager::OnApplicationQuit() {
  // After a pause this returns early on the repeated state, so quitting from the background does
  // not store a later leaving time.
  OnPause();
  Seam<RewardLinks>().DisconnectChat();
}

void GameOutManager::OnPause() {
  if (CurrentState == State::OnPause) return;
  CurrentState = State::OnPause;
  eng::LogInfo("rewards", "OnPause()");
  Main* main = Main::Instance();
  // Idle gold not yet committed exists only in memory and would be lost if the process ended in
  // the background.
  if (main && main->idleGameManager) main->idleGameManager->SaveLocalCoin();
  if (LocalDataManager* store = rewards::Store()) store->SetLogOutGameTime();
  GameStart* root = GameStart::Instance();
  if (root && root->localNotificationManager) root->localNotificationManager->OnPause();
}

void GameOutManager::OnFocus() {
  if (CurrentState == State::OnFocus) return;
  CurrentState = State::OnFocus;
  eng::LogInfo("rewards", "OnFocus()");
  GameStart* root = GameStart::Instance();
  if (root && root->localNotificationManager) root->localNotificationManager->OnFocus();
  GetGold();
  Seam<RewardLinks>().CheckChatConnect();
  if (root && !root->CheckAvailableSpace() && root->checkDiskSpace) root->checkDiskSpace->SetActive(true);
}

bool GameOutManager::GetGold() {
  if (!isGetPossible) return false;
  LocalDataManager* store = rewards::Store();
  if (!store) return false;
  int m = store->GetLogOutGameTime_PerMin();
  eng::LogInfo("rewards", std::string("GetGold() isGetPossible = / ") + (isGetPossible ? "True" : "False") + " / " +
                              std::to_string(m));
  if (m <= 0) return false;
  // One claim at a time: the waiting claim's reply resets the time it was made from.
  if (claimFrom_) return false;
  // Reached only when a gold claim is about to be sent, so a focus without a claim asks for no
  // ticket jewels.
  CheckPeriodJewel();
  // Kept as the raw stored text, with the same fallback for an absent entry as in the reply
  // handler, so the two can be compared directly.
  claimFrom_ = store->GetData("LogOutGameTime").value_or("");
  GameStart* root = GameStart::Instance();
  const int cap = root && root->gameBalanceManager ? root->gameBalanceManager->OfflineGoldTimeMinut : 480;
  // With a cap of 480, an absence of 600 minutes is claimed as 480.
  m = std::min(m, cap);
  eng::Ref<GameOutManager> self(this);
  Protocol_GetOutGameReward::Request(
      [self](DefineType::ResponseCode code, const std::string& text) {
        if (self) self->Protocol_GetOutGameReward_Complete(code, text);
        else if (code == DefineType::ResponseCode::Success) PayReply(text);
      },
      m);
  return true;
}

void GameOutManager::CheckPeriodJewel() {
  LocalDataManager* store = rewards::Store();
  if (!store) return;
  // Either item is enough, and holding both still sends one request.
  if (!store->CheckUsePeriodItem("period_item_004") && !store->CheckUsePeriodItem("period_item_005")) return;
  // The ticket's jewels are credited by the request's grant handler; the mail button is only
  // refreshed.
  Protocol_PeriodInApp_GetJewel::Request([](DefineType::ResponseCode code, const std::string&) {
    if (code != DefineType::ResponseCode::Success) return;
    if (GameStart* root = GameStart::Instance(); root && root->giftManager) root->giftManager->CheckGiftButton();
  });
}

// For example, BaseStatus 10, LvUpStatus 2 and level 3 give 14 a minute, so 60 minutes pay 840. At
// level 1 the upgrade adds nothing.
double GameOutManager::OfflineGold(int minutes) {
  const GameBalanceData_Status row = rewards::UpgradeRow(4);
  const int level = rewards::UpgradeLevel(4);
  return static_cast<double>(minutes) *
         (static_cast<double>(row.BaseStatus) + (level - 1) * static_cast<double>(row.LvUpStatus));
}

double GameOutManager::PayReply(const std::string& rDataStr) {
  RES_GetOutGameReward res;
  try {
    res = eng::json::read<RES_GetOutGameReward>(rDataStr);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("an offline gold reply that does not read: ") + e.what());
    return 0;
  }
  // The minutes paid are those the backend returned, which need not be the minutes asked for.
  const double gold = OfflineGold(res.rewardTime);
  if (LocalDataManager* store = rewards::Store()) store->SetCoin(store->GetCoin() + gold);
  return gold;
}

void GameOutManager::Protocol_GetOutGameReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  const std::optional<std::string> from = std::move(claimFrom_);
  // Moving from an optional leaves it engaged, so without this reset ClaimWaiting would stay true
  // and GetGold would send nothing more. It comes before the result check so that a failed reply
  // also frees the next claim.
  claimFrom_.reset();
  if (rCode != DefineType::ResponseCode::Success) return;
  LocalDataManager* store = rewards::Store();
  // A leaving stored while the claim waited stays for the next claim.
  if (store && from && store->GetData("LogOutGameTime").value_or("") == *from) store->ResetLogOutGameTime();
  const double gold = PayReply(rDataStr);
  Main* main = Main::Instance();
  if (main) main->ForceOnEnable();
  if (main && main->main_RewardGold_OffLine)
    main->main_RewardGold_OffLine->Show(Main_RewardGold::GetType::Offline, gold);
}
