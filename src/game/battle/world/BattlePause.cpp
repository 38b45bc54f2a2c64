/*
 * Handles the battle's pause buttons, its pause panel and the button for giving up. The panel owns
 * the time scale: Show sets it to 0, and each way out sets it back to 1 before anything else runs.
 * Effects on the match, sound and saved data go through ExtrasLinks.
 */
#include "game/battle/world/BattlePause.h"

#include "engine/core/Time.h"
#include "engine/timing/Timer.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/BattleExtrasLinks.h"
#include "game/menu/Game_Pause.h"
#include "game/menu/Main.h"
#include "game/menu/MenuLinks.h"

namespace {
const ExtrasLinks& links() { return Seam<ExtrasLinks>(); }
void click() { links().PlaySound(ExtrasSound::Click); }
}  // namespace

void ButtonPause::ClickButton() {
  links().SetMatchState(GameTimelineManager::State::GamePause);
  if (Main* m = Main::Instance(); m && m->game_Pause) m->game_Pause->Show();
}

void Button_GamePause::ClickButton() {
  if (gamePauseUI) gamePauseUI->Show();
}

// ---- the battle pause panel ---------------------------------------------------------------------------------

void GamePauseUI::Show() {
  click();
  eng::Time::setTimeScale(0);
  gameObject()->SetActive(true);
  links().SaveLocalData();
}

void GamePauseUI::Hide() {
  click();
  eng::Time::setTimeScale(1);
  gameObject()->SetActive(false);
}

void GamePauseUI::Click_Continue() {
  click();
  eng::Time::setTimeScale(1);
  Hide();
}

void GamePauseUI::Click_Restart() {
  click();
  // Time must run again before the match is rebuilt, since timers on scaled time would stand still
  // at scale 0. The old data and match are reset before the new start is called.
  eng::Time::setTimeScale(1);
  links().ResetGameDatas();
  links().ResetGame();
  links().CallGameStart();
  links().ShowInterstitialGuarded();
}

void GamePauseUI::Click_MainMenu() {
  click();
  eng::Time::setTimeScale(1);
  links().ResultClickMain();
}

void GamePauseUI::RegisterWithBackKey() {
  eng::Ref<GamePauseUI> self(this);
  Seam<MenuLinks>().panel[static_cast<size_t>(MenuPanel::GamePause)] = [self]() -> MenuPanelHandle {
    // The back key asks for the panel at the time of the press; an empty handle tells it that the
    // panel no longer exists.
    if (!self) return {};
    return {self->gameObject(), [self] {
              if (self) self->Hide();
            }};
  };
}

// ---- the exit button ----------------------------------------------------------------------------------------

void ExitButton::OnEnable() {
  if (ImageGO) ImageGO->SetActive(false);
  OnlyOne = false;
  eng::Ref<ExitButton> self(this);
  eng::Timer::Once(
      kLockSeconds,
      [self] {
        if (!self) return;
        if (self->ImageGO) self->ImageGO->SetActive(true);
        self->OnlyOne = true;
      },
      eng::TimeKind::Scaled, this)
      .Detach();
}

void ExitButton::ClickButton() {
  if (!OnlyOne) return;
  // Cleared before the defeat is sent, so further clicks do nothing until an unlock sets it again.
  OnlyOne = false;
  if (GameCharacter* own = links().OwnCharacter()) links().Dead(*own);
}
