#pragma once
// On-screen controls and displays of an earlier battle prototype: a combo counter with a time
// window, dash and attack buttons with a radial cooldown fill, a speed-up button, a level-up
// panel, a gauge bar, a target marker and the special-weapon records. Nothing in the arena game
// places them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

class LocalizationItem;

class ComboManager : public eng::Component {
 public:
  static constexpr int kShownSteps = 7;
  int comboCount = 0;
  float comboTime = 3;
  float comboDamage = 0.1f;  // kept, not used here
  bool comboContinue = false;
  std::vector<eng::Ref<eng::GameObject>> ComboImgs;
  eng::Subscription timer;

  // Count 0, the window and damage from the balance values "comboTime" and "comboDamage", every
  // step image hidden; a running window is left running.
  void Reset();
  void AddCombo();

 private:
  void HideAll();
};

// The cooldown button's common state; the dash and attack buttons differ in their timings.
class CooldownButton : public eng::Component {
 public:
  bool isRun = false;
  bool isRunButton = false;
  float m_MoveVariable = 0;
  eng::Ref<eng::Image> circleImg;

  void OnEnable() override {
    isRun = false;
    isRunButton = false;
  }

 protected:
  void Run(float cooldownSeconds, float runSeconds);

 private:
  eng::Tweener fill_;
};

class DashButton : public CooldownButton {
 public:
  void ClickButton();
};

class AttackButton : public CooldownButton {
 public:
  static constexpr float kCooldownSeconds = 5;
  static constexpr float kRunSeconds = 2;
  void ClickButton();
};

class Button_SpeedUp : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Button;
  float speedUpScale = 5;
  double speedUpShowTime = 5.0;
  eng::Subscription CheckTimerDispose;

  void CheckTimer();
  void ClickButton();
  // Cancels the show timer, hides the button and puts back the time scale found at the click.
  void OnDisable() override;

 private:
  double scaleBefore_ = 1;
  bool raised_ = false;
};

class InGameLvUp : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Exp;
  eng::Ref<eng::GameObject> LvUp;
  eng::Ref<eng::Image> ExpBarGauge;
  eng::Ref<LocalizationItem> SkillPoint;
  eng::Ref<eng::TextWidget> AtkPoint, HPPoint, DashGaugePoint, AttackDelayPoint;
  eng::Ref<LocalizationItem> Lv_Value;
  eng::Ref<eng::GameObject> LvMax_Value;

  void SetSkillUpButton();
  void SetLevelGauge();
  void AddExp() {}
  void Click_Attack() {}
  void Click_HP() {}
  void Click_DashGauge() {}
  void Click_AttackDelay() {}
};

class GaugeBar : public eng::Component {
 public:
  eng::Ref<eng::Image> Gauge;
  void SetGauge(float g) {
    if (Gauge) Gauge->setFillAmount(g);
  }
};

class TargetController : public eng::Component {
 public:
  eng::Ref<eng::GameObject> TargetIcon;
  void EnableTarget() {
    if (TargetIcon && !TargetIcon->activeSelf()) TargetIcon->SetActive(true);
  }
  void DisableTarget() {
    if (TargetIcon && TargetIcon->activeSelf()) TargetIcon->SetActive(false);
  }
};

class SpecialItemButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> MachineGunIcon, BazzokaIcon, BombIcon;
};

class WeaponManager : public eng::Component {
 public:
  enum class SpecialItemType { None = 0, MachineGun = 1, Bazzoka = 2, Bomb = 3 };
  eng::Ref<SpecialItemButton> specialItemButton;
};

class SpecialAttack : public eng::Component {
 public:
  WeaponManager::SpecialItemType specialItemType = WeaponManager::SpecialItemType::None;
  void Active_SpecialAttack() {}
};
