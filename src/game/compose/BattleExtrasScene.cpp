/*
 * Builds the combo strip, the pause and exit buttons, the two result panels, the effect managers
 * and the tutorial switch under a battle root, then ties the match flow to them. BuildBattleExtras
 * registers the templates, creates the objects under the 2D layer, keeps most of them in the
 * root's fields as well as in the returned struct, and ends with ConnectBattleExtras. That last
 * step can run again later: it fills only empty hooks but hands out the victory panel each time.
 * Button handlers hold an eng::Ref and the hooks look their root up when called, so neither keeps
 * a raw pointer to a panel.
 */
#include "game/compose/BattleExtrasScene.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Widgets.h"
#include "game/battle/world/BattleEffects.h"
#include "game/battle/world/BattlePause.h"
#include "game/battle/world/ComboUI.h"
#include "game/battle/world/DestroyObjects.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/Orb.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/TeamResults.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/match/MatchLinks.h"
#include "game/match/Team10vs10Manager.h"
#include "game/menu/Main.h"
#include "game/menu/ResultPrompts.h"

using eng::GameObject;

namespace {

// Passing false for active lets the caller add components and fill their fields while the object
// is switched off, and switch it on when it is complete.
GameObject* child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetActive(active);
  return g;
}

// Adds a new Button on each call, so call it once per object; a further handler belongs on the
// existing button's onClick.
template <class F>
void onClick(GameObject* obj, F fn) {
  obj->AddComponent<eng::Button>()->onClick.AddListener(fn);
}

}  // namespace

void RegisterBattleExtrasTemplates() {
  static bool done = false;
  if (done) return;
  // Set before the registrations and never reset, so a repeated or nested call returns at once.
  done = true;
  RegisterOrbTemplates();
  RegisterDestroyObjectTemplates();
  RegisterBattleEffectTemplates();
}

BattleExtras BuildBattleExtras(GamePlay& root) {
  RegisterBattleExtrasTemplates();
  BattleExtras out;
  GameObject* rootObj = root.gameObject();
  // Falls back step by step: the named 2D layer, else the whole 2D overlay, else the root object.
  // The pieces below therefore get a parent even on a root without a 2D part.
  GameObject* overlay = root.Transform_2D ? root.Transform_2D.get() : rootObj;
  eng::Transform* layerT = overlay->transform().Find(kGamePlay2DName);
  GameObject* layer = layerT ? layerT->gameObject() : overlay;

  // ---- the combo strip ----
  GameObject* stripObj = child(layer, "ComboUI", false);
  auto* strip = stripObj->AddComponent<ComboUI>();
  auto icon = [&](const char* name) { return child(stripObj, name, false)->AddComponent<eng::Image>(); };
  strip->Icon_0 = icon("Icon_0");
  strip->Icon_1 = icon("Icon_1");
  strip->Icon_2 = icon("Icon_2");
  // Switched on only now, with all three icons assigned, so nothing that runs on activation meets
  // an empty icon field. The icons themselves stay hidden.
  stripObj->SetActive(true);
  root.comboUI = strip;
  out.comboUI = strip;

  // ---- pause and exit ----
  GameObject* pauseObj = child(layer, "GamePauseUI", false);
  auto* pause = pauseObj->AddComponent<GamePauseUI>();
  // The handlers capture a reference and test it on each click, so a click that comes after the
  // panel is gone does nothing.
  eng::Ref<GamePauseUI> pauseRef(pause);
  onClick(child(pauseObj, "Button_Continue"), [pauseRef] {
    if (pauseRef) pauseRef->Click_Continue();
  });
  onClick(child(pauseObj, "Button_Restart"), [pauseRef] {
    if (pauseRef) pauseRef->Click_Restart();
  });
  onClick(child(pauseObj, "Button_MainMenu"), [pauseRef] {
    if (pauseRef) pauseRef->Click_MainMenu();
  });
  // Called explicitly because the panel stays switched off throughout this function.
  pause->RegisterWithBackKey();
  root.gamePauseUI = pause;
  out.gamePauseUI = pause;

  GameObject* gamePauseButtonObj = child(layer, "Button_GamePause", false);
  auto* gamePauseButton = gamePauseButtonObj->AddComponent<Button_GamePause>();
  gamePauseButton->gamePauseUI = pause;
  eng::Ref<Button_GamePause> gamePauseButtonRef(gamePauseButton);
  onClick(gamePauseButtonObj, [gamePauseButtonRef] {
    if (gamePauseButtonRef) gamePauseButtonRef->ClickButton();
  });
  // The button goes live after its panel and its click handler are in place.
  gamePauseButtonObj->SetActive(true);
  out.button_GamePause = gamePauseButton;

  // Unlike the button above, this one is left switched off, and only the returned struct carries
  // it; no field of the root is set.
  GameObject* menuPauseButtonObj = child(layer, "ButtonPause", false);
  auto* menuPauseButton = menuPauseButtonObj->AddComponent<ButtonPause>();
  eng::Ref<ButtonPause> menuPauseButtonRef(menuPauseButton);
  onClick(menuPauseButtonObj, [menuPauseButtonRef] {
    if (menuPauseButtonRef) menuPauseButtonRef->ClickButton();
  });
  out.buttonPause = menuPauseButton;

  GameObject* exitObj = child(layer, "ExitButton", false);
  auto* exit = exitObj->AddComponent<ExitButton>();
  // The picture stays hidden although the button around it is switched on below.
  exit->ImageGO = child(exitObj, "ImageGO", false);
  eng::Ref<ExitButton> exitRef(exit);
  onClick(exitObj, [exitRef] {
    if (exitRef) exitRef->ClickButton();
  });
  exitObj->SetActive(true);
  out.exitButton = exit;

  // ---- results ----
  GameObject* victoryObj = child(layer, "Result_TeamBattle_Panel", false);
  auto* victory = victoryObj->AddComponent<Result_TeamBattle_Panel>();
  victory->Text_Star = child(victoryObj, "Text_Star")->AddComponent<TextLabel>();
  victory->Team_Red = child(victoryObj, "Team_Red", false);
  victory->Team_Blue = child(victoryObj, "Team_Blue", false);
  eng::Ref<Result_TeamBattle_Panel> victoryRef(victory);
  onClick(child(victoryObj, "Button_OK"), [victoryRef] {
    if (victoryRef) victoryRef->Click_OK();
  });
  // The root has no reference set to this panel here; ConnectBattleExtras finds it by searching
  // the root's children.
  out.result_TeamBattle_Panel = victory;

  GameObject* mvpObj = child(layer, "Result_TheLastSurvivor_Panel", false);
  auto* mvp = mvpObj->AddComponent<Result_TheLastSurvivor_Panel>();
  mvp->Text_Star = child(mvpObj, "Text_Star")->AddComponent<TextLabel>();
  eng::Ref<Result_TheLastSurvivor_Panel> mvpRef(mvp);
  onClick(child(mvpObj, "Button_OK"), [mvpRef] {
    if (mvpRef) mvpRef->Click_OK();
  });
  root.result_TheLastSurvivor_Panel = mvp;
  out.result_TheLastSurvivor_Panel = mvp;

  // ---- effects and the tutorial switch ----
  auto* effects = rootObj->AddComponent<GameEffectManager>();
  // Effects are placed in the 3D part of the battle, or under the root object when there is none.
  GameObject* world = root.Transform_3D ? root.Transform_3D.get() : rootObj;
  effects->EffectPos = child(world, "EffectPos");
  root.gameEffectManager = effects;
  root.gameCameraEffectManager = rootObj->AddComponent<GameCameraEffectManager>();
  out.effectManager = child(rootObj, "EffectManager")->AddComponent<EffectManager>();
  auto* tutorial = rootObj->AddComponent<TutorialManager>();
  tutorial->Tutorial = child(layer, "Tutorial", false);
  root.tutorialManager = tutorial;
  // Has to come after the victory panel is built, since the connection searches for it below the
  // root.
  ConnectBattleExtras(root);
  return out;
}

void ConnectBattleExtras(GamePlay& root) {
  // Hooks someone has set already (a test, another front end) are kept, so connecting again at
  // every match installation changes nothing.
  MatchLinks& match = Seam<MatchLinks>();
  if (!match.showLastSurvivorPanel)
    match.showLastSurvivorPanel = [] {
      // The hook captures nothing and asks for the current battle root at each call, so it also
      // serves a root built later and does nothing while there is none.
      GamePlay* r = GamePlay::Instance();
      if (r && r->result_TheLastSurvivor_Panel) r->result_TheLastSurvivor_Panel->Show();
    };
  if (!match.hideLastSurvivorPanel)
    match.hideLastSurvivorPanel = [] {
      GamePlay* r = GamePlay::Instance();
      if (r && r->result_TheLastSurvivor_Panel) r->result_TheLastSurvivor_Panel->Hide();
    };
  if (!match.showRatingPrompt)
    match.showRatingPrompt = [] {
      // This prompt and the nickname panel belong to the menu root, not the battle root, so they
      // are looked up through Main.
      Main* m = Main::Instance();
      if (m && m->result_Comment_1_Panel) m->result_Comment_1_Panel->Show();
    };
  if (!match.showNicknamePanel)
    match.showNicknamePanel = [] {
      Main* m = Main::Instance();
      if (m && m->result_SetNickName_Panel) m->result_SetNickName_Panel->Show();
    };

  // The victory panel is built switched off, so the search has to take in inactive objects; hence
  // the true.
  auto* victory = root.gameObject()->GetComponentInChildren<Result_TeamBattle_Panel>(true);
  // The 10 vs 10 manager and the crown display may not exist at the first call. Each is skipped
  // while absent and gets the panel on a later call.
  if (victory && root.team10vs10Manager) root.team10vs10Manager->result_TeamBattle_Panel = victory;
  if (victory && root.crownUI) root.crownUI->result_TeamBattle_Panel = victory;
}
