#pragma once
// Look-ups a running match makes on the battle and menu roots; each is null (or None) when the
// root or its part is not there.
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/menu/Main.h"

namespace match_lookup {

inline GamePlay* battle() { return GamePlay::Instance(); }

// The own character of the battle.
inline GameCharacter* own() {
  GamePlay* root = battle();
  return root && root->gameCharacterManager ? root->gameCharacterManager->gameCharacter.get() : nullptr;
}

inline GameTimelineManager::State timeline() {
  GamePlay* root = battle();
  return root && root->gameTimelineManager ? root->gameTimelineManager->CurrentState()
                                           : GameTimelineManager::State::None;
}

inline Result_Panel* resultPanel() {
  Main* menu = Main::Instance();
  return menu ? menu->result_Panel.get() : nullptr;
}

}  // namespace match_lookup
