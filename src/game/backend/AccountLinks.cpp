/*
 * Forwards the account managers' requests to whichever links are set. The link is tested on each
 * call, so a screen may attach its function at any time. An unset screen link leaves a step in the
 * start-up trace, while the slot data, the connection test and error reports fall back to the
 * managers of the running game.
 */
#include "game/backend/AccountLinks.h"

#include "engine/core/Settings.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/StartupTrace.h"

namespace {
// A link whose screen comes with a later part of the game: recorded, nothing else.
void notYet(const char* what) { StartupTrace::Step(std::string(what) + " (not built yet)"); }
}  // namespace

void AccountLinks::FriendBufferClear() const {
  if (friendBufferClear) friendBufferClear();
  else notYet("Main_Friend_Panel.BufferClear");
}

void AccountLinks::RefreshNickName() const {
  if (refreshNickName) refreshNickName();
  else notYet("Main_SetNickName.RefreshNickName");
}

void AccountLinks::UserExpSetView() const {
  if (userExpSetView) userExpSetView();
  else notYet("UserExp.SetView");
}

void AccountLinks::CheckNickName() const {
  if (checkNickName) checkNickName();
  else notYet("Main_SetNickName.CheckNickName");
}

void AccountLinks::CheckDailyReward() const {
  if (checkDailyReward) checkDailyReward();
  else notYet("DailyRewardManager.CheckDailyReward");
}

void AccountLinks::MainMenuSlotSetUserDatas(const std::string& category, const std::string& json) const {
  if (mainMenuSlotSetUserDatas) {
    mainMenuSlotSetUserDatas(category, json);
    return;
  }
  GameStart* root = GameStart::Instance();
  // With neither a link nor a local data manager the slot data is not stored, and no trace step is
  // written.
  if (root && root->localDataManager) root->localDataManager->SetUserDatas(category, json);
}

void AccountLinks::SetMainMenuSlotItems() const {
  if (setMainMenuSlotItems) setMainMenuSlotItems();
  else notYet("MainMenuSlotManager.SetMainMenuSlotItems");
}

void AccountLinks::ShowRankPanel() const {
  if (showRankPanel) showRankPanel();
  else notYet("Main_Rank_Panel.Show");
}

void AccountLinks::RefreshSignInButton(const std::string& buttonObjectName) const {
  // The joined name is a temporary that lives until the end of this statement, so its c_str() is
  // valid for the whole call to notYet.
  if (refreshSignInButton) refreshSignInButton(buttonObjectName);
  else notYet((buttonObjectName + ".CheckButton").c_str());
}

bool AccountLinks::IsConnected() const {
  if (isConnected) return isConnected();
  GameStart* root = GameStart::Instance();
  if (root && root->reachabilityManager) return root->reachabilityManager->IsConnected();
  // Reached only without a link and without a manager; a missing or different value counts as
  // connected.
  return eng::Settings::instance().get("reachability.force") != "offline";
}

void AccountLinks::Report(ZarqErrorManager::ErrorTitle title, const std::string& message,
                          const std::vector<std::string>& hints) const {
  // The reporter gets a pointer to the caller's vector instead of a copy. An empty list is passed
  // as null, and both end up as "[]" in the report.
  if (report) report(title, message, hints);
  else ZarqErrorManager::Report(title, message, hints.empty() ? nullptr : &hints);
}
