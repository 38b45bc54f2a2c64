#include "game/battle/world/GameController.h"

#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/WorldWidgets.h"

void GameController::Enable_Joystick() {
  TouchStickControl* stick = touchStickControl.get();
  if (!stick || stick->ringTouchColor.a != 0.0f) return;
  const eng::Color shown(1, 1, 1, 128.0f / 255.0f);
  stick->ringTouchColor = shown;
  stick->knobTouchColor = shown;
}

void GameController::Disable_Joystick() {
  if (Links().TouchCount() > 1) return;
  TouchStickControl* stick = touchStickControl.get();
  if (!stick || stick->ringTouchColor.a == 0.0f) return;
  const eng::Color hidden(1, 1, 1, 0);
  stick->ringTouchColor = hidden;
  stick->knobTouchColor = hidden;
}
