#pragma once
// The menu side of 3 vs 3 matching: the searching popup with the number of players found, the
// no-match popup whose OK button starts the search again, and the 3 vs 3 start button. Nothing in
// the menu shows the start button (the mode cannot be selected).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class LocalizationItem;
class Button_Start_TeamBattle;

class Main_SearchingForPlayers : public eng::Component {
 public:
  static constexpr const char* kTextKey = "SearchingPlayers_Text_Normal";
  static constexpr int kPlayers = 6;

  eng::Ref<LocalizationItem> Text_UserCount;

  void Show();
  void Hide();
  // "{0}" = players found, "{1}" = 6.
  void SetUserCountText(int count);
};

class Main_SearchingForPlayers_Not : public eng::Component {
 public:
  eng::Ref<Button_Start_TeamBattle> button_Start_TeamBattle;

  void Show();
  void Hide();
  // Hides the popup and starts the search again.
  void OKButton();
};

class Button_Start_TeamBattle : public eng::Component {
 public:
  static constexpr const char* kEventCategory = "Button";
  static constexpr const char* kEventItem = "GameStart_Online_TeamBattle";

  // `GameStartManager.GameStart_TeamBattle3vs3`, the 3 vs 3 start path; nothing while unset.
  std::function<void()> gameStart_TeamBattle3vs3;
  // `Zarq_NetworkManager.CurrentFindType` = Join; nothing while unset.
  std::function<void()> setFindTypeJoin;

  // Click sound, the interface event, the play level copied from the cached level, the find type
  // Join, then the 3 vs 3 start path.
  void Click_Button();
};
