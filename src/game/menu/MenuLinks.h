#pragma once
// What the menu's frame (the back key, the tab bar and the system popups) asks of screens and
// managers that come with other parts of the game: the menu panels it tests or closes, the forced
// game over of a running match, the idle gold, the settings page's login buttons and the battle's
// screen overlay. Each link has a default that works without the other part (a panel that does
// not exist yet is passed over; a call that has nobody to answer does nothing). The part that
// brings a screen sets its link when it comes up; tests set them to fakes.
//
//   Seam<MenuLinks>().panel[MenuPanel::RewardGold] = [] {
//     Main* m = Main::Instance();
//     return MenuPanelHandle{m && m->main_RewardGold ? m->main_RewardGold->gameObject() : nullptr};
//   };
#include <array>
#include <functional>
#include <string>
#include "game/seams/SeamRegistry.h"

namespace eng {
class GameObject;
}

// Menu panels held by the menu root (or the battle root) whose screens other parts bring.
enum class MenuPanel {
  RewardGold,          // Main.main_RewardGold
  RewardGold_OffLine,  // Main.main_RewardGold_OffLine
  Rank,                // Main.main_Rank_Panel
  SetNickName,         // Main.main_SetNickName
  Result_Comment_1,    // Main.result_Comment_1_Panel
  Result_Comment_2,    // Main.result_Comment_2_Panel
  GamePause,           // GamePlay.gamePauseUI
  Result,              // Main.result_Panel
  Count
};
const char* MenuPanelName(MenuPanel p);

// A panel's object and, for a panel closed through its own Hide, that Hide. With no hide the
// panel is closed by switching its object off.
struct MenuPanelHandle {
  eng::GameObject* object = nullptr;
  std::function<void()> hide;
};

// The settings page's login buttons (`Main_Settings_Out_Panel`): the games-service button with its
// logged-in and logged-out marks, and the game-center button with its logged-in mark.
struct SettingsLoginButtons {
  eng::GameObject* button_GoogleLogin = nullptr;
  eng::GameObject* googleLogin = nullptr;
  eng::GameObject* googleLogout = nullptr;
  eng::GameObject* button_GameCenter = nullptr;
  eng::GameObject* gameCenterLogin = nullptr;
};

struct MenuLinks {
  std::array<std::function<MenuPanelHandle()>, static_cast<size_t>(MenuPanel::Count)> panel;
  // `GameClearManager.GameOver_Force` of the battle root: ends the running match at once.
  std::function<void()> forceGameOver;
  // Whether a match is in play (by default the battle timeline's state GamePlay).
  std::function<bool()> matchRunning;
  // `IdleGameManager.SaveLocalCoin` of the menu root: banks the idle gold gathered so far.
  std::function<void()> saveIdleCoin;
  // The login buttons of the settings page; none when unset.
  std::function<SettingsLoginButtons()> settingsLoginButtons;
  // `GameStartManager.gamePlay_2D`, the battle's screen overlay; the battle root's 2D layer
  // "GamePlay_2D" when unset.
  std::function<eng::GameObject*()> gamePlay2D;
  // `Zarq_ChatManager.ReConnect`: the chat client reconnects under the new nickname. Unset: logged.
  std::function<void()> reConnectChat;
  // `Main_Shop_Panel.Show`: the shop page. Unset: the bottom bar's first page opens on its own.
  std::function<void()> showShopPage;

  // The upgrade page's stat-tab step of the menu refresh (`Main_Upgrade_Status.SetCoin`,
  // `SetSelectItem`, `CheckBuyPossible`); false while there is no stat tab.
  std::function<bool()> upgradeStatusRefresh;

  // Reads through the links with their defaults.
  MenuPanelHandle Panel(MenuPanel p) const;
  // Forces the game over only while a match runs; at the menu it does nothing.
  void ForceGameOver() const;
  bool MatchRunning() const;
  void SaveIdleCoin() const;
  SettingsLoginButtons LoginButtons() const;
  eng::GameObject* GamePlay2D() const;
  void ReConnectChat() const;
  void ShowShopPage() const;
};

// The links of the running game: Seam<MenuLinks>() (one set per process; ResetSeams puts the defaults back).
