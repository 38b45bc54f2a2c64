/*
 * Hands an object that enters the volume to the context to be swept, and pushes a character that
 * stays inside through CollisionOther, on the copy that owns it.
 */
#include "game/battle/character/GuardCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/GameCharacter.h"

CharacterContext& GuardCollider::Context() const { return context ? *context : Seam<CharacterContext>(); }

void GuardCollider::OnTriggerEnter(eng::Collider* other) {
  if (other && other->gameObject()) Context().SweepGroundItem(*other->gameObject());
}

void GuardCollider::OnTriggerStay(eng::Collider* other) {
  if (!other) return;
  auto* gc = other->gameObject()->GetComponent<GameCharacter>();
  // Only the character's own sphere counts, and only on the copy that owns the character.
  if (!gc || gc->mSphereCollider.get() != other || !gc->IsMine()) return;
  // A character of another game in the same process is left alone.
  if (&gc->Context() != &Context()) return;
  gc->CollisionOther(DirForce);
  // The IsMine check above still applies, so StarPoint is cleared only where the master client
  // owns the AI character.
  if (Context().IsMasterClient() && gc->currentPlayerType == GameCharacter::PlayerType::AI && gc->gameCharacter_AI)
    gc->gameCharacter_AI->StarPoint = nullptr;
}
