#pragma once
// Idle gold: while the main page of the menu shows, every 0.8 s the idle-gold upgrade's amount
// (row 13 of the upgrade table at upgrade level 13) goes into a buffer and a pooled "+amount"
// label (GoldUp, pool "MainPoolManager") rises at IdleGameGoldUpPos. The buffer is committed to
// the coins every 75th tick and at every tab click, match start and pause.
//
// The manager watches the menu itself: the ticking starts when the main page comes to show (the
// start-up's end, the last tab page closing, a match's return, a focus) and ends, committing,
// when it stops showing (a tab opens, a match starts, a pause).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "engine/view/View.h"

class GoldUp : public eng::Component {
 public:
  static constexpr const char* kTemplate = "GoldUp";
  static constexpr const char* kPool = "MainPoolManager";

  eng::Ref<eng::Animator> mAnimator;
  eng::Ref<eng::Label> GoldText;
  eng::Subscription ShowTextTimer;

  void ShowText(double count);
  // Registers the "GoldUp" template with the pool once.
  static void RegisterTemplate();
};

class IdleGameManager : public eng::Component {
 public:
  static constexpr double kTickSeconds = 0.8;
  static constexpr int kCommitTicks = 75;

  eng::Ref<eng::GameObject> IdleGameGoldUpPos;
  bool IdleTrigger = true;
  eng::Subscription IdleGetTimer;
  double getCoinCount = 0;
  int saveLocalCount = 0;

  // Whether the main page shows; the menu's own reading when unset (see MainPageShows).
  std::function<bool()> mainPageShows;

  void Idle_Start();
  void Idle_End();
  void GetIdleCoin();
  void SaveLocalCoin();
  void Click_IdleTouchArea() {}

  // The tick amount: BaseStatus + LvUpStatus × (level − 1), single precision, of row 13.
  static double TickAmount();
  // The menu is started, its UI and main page are on, no tab page is open, no pause is in effect
  // and no match runs.
  static bool MainPageShows();

  void Update() override;

 private:
  void Tick();
  bool watching_ = false;
  bool shown_ = false;
};
