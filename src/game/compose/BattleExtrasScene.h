#pragma once
// The battle root's share of the pause, exit, combo, effect and result pieces: builds them onto a
// built battle root and registers the templates of the combo orbs, the breakable objects and the
// pooled effects.
//
//   Transform_2D/GamePlay_2D: ComboUI (three icons), Button_GamePause, ButtonPause, ExitButton
//   (with its picture), GamePauseUI (hidden, closed by the device back key too),
//   Result_TeamBattle_Panel and Result_TheLastSurvivor_Panel (hidden)
//   the root object: GameEffectManager (EffectPos under Transform_3D), GameCameraEffectManager,
//   EffectManager, TutorialManager
#include "engine/core/GameObject.h"

class GamePlay;
class GamePauseUI;
class Button_GamePause;
class ButtonPause;
class ExitButton;
class ComboUI;
class Result_TeamBattle_Panel;
class Result_TheLastSurvivor_Panel;
class EffectManager;

struct BattleExtras {
  ComboUI* comboUI = nullptr;
  GamePauseUI* gamePauseUI = nullptr;
  Button_GamePause* button_GamePause = nullptr;
  ButtonPause* buttonPause = nullptr;
  ExitButton* exitButton = nullptr;
  Result_TeamBattle_Panel* result_TeamBattle_Panel = nullptr;
  Result_TheLastSurvivor_Panel* result_TheLastSurvivor_Panel = nullptr;
  EffectManager* effectManager = nullptr;
};

// The templates of the orbs, the breakables and the effects, once per process.
void RegisterBattleExtrasTemplates();

// Builds the pieces onto the root, sets the root's references (comboUI, gamePauseUI,
// result_TheLastSurvivor_Panel, gameEffectManager, gameCameraEffectManager, tutorialManager) and
// connects them (ConnectBattleExtras).
BattleExtras BuildBattleExtras(GamePlay& root);

// Points the match flow at the pieces: the match links' last-survivor panel, rating prompt and
// nickname panel (the battle root's and the menu root's, looked up at each call), and the victory
// panel of the 10 vs 10 manager and the crown display that the root holds now. Call again after
// the match components are installed.
void ConnectBattleExtras(GamePlay& root);
