#pragma once
// What the match flow (start, upkeep, game over, result panel) asks of the screens and services
// around it: menu panels and rewards, social and chat, ads, the backend requests, the other result
// panels, and the failure report. Each link has a default: the real manager on the root objects
// where it exists, nothing (or "not available") where it comes with another screen. Those screens
// set their links when they come up; tests set them to recorders.
#include <functional>
#include <string>
#include <vector>

#include "game/app/ZarqErrorManager.h"
#include "game/seams/SeamRegistry.h"
#include "protocol/DefineType.h"

struct MatchLinks {
  using Reply = std::function<void(DefineType::ResponseCode rCode, const std::string& rDataStr)>;

  // ---- the app ----
  // `ReachabilityManager.IsConnected`; not reachable without the manager.
  std::function<bool()> isInternetReachable;
  // `AnalyticsEventsManager.LogEvent`.
  std::function<void(const std::string& eventName)> logEvent;
  // `AnalyticsEventsManager.LogEvent_UI` (category, name).
  std::function<void(const std::string& category, const std::string& name)> logScreenEvent;
  // `ZarqErrorManager.SendLog`.
  std::function<void(ZarqErrorManager::ErrorTitle, const std::string& message, const std::vector<std::string>* hints)>
      report;
  // The product's store page (`StaticSet.OpenURLStore`).
  std::function<void()> openStorePage;

  // ---- the menu ----
  // `IdleGameManager.SaveLocalCoin`.
  std::function<void()> saveIdleCoin;
  // `GameOutManager.isGetPossible`.
  std::function<void(bool)> setOfflineGoldPossible;
  // `MainMenuSlotManager.SetMainMenuSlotItems`.
  std::function<void()> refreshMenuSlots;
  // `Main_SocialClanJoining_Panel.BufferClear` and `Main_Friend_Panel.BufferClear`.
  std::function<void()> clearSocialBuffers;
  // Deletes the screenshot kept by the sharing plug-in.
  std::function<void()> deleteSharedScreenshot;
  // `Main_RewardGold.Show` (kind, gold).
  std::function<void(int kind, double gold)> showRewardGold;
  // `Main_FreeGold.Click_Button_Free` and `Click_Button_Video`.
  std::function<void()> claimFreeGold;
  std::function<void()> startVideoGold;
  // The popups `Main_LoginError`, `Main_ServerError_Kill`, `Main_RoomLimits_Panel` and
  // `Main_InGameFriendHistory`; the menu's popup manager when unset.
  std::function<void()> showLoginError;
  std::function<void()> showServerError;
  std::function<void()> showRoomLimits;
  std::function<void()> showFriendHistoryPopup;

  // ---- social ----
  // `FriendHistoryManager.ResetData` and `SaveData`; the battle root's manager when unset.
  std::function<void()> resetFriendHistory;
  std::function<void()> saveFriendHistory;
  // Whether the chat client exists and can chat, and `Zarq_ChatManager.SendPrivateMessage`.
  std::function<bool()> chatCanChat;
  std::function<void(const std::string& nickName, int messageType, const std::string& message)> sendPrivateMessage;
  // `Zarq_ChatManager.Connect`, asked for when the room service disconnects.
  std::function<void()> connectChat;

  // ---- the other result panels ----
  // `Result_TheLastSurvivor_Panel.Show` / `Hide` of the battle root.
  std::function<void()> showLastSurvivorPanel;
  std::function<void()> hideLastSurvivorPanel;
  // `Result_Comment_1_Panel.Show` (the rating prompt) and `Result_SetNickName_Panel` shown, of the
  // menu root.
  std::function<void()> showRatingPrompt;
  std::function<void()> showNicknamePanel;
  // What game over with collected chests opens: the chest-opening screen. When unset, the menu's
  // popup manager opens its chest result popup (type 12); where neither can open a chest screen,
  // game over falls back to the rating prompt and the result panel
  // (`GameClearManager::ShowResultWithoutChestScreen`).
  std::function<void()> showChestResult;

  // ---- ads ----
  // `AdsTickManager.IsShowAds` and `AdsMediation.IsIsAvailable_RewardedVideo` together; the
  // video-loaded test alone for the diamond button.
  std::function<bool()> rewardedVideoAllowedAndLoaded;
  std::function<bool()> rewardedVideoLoaded;
  // `AdNetworkManager.HideBanner`, `ShowInterstitial`, `AdsMediation.ShowRewardedVideo`.
  std::function<void()> hideBanner;
  std::function<void()> countInterstitial;
  std::function<void()> showRewardedVideo;

  // ---- the backend ----
  // `Tovix.Protocol_GetGhostPlay.Request` (up score, down score, count).
  std::function<void(Reply, int upScore, int downScore, int count)> requestGhostPlay;
  // `Tovix.Protocol_UpdateRank.Request` with no completion handler.
  std::function<void(int score)> sendRankUpdate;
  // `UserDatasManager.Update_ResultPanel`. While the root holds no user-data synchroniser the
  // commit is queued here and made once it is there (FlushPendingCommits).
  std::function<void()> commitResultCategories;

  // ---- reads with their defaults ----
  bool InternetReachable() const;
  void LogEvent(const std::string& eventName) const;
  void LogScreenEvent(const std::string& category, const std::string& name) const;
  void Report(ZarqErrorManager::ErrorTitle title, const std::string& message,
              const std::vector<std::string>* hints = nullptr) const;
  void SaveIdleCoin() const;
  void SetOfflineGoldPossible(bool possible) const;
  void RefreshMenuSlots() const;
  void ClearSocialBuffers() const;
  void DeleteSharedScreenshot() const;
  void ShowRewardGold(int kind, double gold) const;
  void ClaimFreeGold() const;
  void StartVideoGold() const;
  void ShowLoginError() const;
  void ShowServerError() const;
  void ShowRoomLimits() const;
  void ConnectChat() const;
  void ShowFriendHistoryPopup() const;
  void OpenStorePage() const;
  void ResetFriendHistory() const;
  void SaveFriendHistory() const;
  bool ChatCanChat() const;
  void SendPrivateMessage(const std::string& nickName, int messageType, const std::string& message) const;
  void ShowLastSurvivorPanel() const;
  void HideLastSurvivorPanel() const;
  void ShowRatingPrompt() const;
  void ShowNicknamePanel() const;
  // Opens the chest-opening screen; false when none is installed.
  bool ShowChestResult() const;
  bool RewardedVideoAllowedAndLoaded() const;
  bool RewardedVideoLoaded() const;
  void HideBanner() const;
  void CountInterstitial() const;
  void ShowRewardedVideo() const;
  void RequestGhostPlay(Reply reply, int upScore, int downScore, int count) const;
  void SendRankUpdate(int score) const;
  void CommitResultCategories();

  // Commits queued while no synchroniser was there; true when something was committed.
  bool FlushPendingCommits();
  int PendingCommits() const { return pendingCommits_; }

 private:
  int pendingCommits_ = 0;
};

// The links of the running game: Seam<MatchLinks>() (one set per process; ResetSeams puts the defaults back).
