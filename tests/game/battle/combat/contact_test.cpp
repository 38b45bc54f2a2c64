// Contact between spinners owned here: damage on every contact step, the shield, the defence,
// the knock-back and the dash bonus.
#include "CombatFixture.h"
#include "game/battle/character/GuardCollider.h"

namespace {

using State = GameCharacter::StateType;

class Contact : public OfflineArena {
 protected:
  // One physics step.
  void Step() { Frames(1, 0.02); }
};

}  // namespace

TEST_F(Contact, TwoBotsInContactLoseEnergyOnEveryContactStep) {
  GameCharacter* a = MakeBot({0, 8, 0}, "Bolt");
  GameCharacter* b = MakeBot({0, 8, 5}, "Nut");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Landed(*a, {0, 0, 0});
  Landed(*b, {1.0f, 0, 0});
  ASSERT_EQ(a->currentEnergy, 100);
  ASSERT_EQ(a->currentDamagePower, 10);
  ASSERT_EQ(a->currentDefencePower, 2);
  // Both bots' handlers act: each bot is hit twice per step, 10 - 2 each time.
  Step();
  EXPECT_EQ(a->currentEnergy, 84);
  EXPECT_EQ(b->currentEnergy, 84);
  EXPECT_EQ(a->currentStateType, State::Collision);
  EXPECT_TRUE(a->gameCharacterEffectController->fx_Hit_A->gameObject()->activeSelf());
  Step();
  EXPECT_EQ(a->currentEnergy, 68);
  EXPECT_EQ(b->currentEnergy, 68);
  // The knock-back pushes them apart (a to -x, b to +x) until they no longer touch.
  Frames(20, 0.02);
  EXPECT_LT(a->transform().position().x, -0.2f);
  EXPECT_GT(b->transform().position().x, 1.2f);
  const int left = a->currentEnergy;
  Frames(20, 0.02);
  EXPECT_EQ(a->currentEnergy, left);
  EXPECT_EQ(a->currentStateType, State::Idle);
  // The second push of the first step remembered the first push, whose direction stays.
  EXPECT_EQ(a->moveDir, eng::Vector3(-2, 0, 0));
  // Each spark hides 1 s after the last hit.
  Frames(40, 0.02);
  EXPECT_FALSE(a->gameCharacterEffectController->fx_Hit_A->gameObject()->activeSelf());
}

TEST_F(Contact, AShieldedSpinnerNeitherHurtsNorIsHurtAndAHitBelowTheDefenceOnlyKnocksBack) {
  GameCharacter* a = MakeBot({0, 8, 0}, "Bolt");
  GameCharacter* b = MakeBot({0, 8, 5}, "Nut");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  Landed(*a, {0, 0, 0});
  Landed(*b, {1.0f, 0, 0});
  b->isShield = true;
  Frames(5, 0.02);
  EXPECT_EQ(a->currentEnergy, 100);
  EXPECT_EQ(b->currentEnergy, 100);
  EXPECT_EQ(a->currentStateType, State::Idle);

  b->isShield = false;
  b->currentDefencePower = 50;
  Step();
  EXPECT_EQ(b->currentEnergy, 100);
  EXPECT_EQ(b->currentStateType, State::Collision);
  EXPECT_TRUE(b->gameCharacterEffectController->fx_Hit_A->gameObject()->activeSelf());
  EXPECT_EQ(a->currentEnergy, 84);
}

TEST_F(Contact, TheOwnPlayerAgainstItsOwnBotTakesTheBotsDamageAndGivesTheDashBonusOnce) {
  GameCharacter* me = MakeMine({0, 8, 0});
  GameCharacter* bot = MakeBot({0, 8, 5});
  ASSERT_NE(me, nullptr);
  ASSERT_NE(bot, nullptr);
  Landed(*me, {0, 0, 0});
  Landed(*bot, {1.0f, 0, 0});
  ASSERT_EQ(me->currentDamagePower, 14);
  ASSERT_EQ(me->currentDefencePower, 3);
  ASSERT_FLOAT_EQ(me->currentDashAttackDamagePower, 1.5f);
  ctx.button->Dash();
  ASSERT_TRUE(me->CanDashAttack);
  const int full = me->maxEnergy;

  // Only the player's handler acts: the player loses 10 - 3, the bot 14 x 1.5 - 2.
  Step();
  EXPECT_EQ(me->currentEnergy, full - 7);
  EXPECT_EQ(bot->currentEnergy, 100 - 19);
  EXPECT_FALSE(me->CanDashAttack);
  EXPECT_TRUE(me->gameCharacterEffectController->fx_Hit_B->gameObject()->activeSelf());
  // The second hit of the same dash does normal damage.
  Step();
  EXPECT_EQ(me->currentEnergy, full - 14);
  EXPECT_EQ(bot->currentEnergy, 100 - 19 - 12);
}

TEST_F(Contact, AGuardVolumePushesTheCharactersOwnedHereBackAndTakesABotsStarTarget) {
  eng::GameObject* guard = eng::GameObject::Create("Guard");
  guard->transform().setPosition({10, 3.5f, 10});
  guard->AddComponent<eng::BoxCollider>(eng::Vector3{4, 4, 4})->setIsTrigger(true);
  auto* volume = guard->AddComponent<GuardCollider>();
  volume->DirForce = {0, 0, -3};
  volume->context = &ctx;
  GameCharacter* bot = MakeBot({0, 8, 0});
  ASSERT_NE(bot, nullptr);
  Landed(*bot, {10, 0, 10});
  bot->gameCharacter_AI->StarPoint = guard;
  Step();
  EXPECT_EQ(bot->currentStateType, State::Collision);
  EXPECT_EQ(bot->moveDir, eng::Vector3(0, 0, -2));
  EXPECT_FALSE(bot->gameCharacter_AI->StarPoint);
  EXPECT_EQ(bot->currentEnergy, 100);
}
