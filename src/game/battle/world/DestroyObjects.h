#pragma once
// Breakable objects of a free-for-all match: twenty kinds, ids 1000 to 1019, each a room object
// "DestroyObjects/DestroyObjects_<id>" that the master client creates with its position and its
// energy (GroundItemManager::Make_DestroyObjects). A character that rams one wears its energy down
// and bounces off; once the energy falls below zero the object breaks: it scatters star points and
// jewels, screams when the own character broke it, flies off (kinds up to 1010) or sinks (the
// others), and asks the master client to remove it.
//
// The energy is kept by every client on its own and never sent: each client subtracts the hits it
// sees, breaks the object when it sees it break and spawns its own drops. The first removal request
// that reaches the master client removes the object everywhere.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/battle/world/BattleExtrasLinks.h"
#include "game/battle/world/GroundItems.h"

namespace eng {
class Collider;
class Rigidbody;
}  // namespace eng

class DestroyObjects_X : public NetGroundItem {
 public:
  static constexpr const char* kTemplatePrefix = "DestroyObjects/DestroyObjects_";
  static constexpr const char* kBalancePrefix = "DestroyObjects_";
  static constexpr const char* kComboFactorKey = "Orb_DestroyObjAtkPer";
  static constexpr int kLastFlyingId = 1010;
  static constexpr float kExplosionForce = 500.0f;
  static constexpr float kExplosionRadius = 100.0f;
  static constexpr float kFlySeconds = 1.0f;
  static constexpr float kSinkDepth = 20.0f;
  static constexpr float kSinkSeconds = 2.0f;
  static constexpr float kDropSpread = 5.0f;
  static constexpr float kRise = 5.0f;
  static constexpr float kRiseSeconds = 0.5f;

  // ---- the record, in declaration order (isDestroy and isGet are the base's) ----
  int DestroyObjectID = 1000;
  eng::Ref<eng::SpriteProgressBar> EnergyBar;
  eng::Ref<eng::Collider> collider;
  eng::Ref<eng::Rigidbody> rig;
  int MaxEnergy = 1;
  int CurrentEnergy = 1;
  eng::Ref<eng::GameObject> StatusInfo;
  eng::Ref<eng::GameObject> Shadow;
  eng::Tweener destroyTweener;

  // Free-for-all rooms only: under the spawner's breakable container at item [0], turned to a
  // random heading (the energy bar keeps its place and heading), energy item [1] (at least 1),
  // shown; the bar is hidden while the own character is not yet in battle.
  void OnNetInstantiate() override;
  void ShowAnim();
  // A character's hit.
  void OnTriggerEnter(eng::Collider* other) override;
  // The breaking by g.
  void DestroyProcess(GameCharacter& g);
  // The drops around the object: its star points, then its jewels of type 0 to 5.
  void ShowItems();
  // An opening lava area covers the object.
  void DestroyItem_toLava() { DestroyItem(); }
  void OnDestroy() override;

  // The scream of a kind.
  static ExtrasSound ScreamOf(int id);

 private:
  void Bounce(GameCharacter& gc);
  void LeaveGround();
  eng::Tweener riseTweener_;
};

// Registers the twenty breakable templates (replacing any stand-in).
void RegisterDestroyObjectTemplates();
