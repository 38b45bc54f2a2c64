#pragma once
// The effect over the main menu after a successful rank-up (Main.mainMenuEffectManager): each
// call borrows one "fx_SpinnerRankUp" from the pool "UIPoolManager", puts it over everything on the
// menu canvas and gives it back 2 s later. Calls do not wait for each other.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MainMenuEffectManager : public eng::Component {
 public:
  static constexpr const char* kEffect = "fx_SpinnerRankUp";
  static constexpr const char* kPool = "UIPoolManager";
  static constexpr double kSeconds = 2.0;

  // The menu canvas, set by the menu's layout.
  eng::Ref<eng::GameObject> Main_UI_Canvas;

  void ShowRankUpEffect();

  // Registers the effect's template by its name, once per process.
  static void RegisterTemplate();
};
