#pragma once
// Shows and hides the on-screen stick. The stick is drawn in its touch colour only while it is
// touched; showing and hiding change that colour. The dash button hides the stick while it is
// pressed and shows it again when it is released.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Button_Action;
namespace eng {
class Joystick;
}

class GameController : public eng::Component {
 public:
  eng::Ref<::Button_Action> button_Action;
  eng::Ref<eng::Joystick> touchStickControl;

  // Ring and knob white at alpha 128 of 255, when the ring's touch colour has alpha exactly 0.
  void Enable_Joystick();
  // Ring and knob white at alpha 0, unless more than one finger is on the screen or the ring's
  // touch colour has alpha 0 already.
  void Disable_Joystick();
};
