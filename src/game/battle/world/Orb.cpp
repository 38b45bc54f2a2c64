/*
 * Carries a combo orb from its appearance to its removal and registers the three pool templates it
 * is made from. OnNetInstantiate places the orb and starts its animation, whose end asks for
 * removal; a character's touch stops that animation and asks for removal earlier.
 */
#include "game/battle/world/Orb.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleGeometry.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/WorldPool.h"

using ComboType = GameCharacterComboController::ComboType;

void Orb::OnNetInstantiate() {
  GroundItemContext& ctx = Context();
  if (ctx.JoinRoomType() != RoomTypes::RoomType::FFA) return;
  isDestroy = false;
  GroundItemManager* items = ctx.Items();
  eng::Vector3 pos;
  // Without a position in its data the orb stays where it was created, but it is still shown.
  if (DataPosition(pos)) PlaceUnder(items ? items->ComboPos.get() : nullptr, pos);
  ShowAnim();
}

void Orb::ShowAnim() {
  // The callback runs long after this call, so it holds a reference it can check instead of a bare
  // pointer.
  eng::Ref<Orb> self(this);
  anim.Show(transform(), kSinkDelay, [self] {
    if (self) self->DestroyItem();
  });
}

void Orb::OnTriggerEnter(eng::Collider* other) {
  GameCharacter* gc = CharacterOf(other);
  if (!gc || isGet) return;
  // Set before the rest, so that a second contact does not collect the same orb again.
  isGet = true;
  GroundItemContext& ctx = Context();
  // The sound is limited to characters of type Player; the colour goes to whichever character
  // touched the orb.
  if (gc->currentPlayerType == GameCharacter::PlayerType::Player) ctx.PlaySound(GroundItemContext::Sound::ChestGet);
  if (gc->gameCharacterComboController) gc->gameCharacterComboController->AddCombo(static_cast<int>(CurrentOrbType));
  // Taken: the sinking has nothing left to do.
  anim.Kill();
  MoveToDestroyBuffer();
  DestroyItem();
}

void Orb::OnDestroy() { anim.Kill(); }

void RegisterOrbTemplates() {
  const struct {
    const char* name;
    ComboType colour;
  } orbs[] = {{"Orb_Red", ComboType::Red}, {"Orb_Blue", ComboType::Blue}, {"Orb_Green", ComboType::Green}};
  for (const auto& o : orbs) {
    // Copied so that the lambda owns its colour; the local table is gone once this function
    // returns.
    const ComboType colour = o.colour;
    WorldPool::RegisterTemplate(std::string(Orb::kTemplatePrefix) + o.name, [colour](eng::GameObject& root) {
      root.AddComponent<Orb>()->CurrentOrbType = colour;
      BattleGeometry::AddPickupTrigger(root, BattleGeometry::kPickupRadius);
      eng::GameObject::Create("Model", &root);
    });
  }
}
