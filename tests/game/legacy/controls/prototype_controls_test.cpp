// The battle prototype's controls on the engine's game clock: the combo window, the two cooldown
// buttons and the speed-up button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Widgets.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/legacy/PrototypeControls.h"

using namespace eng;

namespace {

class LeftoverPrototype : public ::testing::Test {
 protected:
  Engine engine;
  // The time scale is static and outlives the engine, so it is reset on both sides of a test.
  // Otherwise the 5 set by the speed-up button could leak into the next one.
  void SetUp() override { Time::setTimeScale(1); }
  void TearDown() override { Time::setTimeScale(1); }
  void Wait(double seconds) {
    const double end = Time::time() + seconds;
    while (Time::time() < end - 1e-9) engine.Step(0.05);
  }
};

TEST_F(LeftoverPrototype, HitsWithinTheWindowCountUpAndAQuietWindowResets) {
  auto* obj = GameObject::Create("ComboManager");
  ComboManager* combo = obj->AddComponent<ComboManager>();
  for (int i = 0; i < 8; ++i) combo->ComboImgs.push_back(GameObject::Create("Combo_" + std::to_string(i), obj));
  // Hits come 1 s apart, inside the 1.5 s window, and each hit opens the window anew; otherwise
  // the count would fall back before reaching 8.
  combo->comboTime = 1.5f;
  combo->Reset();  // no balance set here: the window stays as set
  auto shown = [&] {
    int n = 0;
    for (auto& img : combo->ComboImgs) n += img->activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 0);
  for (int hit = 1; hit <= 8; ++hit) {
    combo->AddCombo();
    EXPECT_EQ(combo->comboCount, hit);
    Wait(1);
  }
  EXPECT_EQ(shown(), 7) << "the eighth hit shows no new image";
  EXPECT_TRUE(combo->comboContinue);
  // 1 s has already passed since the last hit, so this brings the quiet time to 1.6 s, just over
  // the window.
  Wait(0.6);
  EXPECT_EQ(combo->comboCount, 0);
  EXPECT_FALSE(combo->comboContinue);
  EXPECT_EQ(shown(), 0);
}

TEST_F(LeftoverPrototype, CooldownButtonsIgnoreClicksWhileCoolingAndEndTheirRunFirst) {
  auto* obj = GameObject::Create("Buttons");
  AttackButton* attack = obj->AddComponent<AttackButton>();
  attack->circleImg = GameObject::Create("Circle", obj)->AddComponent<Image>();
  attack->ClickButton();
  // Two flags with different lifetimes: isRun covers the attack itself, isRunButton the longer
  // cooldown during which clicks are ignored.
  EXPECT_TRUE(attack->isRun);
  EXPECT_TRUE(attack->isRunButton);
  Wait(1);
  const float progress = attack->m_MoveVariable;
  EXPECT_GT(progress, 0);
  EXPECT_LT(progress, 1);
  EXPECT_FLOAT_EQ(attack->circleImg->fillAmount(), progress);
  attack->ClickButton();  // ignored: the fill goes on
  // A restarted cooldown would have put the fill back to 0.
  EXPECT_GE(attack->m_MoveVariable, progress);
  Wait(1.05);
  EXPECT_FALSE(attack->isRun) << "the run ends at 2 s";
  EXPECT_TRUE(attack->isRunButton);
  // This makes 5.05 s since the click, by which time the cooldown is over and the circle is full
  // again.
  Wait(3);
  EXPECT_FALSE(attack->isRunButton);
  EXPECT_FLOAT_EQ(attack->circleImg->fillAmount(), 1);

  // The dash button needs the own character and takes its timings.
  DashButton* dash = obj->AddComponent<DashButton>();
  dash->ClickButton();
  EXPECT_FALSE(dash->isRun) << "no own character: nothing";
  auto* root = GameObject::Create("GamePlay");
  GamePlay* play = root->AddComponent<GamePlay>();
  play->gameCharacterManager = root->AddComponent<GameCharacterManager>();
  GameCharacter* own = GameObject::Create("Own", root)->AddComponent<GameCharacter>();
  // The dash lasts 1 s and its cooldown 3 s, both counted from the click, which is why the checks
  // come at 1.05 s and 3.05 s.
  own->dashDelayTime = 3;
  own->dashTime = 1;
  play->gameCharacterManager->gameCharacter = own;
  // The new battle root records itself in this frame; the dash button can find the own character
  // only after that.
  engine.Step(0.05);
  dash->ClickButton();
  EXPECT_TRUE(dash->isRun);
  Wait(1.05);
  EXPECT_FALSE(dash->isRun);
  EXPECT_TRUE(dash->isRunButton);
  Wait(2);
  EXPECT_FALSE(dash->isRunButton);
}

TEST_F(LeftoverPrototype, SpeedUpRaisesTheTimeScaleAndDisablingPutsItBack) {
  auto* obj = GameObject::Create("Button_SpeedUp");
  Button_SpeedUp* speed = obj->AddComponent<Button_SpeedUp>();
  speed->Button = GameObject::Create("Button", obj);
  speed->CheckTimer();
  EXPECT_FALSE(speed->Button->activeSelf());
  Wait(5.05);
  EXPECT_TRUE(speed->Button->activeSelf()) << "shown again after speedUpShowTime";
  speed->ClickButton();
  EXPECT_DOUBLE_EQ(Time::timeScale(), 5);
  EXPECT_FALSE(speed->Button->activeSelf());
  // The scale is already 5 at this click. Were it stored as the one to restore, disabling the
  // button would leave the game at 5.
  speed->ClickButton();
  speed->setEnabled(false);
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1) << "the scale found at the first click";
}

}  // namespace
