#pragma once
// What the account managers (login, user data, sign-in, notices, gifts, rankings, cross-promotion)
// ask of screens and managers that come with other parts of the game: the menu refreshes after a
// login, the daily attendance check, the main-menu chest slots, the ranking panel, the sign-in
// buttons of the settings page and the internet reachability. Each link has a default that works
// without the other part (nothing happens, or the obvious store write); the part that brings a
// screen sets its link when it comes up; tests set them to fakes.
//
// Failures of the account managers are reported through Report (the client error log unless a
// test replaces it).
#include <functional>
#include <string>
#include <vector>

#include "game/app/ZarqErrorManager.h"
#include "game/seams/SeamRegistry.h"

struct AccountLinks {
  // Main_Friend_Panel.BufferClear, Main_SetNickName.RefreshNickName, UserExp.SetView,
  // Main_SetNickName.CheckNickName: the menu refreshes at the end of a login.
  std::function<void()> friendBufferClear;
  std::function<void()> refreshNickName;
  std::function<void()> userExpSetView;
  std::function<void()> checkNickName;
  // DailyRewardManager.CheckDailyReward, the last step of a login.
  std::function<void()> checkDailyReward;
  // MainMenuSlotManager.SetUserDatas (category name, JSON) and SetMainMenuSlotItems. Without a
  // slot manager the slot list is stored under its category as it came.
  std::function<void(const std::string& category, const std::string& json)> mainMenuSlotSetUserDatas;
  std::function<void()> setMainMenuSlotItems;
  // Main_Rank_Panel.Show.
  std::function<void()> showRankPanel;
  // Button_GoogleLogin.CheckButton / Button_GameCenter.CheckButton, by the button's object name.
  std::function<void(const std::string& buttonObjectName)> refreshSignInButton;
  // Unset: the root's ReachabilityManager.IsConnected; without one, connected unless
  // "reachability.force" is "offline".
  std::function<bool()> isConnected;
  // The client error log; unset: ZarqErrorManager::Report.
  std::function<void(ZarqErrorManager::ErrorTitle, const std::string& message, const std::vector<std::string>& hints)>
      report;

  // Calls through the links with their defaults.
  void FriendBufferClear() const;
  void RefreshNickName() const;
  void UserExpSetView() const;
  void CheckNickName() const;
  void CheckDailyReward() const;
  void MainMenuSlotSetUserDatas(const std::string& category, const std::string& json) const;
  void SetMainMenuSlotItems() const;
  void ShowRankPanel() const;
  void RefreshSignInButton(const std::string& buttonObjectName) const;
  bool IsConnected() const;
  void Report(ZarqErrorManager::ErrorTitle title, const std::string& message,
              const std::vector<std::string>& hints = {}) const;
};

// The links of the running game: Seam<AccountLinks>() (one set per process; ResetSeams puts the defaults back).
