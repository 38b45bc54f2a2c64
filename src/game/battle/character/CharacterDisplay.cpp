/*
 * Switches the visible parts of a character on and off and clears its effect anchors before it
 * goes. The status bar methods go through SetText and SetShown, which skip a part that is not set,
 * so a model may lack some of them. The decal and effect methods make the same check before they
 * touch an object. ReleaseAnchors works in two passes, first returning pooled children and then
 * detaching what is left.
 */
#include "game/battle/character/CharacterDisplay.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/pool/Pool.h"

// ---- status bar -------------------------------------------------------------------------------------

void GameCharacterStatusInfo::SetText(const eng::Ref<eng::WorldText>& label, const std::string& text) {
  if (label) label->setText(text);
}

void GameCharacterStatusInfo::SetShown(const eng::Ref<eng::GameObject>& obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void GameCharacterStatusInfo::SetNoWifi(bool isEnable) { SetShown(NoWifi, isEnable); }

// An unset mark counts as not shown.
bool GameCharacterStatusInfo::NoWifiShown() const { return NoWifi && NoWifi->activeSelf(); }

// Both team objects are set on every call, so changing from red to blue also hides the red one,
// and the normal look hides both.
void GameCharacterStatusInfo::SetTeamLook(bool red, bool blue, eng::Color highlight) {
  SetShown(TeamRed, red);
  SetShown(TeamBlue, blue);
  if (ProgressBarHighlight) ProgressBarHighlight->setColor(highlight);
}

void GameCharacterStatusInfo::SetRedColor() { SetTeamLook(true, false, kRed); }
void GameCharacterStatusInfo::SetBlueColor() { SetTeamLook(false, true, kBlue); }
void GameCharacterStatusInfo::SetNormalColor() { SetTeamLook(false, false, kNormal); }

// ---- spinner model ------------------------------------------------------------------------------------

void SpinnerInfo::ShowDecal() {
  if (!groundDecal) return;
  groundDecal->SetActive(true);
  BakeDecal();
}

void SpinnerInfo::HideDecal() {
  if (groundDecal) groundDecal->SetActive(false);
}

void SpinnerInfo::BakeDecal() {
  if (!groundDecal) return;
  if (auto* decal = groundDecal->GetComponent<eng::ProjectedDecal>()) decal->Bake();
}

// ---- effects --------------------------------------------------------------------------------------------

std::array<eng::Ref<eng::ParticleSystem>*, GameCharacterEffectController::kEffectCount>
GameCharacterEffectController::Effects() {
  // The list must hold exactly kEffectCount entries: with a larger count the array would end in
  // null pointers, which Init dereferences.
  return {&fx_Dash,      &fx_DashAtkUp,   &fx_FallingImpact, &fx_Hit_A,      &fx_Hit_B,      &fx_Orb_Blue, &fx_Orb_Fire,
          &fx_Orb_Green, &fx_PlayerDeath, &fx_Shield,        &fx_SmokeTrail, &fx_WhiteLines, &fx_Transform};
}

void GameCharacterEffectController::Init() {
  for (eng::Ref<eng::ParticleSystem>* fx : Effects())
    if (*fx) (*fx)->gameObject()->SetActive(false);
}

// ---- effect anchors -------------------------------------------------------------------------------------

void CharacterFXPositonController::ReleaseAnchors() {
  for (eng::GameObject* anchor : {Position_FxGun.get(), Position_FxDash.get(), Position_FxHit.get(),
                                  Position_FxHeal.get(), Position_FxLvUp.get()}) {
    // An anchor already being destroyed is skipped, since its children are going with it.
    if (!anchor || anchor->destroyPending()) continue;
    std::vector<eng::GameObject*> children;
    // The children are copied first because despawning or reparenting can change the list being
    // walked.
    for (const auto& c : anchor->children()) children.push_back(c.get());
    eng::Pool& pool = eng::PoolManager::Pools(kPool);
    for (eng::GameObject* c : children)
      if (pool.IsSpawned(c)) pool.Despawn(c);
    // The list is read again so that the second pass touches only what still hangs on the anchor
    // after the despawns.
    children.clear();
    for (const auto& c : anchor->children()) children.push_back(c.get());
    for (eng::GameObject* c : children) c->transform().SetParent(nullptr, true);
  }
}
