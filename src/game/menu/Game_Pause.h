#pragma once
// The menu's pause panel (`Main.game_Pause`): the match is marked paused and the menu frame is
// shown over the battle, which keeps running. Resume goes back to the battle; home ends the match
// on this client without a game over and returns to the menu.
#include "engine/core/Component.h"

class Game_Pause : public eng::Component {
 public:
  void Show();
  void Click_Resume();
  void Click_Home();
  void Click_Replay() {}  // intended: the pause panel's replay button does nothing
};
