#pragma once
// The status summary beside the upgrade page's tabs: per stat the value bought with upgrades and
// the bonus the equipped spinner, aura and parts add, the coins and jewels, and a preview of the
// equipped spinner's model with the equipped aura's model on its mount. It also answers what the
// battle spawn asks about the equipped spinner and aura (grade and levels).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

class Main_UpGrade_UserInfo : public eng::Component {
 public:
  static constexpr const char* kDefaultSkin = "Skin_80000";
  static constexpr const char* kPreviewLayer = "Main_Shop_Panel";

  std::vector<eng::Ref<eng::Label>> Status_Normal_Texts;  // entry i: the upgrade value of stat i
  std::vector<eng::Ref<eng::Label>> Status_Up_Texts;      // entry i: the equipment bonus of stat i
  eng::Ref<eng::Label> Menu_Text_Gold;
  eng::Ref<eng::Label> Menu_Text_Cash;
  eng::Ref<eng::GameObject> Rotator;
  eng::Ref<eng::GameObject> Spinner;
  eng::Ref<eng::GameObject> Character;
  eng::Ref<eng::GameObject> SpinnerPos;
  eng::Ref<eng::GameObject> CharacterPos;

  void SetStats();
  void SetNormalStats();
  void SetPlusStats_Spinner();
  void SetSpinner3D();
  void SetCharacter();
  // Sets the render layer `name` on the object and every object below it.
  static void ChangeLayersRecursively(eng::GameObject* trans, const std::string& name);

  int GetMySpinnerLevel() const;
  int GetMySpinnerGrade() const;
  int GetMyCharacterLevel() const;

  // The vertical anchored position of SpinnerPos with and without an aura.
  static constexpr float kPosWithAura = -225;
  static constexpr float kPosWithoutAura = -195;
};
