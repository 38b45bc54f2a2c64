/*
 * Answers the menu frame's requests through replaceable functions: a link that is set takes the
 * whole call, otherwise a default reads the battle or menu root, logs a line or does nothing. The
 * roots are looked up on each call, so a default follows whichever root exists at that moment.
 */
#include "game/menu/MenuLinks.h"

#include "engine/core/Log.h"
#include "game/app/GameStart.h"
#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayScene.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/menu/Main.h"
#include "game/menu/Main_Bottom_Panel.h"

const char* MenuPanelName(MenuPanel p) {
  switch (p) {
    case MenuPanel::RewardGold: return "main_RewardGold";
    case MenuPanel::RewardGold_OffLine: return "main_RewardGold_OffLine";
    case MenuPanel::Rank: return "main_Rank_Panel";
    case MenuPanel::SetNickName: return "main_SetNickName";
    case MenuPanel::Result_Comment_1: return "result_Comment_1_Panel";
    case MenuPanel::Result_Comment_2: return "result_Comment_2_Panel";
    case MenuPanel::GamePause: return "gamePauseUI";
    case MenuPanel::Result: return "result_Panel";
    case MenuPanel::Count: break;
  }
  // Reached for Count and for values outside the enum.
  return "?";
}

MenuPanelHandle MenuLinks::Panel(MenuPanel p) const {
  // As an unsigned index, a negative value becomes very large, so the one bound check covers both
  // ends; Count equals the array's size and gives an empty handle too.
  size_t i = static_cast<size_t>(p);
  if (i >= panel.size() || !panel[i]) return {};
  return panel[i]();
}

bool MenuLinks::MatchRunning() const {
  if (matchRunning) return matchRunning();
  GamePlay* root = GamePlay::Instance();
  return root && root->gameTimelineManager &&
         root->gameTimelineManager->CurrentState() == GameTimelineManager::State::GamePlay;
}

void MenuLinks::ForceGameOver() const {
  // A game over belongs to a running match: at the menu (the match already ended, or never
  // started) there is none to force, and a second one would show another result.
  if (!MatchRunning()) {
    eng::LogInfo("menu", "GameOver_Force: no match to end");
    return;
  }
  if (forceGameOver) return forceGameOver();
  if (GamePlay* root = GamePlay::Instance(); root && root->gameClearManager)
    return root->gameClearManager->GameOver_Force();
  // Reached when the matchRunning link reports a match but there is no battle root or clear
  // manager to end it.
  eng::LogInfo("menu", "GameOver_Force: no match to end");
}

void MenuLinks::SaveIdleCoin() const {
  if (saveIdleCoin) saveIdleCoin();
}

SettingsLoginButtons MenuLinks::LoginButtons() const {
  // Without the link all five button pointers are null.
  return settingsLoginButtons ? settingsLoginButtons() : SettingsLoginButtons{};
}

eng::GameObject* MenuLinks::GamePlay2D() const { return gamePlay2D ? gamePlay2D() : FindGamePlay2D(); }

void MenuLinks::ReConnectChat() const {
  if (reConnectChat) return reConnectChat();
  eng::LogInfo("menu", "Zarq_ChatManager.ReConnect: no chat client yet");
}

void MenuLinks::ShowShopPage() const {
  // The default shows the shop page directly and not through the tab bar's Open, so it neither
  // hides the other pages nor saves the idle gold.
  if (showShopPage) return showShopPage();
  Main* m = Main::Instance();
  if (m && m->main_Bottom_Panel && m->main_Bottom_Panel->main_Shop_Panel) m->main_Bottom_Panel->main_Shop_Panel->Show();
}
