#pragma once
// Interrupting a match from the battle display.
//
// ButtonPause marks the match paused and opens the menu's pause panel (`Main.game_Pause`), which
// shows the menu frame over a battle that keeps running. Button_GamePause opens the battle pause
// panel (`GamePlay.gamePauseUI`), which stops game time (time scale 0) until one of its buttons or
// the device back key closes it. ExitButton gives the match up by defeating the own character; each
// time it is switched on it stays locked for 30 s, and one click is taken per unlock.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class GamePauseUI;

class ButtonPause : public eng::Component {
 public:
  void ClickButton();
};

class Button_GamePause : public eng::Component {
 public:
  eng::Ref<GamePauseUI> gamePauseUI;
  void ClickButton();
};

class GamePauseUI : public eng::Component {
 public:
  bool IsToMain = false;

  void Show();
  void Hide();
  void Click_Continue();
  void Click_Restart();
  void Click_MainMenu();

  bool IsOpen() const { return gameObject()->activeSelf(); }
  // Lets the device back key close this panel through Hide. The panel starts hidden, so its own
  // wake-up cannot do this; the battle display's builder calls it.
  void RegisterWithBackKey();
};

// Kept for the scene; it has no behaviour.
class GamePauseManager : public eng::Component {};

class ExitButton : public eng::Component {
 public:
  static constexpr double kLockSeconds = 30.0;

  eng::Ref<eng::GameObject> ImageGO;
  bool OnlyOne = true;

  // Locks the button for 30 s; every enabling arms a timer of its own.
  void OnEnable() override;
  void ClickButton();
};

// The tutorial switch of the battle scene; nothing calls it in the live game.
class TutorialManager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Tutorial;
  bool endTutorial = false;
  void Reset() {
    if (Tutorial) Tutorial->SetActive(false);
  }
};
