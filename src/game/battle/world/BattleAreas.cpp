/*
 * Passes what touches an area on to its effect: DeadZone destroys ground items and reports
 * characters as dead, LavaArea asks the context for lava damage while a character stays inside.
 */
#include "game/battle/world/BattleAreas.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItems.h"

namespace {
GroundItemContext& contextOf(GroundItemContext* c) { return c ? *c : Seam<GroundItemContext>(); }
}  // namespace

void DeadZone::OnTriggerEnter(eng::Collider* other) {
  if (!other || !other->gameObject()) return;
  eng::GameObject& obj = *other->gameObject();
  // The first component found ends the handler, so one object gets one treatment, and a character
  // is looked for last.
  if (auto* star = obj.GetComponent<StarPoint>()) return star->DestroyObject();
  if (auto* jewel = obj.GetComponent<GroundItem_Jewel>()) return jewel->DestroyObject();
  if (auto* kit = obj.GetComponent<HealKit>()) return kit->DestroyObject();
  if (auto* gc = obj.GetComponent<GameCharacter>()) contextOf(context).Dead(*gc);
}

void LavaArea::OnTriggerStay(eng::Collider* other) {
  // A collider for which CharacterOf gives null is ignored.
  if (GameCharacter* gc = CharacterOf(other)) contextOf(context).LavaAddDamage(*gc);
}
