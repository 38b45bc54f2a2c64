#pragma once
// The combo orb on the ground of a free-for-all match: a room object of one colour that the
// master client creates (GroundItemManager::Make_Combo). It rises when it appears and sinks and
// asks to be removed 30 s later. A character that touches it on a client collects its colour on
// that client's copy of the character; the orb leaves the ground at once and the master client
// removes it from the room.
#include "game/battle/character/GameCharacterCombo.h"
#include "game/battle/world/GroundItems.h"

class Orb : public NetGroundItem {
 public:
  static constexpr const char* kTemplatePrefix = "ComboOrbs/";
  static constexpr float kSinkDelay = 30.0f;

  GameCharacterComboController::ComboType CurrentOrbType = GameCharacterComboController::ComboType::Red;
  // The rise (upTweener) and the delayed sinking (downTweener).
  RiseAndSink anim;

  // Free-for-all rooms only: under the spawner's orb container at item [0], then shown.
  void OnNetInstantiate() override;
  void ShowAnim();
  // The first character to touch the orb on this client collects it.
  void OnTriggerEnter(eng::Collider* other) override;
  void OnDestroy() override;
};

// Registers the three orb templates "ComboOrbs/Orb_Red", "ComboOrbs/Orb_Blue" and
// "ComboOrbs/Orb_Green" (replacing any stand-in).
void RegisterOrbTemplates();
