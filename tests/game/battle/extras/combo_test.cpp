// Orb combos on the own character of an offline room: counting and the strip, the three boosts and
// their restore, the golem, and the orbs on the ground (pickup, removal, sinking).
#include <gtest/gtest.h>

#include <limits>

#include "ExtrasFixture.h"
#include "engine/core/Transform.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/world/ComboUI.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/Orb.h"

using CT = GameCharacterComboController::ComboType;

namespace {

// Fixture around one own character. Most tests feed orbs straight into its combo controller with
// Add; the last two create real Orb objects in the room. What the player would see or hear is read
// back through Strip, guide and the recorders of the contexts.
class Combos : public ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    // In each row the second entry is the factor of the boost and the third its length in seconds.
    // Red doubles for 5 s, blue gives one and a half times for 5 s, green one and a half times for
    // 10 s. The rows are in place before Own() makes the character; a test that changes one later
    // has to call Init again.
    chars.texts["Orb_1"] = R"(["0","2","5"])";
    chars.texts["Orb_2"] = R"(["0","1.5","5"])";
    chars.texts["Orb_3"] = R"(["0","1.5","10"])";
    chars.localized["Message_003"] = "Red!";
    chars.localized["Message_004"] = "Blue!";
    chars.localized["Message_005"] = "Green!";
    Seam<ComboLinks>().showGuideText = [this](const std::string& t) { guide.push_back(t); };
    gc = Own();
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests use gc and
    // combo without checking them again.
    ASSERT_NE(gc, nullptr);
    combo = gc->gameCharacterComboController.get();
    ASSERT_NE(combo, nullptr);
  }
  void Add(CT colour, int times = 1) {
    for (int i = 0; i < times; ++i) combo->AddCombo(static_cast<int>(colour));
  }
  // Sprite names of the icons that are switched on, in the order Icon_0 to Icon_2. An empty result
  // means the strip shows nothing, whatever sprites the hidden icons still hold.
  std::vector<std::string> Strip() const {
    std::vector<std::string> out;
    for (auto* icon : {&extras.comboUI->Icon_0, &extras.comboUI->Icon_1, &extras.comboUI->Icon_2})
      if ((*icon)->gameObject()->activeSelf()) out.push_back((*icon)->sprite().name);
    return out;
  }

  GameCharacter* gc = nullptr;
  GameCharacterComboController* combo = nullptr;
  std::vector<std::string> guide;
};

TEST_F(Combos, RedRedBlueRestartsTheCountWithOneBlueIcon) {
  Add(CT::Red, 2);
  EXPECT_EQ(combo->CurrentComboType, CT::Red);
  EXPECT_EQ(combo->GetComboCount, 2);
  EXPECT_EQ(Strip(), (std::vector<std::string>{ComboUI::kRedSprite, ComboUI::kRedSprite}));
  Add(CT::Blue);
  EXPECT_EQ(combo->CurrentComboType, CT::Blue);
  EXPECT_EQ(combo->GetComboCount, 1);
  EXPECT_EQ(Strip(), (std::vector<std::string>{ComboUI::kBlueSprite}));
  // Values that are no colour are not orbs.
  combo->AddCombo(0);
  combo->AddCombo(5);
  EXPECT_EQ(combo->GetComboCount, 1);
}

// The three colours run one after another on the same character, so each pass also relies on the
// one before having ended in None with its stat restored.
TEST_F(Combos, EachColourBoostsItsStatAndPutsTheSavedValueBack) {
  struct Case {
    CT colour;
    CT playing;
    // Pointers to members let one loop body read and write a different stat and effect for each
    // colour.
    int GameCharacter::*stat;
    int before;
    int boosted;
    double seconds;
    const char* guideText;
    eng::Ref<eng::ParticleSystem> GameCharacterEffectController::*fx;
  };
  // Boosted values follow from the rows in SetUp: 12 * 2 = 24, 7 * 1.5 = 10.5 cut to 10, and 100 *
  // 1.5 = 150.
  const Case cases[] = {
      {CT::Red, CT::Playing_Red, &GameCharacter::currentDamagePower, 12, 24, 5, "Red!",
       &GameCharacterEffectController::fx_Orb_Fire},
      {CT::Blue, CT::Playing_Blue, &GameCharacter::currentDefencePower, 7, 10, 5, "Blue!",
       &GameCharacterEffectController::fx_Orb_Blue},
      {CT::Green, CT::Playing_Green, &GameCharacter::maxEnergy, 100, 150, 10, "Green!",
       &GameCharacterEffectController::fx_Orb_Green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.colour));
    guide.clear();
    // The starting value has to be written before the third orb, because that orb saves the stat
    // and applies the boost at once.
    gc->*c.stat = c.before;
    gc->currentEnergy = 80;
    eng::ParticleSystem* fx = (gc->gameCharacterEffectController.get()->*c.fx).get();
    ASSERT_NE(fx, nullptr);
    Add(c.colour, 3);
    EXPECT_EQ(combo->CurrentComboType, c.playing);
    EXPECT_EQ(gc->*c.stat, c.boosted);
    EXPECT_EQ(guide, (std::vector<std::string>{c.guideText}));
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(fx->isPlaying());
    if (c.colour == CT::Green) {
      // Green raises the energy by as much as the maximum grew: 150 - 100 = 50, so 80 becomes 130.
      EXPECT_EQ(gc->currentEnergy, 130);
      EXPECT_FLOAT_EQ(gc->StatusInfo->EnergyBar->value(), 130.0f / 150.0f);
    } else {
      EXPECT_EQ(gc->currentEnergy, 80);
      // Whatever changes the stat meanwhile, the end writes the value saved at the start.
      gc->*c.stat += 5;
    }
    // An orb during the combo is used up without counting.
    Add(c.colour);
    EXPECT_EQ(combo->CurrentComboType, c.playing);

    // The two waits bracket the end of the boost by 0.2 s on either side: for red still playing at
    // 4.8 s, over at 5.2 s.
    Seconds(c.seconds - 0.2);
    EXPECT_EQ(combo->CurrentComboType, c.playing);
    Seconds(0.4);
    EXPECT_EQ(combo->CurrentComboType, CT::None);
    EXPECT_EQ(combo->GetComboCount, 0);
    // Red stood at 24 + 5 = 29 just before the end. Dividing by the factor again would give 14, so
    // reading 12 proves that the saved value was written.
    EXPECT_EQ(gc->*c.stat, c.before);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(Strip().empty());
    if (c.colour == CT::Green) {
      // With the maximum back at 100 the 130 energy no longer fits and is cut to 100, which fills
      // the bar.
      EXPECT_EQ(gc->currentEnergy, 100);
      EXPECT_FLOAT_EQ(gc->StatusInfo->EnergyBar->value(), 1.0f);
    }
  }
}

TEST_F(Combos, ABoostOfAStatNearTheIntLimitSaturatesInsteadOfWrapping) {
  // A maximum energy (or damage, or defence) that a copy was given at the top of the range: the
  // boost stays at the limit and the green combo's energy gain neither wraps nor passes the maximum.
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    CT colour;
    int GameCharacter::*stat;
  };
  const Case cases[] = {{CT::Red, &GameCharacter::currentDamagePower},
                        {CT::Blue, &GameCharacter::currentDefencePower},
                        {CT::Green, &GameCharacter::maxEnergy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.colour));
    const bool green = c.colour == CT::Green;
    // Ten below the limit, either factor leaves the int range: even 1.5 times the value is about
    // 3.2 billion, against a limit of about 2.1 billion.
    gc->*c.stat = kTop - 10;
    if (green) gc->currentEnergy = kTop - 20;
    const int energy = gc->currentEnergy;
    Add(c.colour, 3);
    EXPECT_EQ(gc->*c.stat, kTop);
    if (green) {
      // The maximum can grow by just 10 here, so the gain is checked by its bounds: more than
      // before, yet not above the maximum. A wrapped sum would be negative and fail the first
      // check.
      EXPECT_GT(gc->currentEnergy, energy);
      EXPECT_LE(gc->currentEnergy, gc->maxEnergy);
    } else {
      EXPECT_EQ(gc->currentEnergy, energy);
    }
    // Eleven seconds outlast the longest boost, green's 10, so one wait serves all three colours.
    Seconds(11);
    EXPECT_EQ(gc->*c.stat, kTop - 10);
    EXPECT_LE(gc->currentEnergy, gc->maxEnergy);
    gc->maxEnergy = 100;
    gc->currentEnergy = 100;
  }
}

TEST_F(Combos, AGolemCountsNoCombo) {
  Seam<ComboLinks>().isTransformation = [](GameCharacter&) { return true; };
  const int damage = gc->currentDamagePower;
  // Each repeat of a colour finds the golem and starts the count over.
  Add(CT::Red, 2);
  EXPECT_EQ(combo->CurrentComboType, CT::None);
  EXPECT_EQ(combo->GetComboCount, 0);
  // The first red counts one and the second resets to None, so four more are two such pairs and
  // the count never gets to three.
  Add(CT::Red, 4);
  EXPECT_FALSE(combo->IsPlaying());
  EXPECT_EQ(gc->currentDamagePower, damage);
  EXPECT_TRUE(guide.empty());
}

TEST_F(Combos, AnUnreadableRowStartsNoBoost) {
  // The entry where the factor belongs is no number. Init must run again because the character was
  // made with the good row from SetUp.
  chars.texts["Orb_1"] = R"(["0","x"])";
  combo->Init();
  const int damage = gc->currentDamagePower;
  Add(CT::Red, 3);
  EXPECT_EQ(combo->CurrentComboType, CT::None);
  EXPECT_EQ(gc->currentDamagePower, damage);
  EXPECT_FALSE(chars.reports.empty());
}

TEST_F(Combos, ATakenOrbCountsOnceLeavesAtOnceAndIsRemovedByTheMaster) {
  Orb* orb = RoomObject<Orb>("ComboOrbs/Orb_Blue", {rt::Value(eng::Vector3{30, 0, 40})});
  ASSERT_NE(orb, nullptr);
  // The Ref turns false once the orb is destroyed, while the raw pointer would dangle. After the
  // removal the test therefore looks at ref alone.
  eng::Ref<Orb> ref(orb);
  EXPECT_EQ(orb->transform().parent(), &root->groundItemManager->ComboPos->transform());
  EXPECT_FLOAT_EQ(orb->transform().localPosition().y, -5.0f);
  Seconds(0.6);
  EXPECT_NEAR(orb->transform().localPosition().y, 0.0f, 1e-4);

  GameCharacter* bot = Bare("Bot", GameCharacter::PlayerType::AI, 1, {-30, 0, 0});
  // Both characters touch the orb before the engine steps again. The first touch takes it, so the
  // bot's must change nothing: one count, one sound.
  orb->OnTriggerEnter(gc->mSphereCollider.get());
  orb->OnTriggerEnter(bot->mSphereCollider.get());
  EXPECT_EQ(combo->CurrentComboType, CT::Blue);
  EXPECT_EQ(combo->GetComboCount, 1);
  EXPECT_EQ(items.sounds, (std::vector<int>{static_cast<int>(GroundItemContext::Sound::ChestGet)}));
  // The orb leaves the field within the touch itself, by moving under the destroy buffer; the
  // object is gone after the next steps.
  EXPECT_EQ(orb->transform().parent(), &root->DestroyBufferPos->transform());
  EXPECT_EQ(orb->transform().position(), eng::Vector3(1000, 0, 0));
  Seconds(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(session.objects().size(), 1u);  // the own character only
}

TEST_F(Combos, AnOrbNobodyTakesSinksTenBelowItsRestAndIsRemoved) {
  Orb* orb = RoomObject<Orb>("ComboOrbs/Orb_Green", {rt::Value(eng::Vector3{40, 0, 40})});
  ASSERT_NE(orb, nullptr);
  eng::Ref<Orb> ref(orb);
  // The three looks bracket the sinking: below its rest but alive at 30.1 s, still alive at 30.4
  // s, removed by 30.7 s.
  Seconds(30.1);
  ASSERT_TRUE(ref);
  EXPECT_LT(orb->transform().localPosition().y, 0.0f);
  Seconds(0.3);
  ASSERT_TRUE(ref);
  Seconds(0.3);
  EXPECT_FALSE(ref);
}

}  // namespace
