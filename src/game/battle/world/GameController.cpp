/*
 * Toggles the stick by recolouring ring and knob together, with the ring's alpha alone serving as
 * the shown or hidden state.
 */
#include "game/battle/world/GameController.h"

#include "engine/input/Input.h"
#include "engine/input/Joystick.h"

void GameController::Enable_Joystick() {
  eng::Joystick* stick = touchStickControl.get();
  if (!stick || stick->ringTouchColor().a != 0.0f) return;
  const eng::Color shown(1, 1, 1, 128.0f / 255.0f);
  stick->setRingTouchColor(shown);
  stick->setKnobTouchColor(shown);
}

void GameController::Disable_Joystick() {
  if (eng::Input::touchCount() > 1) return;
  eng::Joystick* stick = touchStickControl.get();
  // The exact comparison works because Disable_Joystick writes a literal 0.
  if (!stick || stick->ringTouchColor().a == 0.0f) return;
  const eng::Color hidden(1, 1, 1, 0);
  stick->setRingTouchColor(hidden);
  stick->setKnobTouchColor(hidden);
}
