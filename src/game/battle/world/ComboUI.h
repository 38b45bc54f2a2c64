#pragma once
// The combo strip of the battle display (`GamePlay.comboUI`): three orb icons that fill from the
// left as the own character collects orbs of one colour.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"

class ComboUI : public eng::Component {
 public:
  static constexpr const char* kRedSprite = "ComboOrbs/Orb_Red_Image";
  static constexpr const char* kBlueSprite = "ComboOrbs/Orb_Blue_Image";
  static constexpr const char* kGreenSprite = "ComboOrbs/Orb_Green_Image";

  eng::Ref<eng::Image> Icon_0;
  eng::Ref<eng::Image> Icon_1;
  eng::Ref<eng::Image> Icon_2;

  // Hides the three icons.
  void Reset();
  // Red 1, blue 2 or green 3: the first hidden icon shows that colour's orb; with all three shown,
  // or any other value, nothing changes.
  void AddCombo(int cType);
  // Icons shown, from the left.
  int ShownCount() const;
};
