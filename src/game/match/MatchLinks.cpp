/*
 * Gives match code one place to reach the menu, analytics, the backend and the battle's panels. A
 * method first tries its replaceable hook; if that is unset, it either goes through the GameStart,
 * GamePlay or Main instance or uses a neutral result. Missing instances are tolerated, so calls
 * made while a scene is absent are dropped quietly. Result commits are the exception: they are
 * counted in pendingCommits_ and wait until FlushPendingCommits finds the user data manager.
 */
#include "game/match/MatchLinks.h"

#include <cstdio>

#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameStart.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/StaticSet.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/FriendHistoryManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/TeamResults.h"
#include "game/menu/Main.h"
#include "game/menu/ResultPrompts.h"
#include "game/menu/UIPopUpManager.h"
#include "platform/shell/Shell.h"

namespace {
GameStart* app() { return GameStart::Instance(); }

// Invokes a hook only if it is set, since calling an empty std::function throws. Arguments are
// forwarded unchanged.
template <class F, class... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}
}  // namespace

// Without a hook or a reachability manager the answer is false, so callers see an unknown
// connection as offline.
bool MatchLinks::InternetReachable() const {
  if (isInternetReachable) return isInternetReachable();
  GameStart* root = app();
  return root && root->reachabilityManager && root->reachabilityManager->IsConnected();
}

void MatchLinks::LogEvent(const std::string& eventName) const {
  // Returning here makes the hook a full replacement: the analytics manager is not called as well.
  if (logEvent) return logEvent(eventName);
  if (GameStart* root = app(); root && root->analyticsEventsManager) root->analyticsEventsManager->LogEvent(eventName);
}

void MatchLinks::LogScreenEvent(const std::string& category, const std::string& name) const {
  if (logScreenEvent) return logScreenEvent(category, name);
  if (GameStart* root = app(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent_UI(category, name);
}

void MatchLinks::Report(ZarqErrorManager::ErrorTitle title, const std::string& message,
                        const std::vector<std::string>* hints) const {
  if (report) return report(title, message, hints);
  // The fallback is a static call, so errors can be reported even when no app root exists.
  ZarqErrorManager::Report(title, message, hints);
}

void MatchLinks::OpenStorePage() const {
  if (openStorePage) return openStorePage();
  if (GameStart* root = app(); root && root->staticSet) plat::Shell::OpenURL(root->staticSet->OpenURLStore.value());
}

// The one-line forwards from here to StartVideoGold have no fallback: with the hook unset they do
// nothing.
void MatchLinks::SaveIdleCoin() const { call(saveIdleCoin); }
void MatchLinks::SetOfflineGoldPossible(bool possible) const { call(setOfflineGoldPossible, possible); }
void MatchLinks::RefreshMenuSlots() const { call(refreshMenuSlots); }
void MatchLinks::ClearSocialBuffers() const { call(clearSocialBuffers); }
void MatchLinks::DeleteSharedScreenshot() const { call(deleteSharedScreenshot); }
void MatchLinks::ShowRewardGold(int kind, double gold) const { call(showRewardGold, kind, gold); }
void MatchLinks::ClaimFreeGold() const { call(claimFreeGold); }
void MatchLinks::StartVideoGold() const { call(startVideoGold); }
void MatchLinks::ResetFriendHistory() const {
  if (resetFriendHistory) return resetFriendHistory();
  if (GamePlay* root = GamePlay::Instance(); root && root->friendHistoryManager)
    root->friendHistoryManager->ResetData();
}
void MatchLinks::SaveFriendHistory() const {
  if (saveFriendHistory) return saveFriendHistory();
  if (GamePlay* root = GamePlay::Instance(); root && root->friendHistoryManager) root->friendHistoryManager->SaveData();
}
// An unset hook reads as false, so chat counts as unavailable until something is connected.
bool MatchLinks::ChatCanChat() const { return chatCanChat && chatCanChat(); }
void MatchLinks::SendPrivateMessage(const std::string& nickName, int messageType, const std::string& message) const {
  call(sendPrivateMessage, nickName, messageType, message);
}
void MatchLinks::ShowLastSurvivorPanel() const {
  if (showLastSurvivorPanel) return showLastSurvivorPanel();
  if (GamePlay* root = GamePlay::Instance(); root && root->result_TheLastSurvivor_Panel)
    root->result_TheLastSurvivor_Panel->Show();
}
void MatchLinks::HideLastSurvivorPanel() const {
  if (hideLastSurvivorPanel) return hideLastSurvivorPanel();
  if (GamePlay* root = GamePlay::Instance(); root && root->result_TheLastSurvivor_Panel)
    root->result_TheLastSurvivor_Panel->Hide();
}
void MatchLinks::ShowRatingPrompt() const {
  if (showRatingPrompt) return showRatingPrompt();
  if (Main* menu = Main::Instance(); menu && menu->result_Comment_1_Panel) menu->result_Comment_1_Panel->Show();
}
void MatchLinks::ShowNicknamePanel() const {
  if (showNicknamePanel) return showNicknamePanel();
  if (Main* menu = Main::Instance(); menu && menu->result_SetNickName_Panel) menu->result_SetNickName_Panel->Show();
}
// Unset means false, so no video is offered without a provider. This hook is separate from
// rewardedVideoLoaded, and setting one does not affect the other.
bool MatchLinks::RewardedVideoAllowedAndLoaded() const {
  return rewardedVideoAllowedAndLoaded && rewardedVideoAllowedAndLoaded();
}
bool MatchLinks::RewardedVideoLoaded() const { return rewardedVideoLoaded && rewardedVideoLoaded(); }
void MatchLinks::HideBanner() const { call(hideBanner); }
void MatchLinks::CountInterstitial() const { call(countInterstitial); }
void MatchLinks::ShowRewardedVideo() const { call(showRewardedVideo); }

void MatchLinks::ShowLoginError() const {
  if (showLoginError) return showLoginError();
  if (Main* menu = Main::Instance(); menu && menu->uiPopUpManager)
    menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_LoginError);
}

namespace {
// Shared hook-or-popup choice for methods that need no result. The type matters only when the hook
// is empty, and without a menu nothing is shown.
void showPopup(const std::function<void()>& hook, UIPopUpManager::PopUpType type) {
  if (hook) return hook();
  if (Main* menu = Main::Instance(); menu && menu->uiPopUpManager) menu->uiPopUpManager->Show(type);
}
}  // namespace

void MatchLinks::ShowServerError() const {
  showPopup(showServerError, UIPopUpManager::PopUpType::Main_ServerError_Kill);
}
void MatchLinks::ShowRoomLimits() const { showPopup(showRoomLimits, UIPopUpManager::PopUpType::Main_RoomLimits_Panel); }
void MatchLinks::ShowFriendHistoryPopup() const {
  showPopup(showFriendHistoryPopup, UIPopUpManager::PopUpType::Main_InGameFriendHistory);
}
void MatchLinks::ConnectChat() const { call(connectChat); }

// Reports whether the chest result was shown, so the caller can react when it was not. A set hook
// always counts as shown; otherwise the popup manager's answer is returned, or false without a
// menu.
bool MatchLinks::ShowChestResult() const {
  if (showChestResult) {
    showChestResult();
    return true;
  }
  Main* menu = Main::Instance();
  return menu && menu->uiPopUpManager && menu->uiPopUpManager->Show(UIPopUpManager::PopUpType::Result_Chest);
}

void MatchLinks::RequestGhostPlay(Reply reply, int upScore, int downScore, int count) const {
  // The reply is moved on one path only, because this return keeps the request below from using a
  // moved-from callback.
  if (requestGhostPlay) return requestGhostPlay(std::move(reply), upScore, downScore, count);
  Protocol_GetGhostPlay::Request(std::move(reply), upScore, downScore, count);
}

void MatchLinks::SendRankUpdate(int score) const {
  if (sendRankUpdate) return sendRankUpdate(score);
  // Passes nullptr where RequestGhostPlay hands over its reply, so no result comes back to the
  // caller.
  Tovix::Protocol_UpdateRank::Request(nullptr, score);
}

// Counts the commit, then tries to send it at once. Without a user data manager the count stays,
// so a later flush still sends it. With the hook set, the counter is not touched.
void MatchLinks::CommitResultCategories() {
  if (commitResultCategories) return commitResultCategories();
  ++pendingCommits_;
  FlushPendingCommits();
}

// Returns true only when a commit was handed on. If two matches ended with no manager present, the
// count is 2; the next flush that finds one resets it to 0, commits once and returns true, and a
// further flush returns false.
bool MatchLinks::FlushPendingCommits() {
  if (pendingCommits_ == 0) return false;
  GameStart* root = app();
  if (!root || !root->userDatasManager) return false;
  // One commit sends every category that changed, however many matches waited for it.
  pendingCommits_ = 0;
  // Runs after the count is cleared, so a commit requested during this call is counted anew
  // instead of being wiped.
  root->userDatasManager->Update_ResultPanel();
  return true;
}
