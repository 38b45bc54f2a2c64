/*
 * Runs the combo window, the button cooldowns, the temporary speed-up and the swap between
 * experience gauge and level-up button. Clicks and hits change a few flags and start timers or
 * tweens, whose callbacks later undo the change. The combo reads its settings from the balance
 * data, while the dash button takes its timings from the player's own character at the click.
 */
#include "game/legacy/PrototypeControls.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/timing/Timer.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameStart.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"

namespace {

// Falls back when the app root, the balance manager, the key or a leading number is missing.
// std::from_chars stops at the first character that does not fit, so "0.5x" still yields 0.5.
float BalanceFloat(const char* key, float fallback) {
  GameStart* app = GameStart::Instance();
  BalanceDataManager* balance = app ? app->balanceDataManager.get() : nullptr;
  const std::optional<std::string> v = balance ? balance->GetData(key) : std::nullopt;
  if (!v) return fallback;
  float out = fallback;
  const char* end = v->data() + v->size();
  if (std::from_chars(v->data(), end, out).ec != std::errc()) return fallback;
  return out;
}

}  // namespace

void ComboManager::HideAll() {
  for (auto& img : ComboImgs)
    if (img) img->SetActive(false);
}

void ComboManager::Reset() {
  comboCount = 0;
  // The present value is passed as the fallback, so a missing balance entry leaves the setting as
  // it was.
  comboTime = BalanceFloat("comboTime", comboTime);
  comboDamage = BalanceFloat("comboDamage", comboDamage);
  HideAll();
}

void ComboManager::AddCombo() {
  if (comboContinue) {
    ++comboCount;
    // Step images are indexed from 0: the 7th hit shows image 6, while an 8th still counts but
    // shows nothing more.
    if (comboCount <= kShownSteps && comboCount - 1 < static_cast<int>(ComboImgs.size()) && ComboImgs[comboCount - 1])
      ComboImgs[comboCount - 1]->SetActive(true);
  } else {
    comboContinue = true;
    comboCount = 1;
    if (!ComboImgs.empty() && ComboImgs[0]) ComboImgs[0]->SetActive(true);
  }
  // Started on each hit, so the window is measured from the latest one; when it fires, the next
  // hit begins again at 1.
  timer = eng::Timer::Once(comboTime, [this] {
    comboContinue = false;
    comboCount = 0;
    HideAll();
  });
  eng::LogDebug("leftover", "AddCombo / comboCount = " + std::to_string(comboCount));
}

// Starts two independent clocks. With the attack button's 5 and 2 seconds, isRun drops after 2 and
// isRunButton, which blocks clicks, after 5. The callbacks hold a Ref and test it, because they
// can fire after the button is gone.
void CooldownButton::Run(float cooldownSeconds, float runSeconds) {
  isRunButton = true;
  isRun = true;
  m_MoveVariable = 0;
  eng::Ref<CooldownButton> self = this;
  fill_ = eng::Tweens::To(0.0f, 1.0f, cooldownSeconds,
                          [self](float v) {
                            if (CooldownButton* b = self.get()) {
                              b->m_MoveVariable = v;
                              if (b->circleImg) b->circleImg->setFillAmount(v);
                            }
                          })
              .SetTarget(this)
              .OnComplete([self] {
                if (CooldownButton* b = self.get()) b->isRunButton = false;
              });
  // The run's end is not kept: it cannot be cancelled.
  eng::Timer::Once(runSeconds, [self] {
    if (CooldownButton* b = self.get()) b->isRun = false;
  }).Detach();
}

void DashButton::ClickButton() {
  GamePlay* root = GamePlay::Instance();
  GameCharacterManager* characters = root ? root->gameCharacterManager.get() : nullptr;
  GameCharacter* own = characters ? characters->gameCharacter.get() : nullptr;
  // Checked before the logs and Run, which read the delay and dash time from the character.
  if (!own || isRunButton) return;
  eng::LogDebug("leftover", "dashDelayTime = " + std::to_string(own->dashDelayTime));
  eng::LogDebug("leftover", "dashTime = " + std::to_string(own->dashTime));
  Run(own->dashDelayTime, own->dashTime);
}

void AttackButton::ClickButton() {
  if (isRunButton) return;
  Run(kCooldownSeconds, kRunSeconds);
}

void Button_SpeedUp::CheckTimer() {
  if (Button) Button->SetActive(false);
  eng::Ref<Button_SpeedUp> self = this;
  CheckTimerDispose = eng::Timer::Once(speedUpShowTime, [self] {
    if (Button_SpeedUp* b = self.get(); b && b->Button) b->Button->SetActive(true);
  });
}

void Button_SpeedUp::ClickButton() {
  // The scale is saved on the first click alone. A second click at scale 5 would otherwise save 5,
  // and OnDisable would put that back instead of the normal speed.
  if (!raised_) scaleBefore_ = eng::Time::timeScale();
  raised_ = true;
  eng::Time::setTimeScale(speedUpScale);
  // Drops a pending show, which would bring the button back after the click.
  CheckTimerDispose.Dispose();
  if (Button) Button->SetActive(false);
}

void Button_SpeedUp::OnDisable() {
  CheckTimerDispose.Dispose();
  if (Button) Button->SetActive(false);
  if (raised_) {
    eng::Time::setTimeScale(scaleBefore_);
    raised_ = false;
  }
}

// The counterpart of SetLevelGauge: one shows what the other hides, and activeSelf is tested so
// SetActive runs on a real change only.
void InGameLvUp::SetSkillUpButton() {
  if (Exp && Exp->activeSelf()) Exp->SetActive(false);
  if (LvUp && !LvUp->activeSelf()) LvUp->SetActive(true);
}

void InGameLvUp::SetLevelGauge() {
  if (Exp && !Exp->activeSelf()) Exp->SetActive(true);
  if (LvUp && LvUp->activeSelf()) LvUp->SetActive(false);
}
