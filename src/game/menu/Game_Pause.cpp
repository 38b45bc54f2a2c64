/*
 * Switches between the battle and the menu frame around a pause, reaching the scene objects, the
 * sound and the match state through the ExtrasLinks seam.
 */
#include "game/menu/Game_Pause.h"

#include "engine/core/GameObject.h"
#include "game/battle/world/BattleExtrasLinks.h"

namespace {
// Accepts null, so an object the links cannot supply is passed over.
void shown(eng::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

void Game_Pause::Show() {
  const ExtrasLinks& links = Seam<ExtrasLinks>();
  shown(links.GamePlay2D(), true);
  shown(links.MainUI(), true);
  shown(links.MainPanel(), false);
  gameObject()->SetActive(true);
}

void Game_Pause::Click_Resume() {
  const ExtrasLinks& links = Seam<ExtrasLinks>();
  links.PlaySound(ExtrasSound::Click);
  links.SetMatchState(GameTimelineManager::State::GamePlay);
  shown(links.MainUI(), false);
  gameObject()->SetActive(false);
  shown(links.GamePlay2D(), true);
}

// Leaves the menu and battle objects alone; only this panel is hidden before the reset, and the
// interstitial is asked for last.
void Game_Pause::Click_Home() {
  const ExtrasLinks& links = Seam<ExtrasLinks>();
  gameObject()->SetActive(false);
  links.PlaySound(ExtrasSound::Click);
  links.ResetGame();
  links.ShowInterstitialGuarded();
}
