#pragma once
// What the equipment screens (information popups, inventory cells, rank-up popups) share: the
// click cue, the popup manager, one report per problem and run, and the parts' grade plates.
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "protocol/ItemKinds.h"

namespace equipcommon {

inline void PlayClick() {
  if (GameStart* root = GameStart::Instance(); root && root->gameSoundManager) root->gameSoundManager->PlayClick();
}

inline UIPopUpManager* Popups() {
  Main* main = Main::Instance();
  return main ? main->uiPopUpManager.get() : nullptr;
}

// A problem with one record or balance row, reported once per run across the screens.
inline void ReportOnce(const std::string& what) {
  static std::set<std::string> reported;
  if (reported.insert(what).second) eng::LogWarning("Equipment", what);
}

inline bool IsParts(ItemKind k) { return k == ItemKind::Parts1 || k == ItemKind::Parts2 || k == ItemKind::Parts3; }

// The fixed grade plate of a part.
inline const char* PartsPlate(ItemKind k) {
  switch (k) {
    case ItemKind::Parts1: return "ChestBox/Grade_Back_1";
    case ItemKind::Parts2: return "ChestBox/Grade_Back_2";
    default: return "ChestBox/Grade_Back_3";
  }
}

}  // namespace equipcommon
