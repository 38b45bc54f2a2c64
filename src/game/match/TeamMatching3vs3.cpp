/*
 * Drives the menu's 3 vs 3 search as a loop: the start button reports the click, copies the play
 * level and runs two injected callbacks, and the no-match popup's OK button feeds back into that
 * same click. The searching popup only shows a count pushed to it from outside.
 */
#include "game/match/TeamMatching3vs3.h"

#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalizationItem.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"

void Main_SearchingForPlayers::Show() { gameObject()->SetActive(true); }

void Main_SearchingForPlayers::Hide() { gameObject()->SetActive(false); }

void Main_SearchingForPlayers::SetUserCountText(int count) {
  if (!Text_UserCount) return;
  Text_UserCount->key = kTextKey;
  Text_UserCount->SetText(count, kPlayers);
}

void Main_SearchingForPlayers_Not::Show() { gameObject()->SetActive(true); }

void Main_SearchingForPlayers_Not::Hide() { gameObject()->SetActive(false); }

void Main_SearchingForPlayers_Not::OKButton() {
  Hide();
  if (button_Start_TeamBattle) button_Start_TeamBattle->Click_Button();
}

void Button_Start_TeamBattle::Click_Button() {
  GameStart* app = GameStart::Instance();
  if (app && app->gameSoundManager) app->gameSoundManager->PlayClick();
  if (app && app->analyticsEventsManager) app->analyticsEventsManager->LogEvent_UI(kEventCategory, kEventItem);
  GamePlay* root = GamePlay::Instance();
  // The level and the find type are set before the start callback runs, so the start path already
  // sees both. Without a battle root the level is left as it was.
  if (app && app->gameLocalDataManager && root && root->gamePlayManager)
    root->gamePlayManager->PlayLevel = app->gameLocalDataManager->CurrentLevel.value();
  if (setFindTypeJoin) setFindTypeJoin();
  if (gameStart_TeamBattle3vs3) gameStart_TeamBattle3vs3();
}
