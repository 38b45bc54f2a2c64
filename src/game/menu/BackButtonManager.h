#pragma once
// The device back key of the main scene (`GamePlay.backButtonManager`). Each press walks one fixed
// list of popups and panels in priority order and acts on the first one that is open: it closes
// the most important open popup or panel, and when nothing is open on the menu it opens or closes
// the exit question. It keeps no history of what was opened.
//
// The list is the table kWalk in BackButtonManager.cpp, one row per step. Popups of the popup
// manager are found through its cache (open = made and its object active), so a popup's class only
// has to derive from UIPopUp for its row to reach it. Panels that other parts bring are found
// through MenuLinks (MenuPanel); a panel whose link is not set yet is passed over. The four tab
// pages come from the bottom tab bar. Some rows only stop the walk (the chest result, the result
// panel, a match on screen); the pause panel's row closes it and lets the walk go on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class Main_Exit_Panel;

class BackButtonManager : public eng::Component {
 public:
  eng::Ref<Main_Exit_Panel> main_Exit_Panel;
  // The on-screen stick; while it is active the exit question is not offered. The battle root's
  // stick when left unset.
  eng::Ref<eng::GameObject> Joystick;
  // Stands for the menu; while it is inactive the exit question is not offered.
  eng::Ref<eng::GameObject> main;
  eng::Ref<eng::GameObject> main_Rank_Panel;
  eng::Ref<eng::GameObject> main_Settings_Panel;
  // The cross-promotion popup, found by name the first time the key finds it on screen.
  eng::Ref<eng::GameObject> popUp_CrossPromotion_Normal;

  static constexpr const char* kCrossPromotionName = "PopUp_CrossPromotion_Normal";
  static constexpr int kStepCount = 52;

  // Becomes the battle root's back-key manager when it has none.
  void Awake() override;
  void Start() override;
  // Runs the walk once when the back key went down this frame.
  void Update() override;

  // The walk, once.
  void CheckBackButton();

  // The step the last walk acted or stopped on (1..52), 0 before the first walk, and what it did.
  int LastStep() const { return lastStep_; }
  const std::string& LastAction() const { return lastAction_; }
  // The row of a step (1..52) as text ("11 Main_Shop_ChestBox_BType1004_1..."), for traces.
  static std::string DescribeStep(int step);

 private:
  int lastStep_ = 0;
  std::string lastAction_;
};
