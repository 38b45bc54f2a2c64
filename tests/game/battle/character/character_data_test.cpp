// The character data layouts, the equipment sums and the stats every copy derives from them.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/battle/character/CharacterData.h"
#include "game/battle/character/GameCharacter.h"

using D = CharacterData;

// Cutting each part first matters: 10.7 + 3.6 = 14.3 would give 14 if the sum were cut, not the 13
// expected here.
TEST(CharacterData, EquipmentCutsEachPartBeforeAdding) {
  // Spinner 10.7 and aura 3.6: 10 + 3 = 13 for the int items, the plain sum for the floats.
  auto spinner =
      ItemRow("Skin_80000", {{0, 10.7f}, {1, 10.7f}, {5, 10.7f}, {2, 1.25f}, {7, 0.5f}, {8, 0.1f}, {9, 0.2f}});
  auto aura = ItemRow("Aura_6001", {{0, 3.6f}, {1, 3.6f}, {5, 3.6f}, {2, 0.5f}, {7, 0.25f}, {8, 0.05f}, {9, 0.1f}});
  D::Equipment both = D::ComputeEquipment(spinner, 1, &aura, 1);
  EXPECT_EQ(both.damage, 13);
  EXPECT_EQ(both.energy, 13);
  EXPECT_EQ(both.defence, 13);
  EXPECT_FLOAT_EQ(both.speed, 1.75f);
  EXPECT_FLOAT_EQ(both.dashTime, 0.75f);
  EXPECT_FLOAT_EQ(both.healing, 0.15f);
  EXPECT_FLOAT_EQ(both.dashAttack, 0.3f);

  // Without an aura the pointer is null and the last argument, the aura's level, has no effect;
  // the results are the spinner's values alone.
  D::Equipment alone = D::ComputeEquipment(spinner, 1, nullptr, 1);
  EXPECT_EQ(alone.damage, 10);
  EXPECT_FLOAT_EQ(alone.speed, 1.25f);

  // The level adds its gain per level above 1: 10 + 2 x 0.5 = 11 at level 3.
  auto levelled = ItemRow("Skin_80000", {{0, 10}}, {{0, 0.5f}});
  EXPECT_EQ(D::ComputeEquipment(levelled, 3, nullptr, 1).damage, 11);
}

TEST(CharacterData, LayoutsPutEachItemAtItsIndexWithItsType) {
  using T = rt::ValueType;
  D::PlayerInput p;
  p.skin = 80003;
  p.nickName = "Ann";
  p.clanName = "Owls";
  // The order is damage, energy, speed, defence, dash time, healing, dash attack, so speed stands
  // between the whole numbers. The seven values differ, which makes swapped items visible.
  p.equipment = {5, 6, 0.5f, 7, 0.25f, 0.125f, 0.75f};
  p.auraName = "Aura_6001";
  rt::ValueArray player = D::MakePlayer(p);
  D::BotInput b;
  b.position = {3, 0, 4};
  b.nickName = "AI_1";
  rt::ValueArray bot = D::MakeBot(b);
  // The sizes are asserted first, because the loop below indexes all 25 items of both arrays.
  ASSERT_EQ(player.size(), 25u);
  ASSERT_EQ(bot.size(), 25u);
  const T playerTypes[25] = {T::Int,    T::Int,    T::Int, T::Int,   T::Int,   T::Int,   T::Int,   T::Int,    T::Int,
                             T::String, T::String, T::Int, T::Int,   T::Int,   T::Int,   T::Int,   T::String, T::Int,
                             T::Int,    T::Float,  T::Int, T::Float, T::Float, T::Float, T::String};
  const T botTypes[25] = {T::Int, T::Vector3, T::String, T::Int,   T::Int,   T::Int,   T::Int,   T::Int,    T::Int,
                          T::Int, T::Int,     T::Int,    T::Int,   T::Int,   T::Int,   T::Int,   T::String, T::Int,
                          T::Int, T::Float,   T::Int,    T::Float, T::Float, T::Float, T::String};
  // The layouts differ in type at items 1, 2, 9 and 10 only. From item 11 on the types agree,
  // including the equipment items 17 to 24, so an inserted item would shift everything behind it
  // for both kinds.
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(player[i].type(), playerTypes[i]) << "player item " << i;
    EXPECT_EQ(bot[i].type(), botTypes[i]) << "bot item " << i;
  }
  // Item 0 tells the reader which layout follows: 2 for a player, 1 for a bot.
  EXPECT_EQ(player[0].asInt(), 2);
  EXPECT_EQ(player[1].asInt(), 80003);
  EXPECT_EQ(player[9].asString(), "Ann");
  EXPECT_EQ(player[10].asString(), "Owls");
  EXPECT_EQ(player[17].asInt(), 5);
  EXPECT_EQ(player[20].asInt(), 7);
  EXPECT_EQ(player[24].asString(), "Aura_6001");
  EXPECT_EQ(bot[0].asInt(), 1);
  EXPECT_EQ(bot[2].asString(), "AI_1");
  EXPECT_EQ(bot[15].asInt(), 0);
  // The input sets neither spinner nor aura, so these are the defaults: the default spinner's row
  // name, and "NoData" in place of an aura.
  EXPECT_EQ(bot[16].asString(), "Spinner_80000");
  EXPECT_EQ(bot[24].asString(), "NoData");
}

// A skin name without a number gives nullopt, not 0, so the caller can tell it from a real number.
// IsPlainName rejects the empty string, the dot names and both kinds of slash, which keeps a name
// received as data from acting as a path.
TEST(CharacterData, SkinNumbersAndModelNames) {
  EXPECT_EQ(D::SkinNumber("Skin_80003"), 80003);
  EXPECT_EQ(D::SkinNumber("Skin_82065"), 82065);
  EXPECT_EQ(D::SkinNumber("Skin_abc"), std::nullopt);
  EXPECT_EQ(D::SkinNumber(""), std::nullopt);
  for (const char* bad : {"", ".", "..", "../Aura_6001", "Aura/6001", "Aura\\6001"})
    EXPECT_FALSE(D::IsPlainName(bad)) << bad;
  EXPECT_TRUE(D::IsPlainName("Aura_6001"));
}

// ---- stats on a copy -------------------------------------------------------------------------------------

class CharacterStats : public ::testing::Test {
 protected:
  // Declared before the context, so it exists before the first game object is created and is
  // destroyed after the context.
  eng::Engine engine;
  TestContext ctx{"Game"};
  GameCharacter* gc = nullptr;

  // Makes a bare character without a session. What a network creation would supply is filled in by
  // hand: the context, the data items and the two dash times that SetPowerBaseLevel scales.
  void SetUp() override {
    gc = eng::GameObject::Create("Character")->AddComponent<GameCharacter>();
    gc->context = &ctx;
    gc->instantiationData = D::MakePlayer({});
    gc->dashTime = ctx.balance->DashTime;
    gc->dashDelayTime = ctx.balance->DashCoolTime;
  }
};

TEST_F(CharacterStats, LevelOneWithoutEquipmentGivesTheRowBases) {
  // A reference into this test's own context, so the changed rows are read by SetPowerBaseLevel
  // and do not reach other tests.
  auto& rows = ctx.balance->outGameUpgradeStatus;
  rows[0].BaseStatus = 10.9f;  // cut to 10
  rows[1].BaseStatus = 99.5f;  // cut to 99
  rows[5].BaseStatus = 2.75f;  // cut to 2
  gc->SetPowerBaseLevel();
  // The level is the sum of seven upgrade levels, each 1 here.
  EXPECT_EQ(gc->currentLv, 7);
  EXPECT_EQ(gc->currentDamagePower, 10);
  EXPECT_EQ(gc->maxEnergy, 99);
  EXPECT_FLOAT_EQ(gc->speedPower, 5.0f);
  EXPECT_EQ(gc->currentDefencePower, 2);
  EXPECT_FLOAT_EQ(gc->currentAddDashTime, 0.0f);
  // Healing and dash attack are factors and start from 1: 1 + 0 from row 8, and 1 + 0.5 from row
  // 9.
  EXPECT_FLOAT_EQ(gc->currentHealingPlus, 1.0f);
  EXPECT_FLOAT_EQ(gc->currentDashAttackDamagePower, 1.5f);
  EXPECT_FLOAT_EQ(gc->dashTime, 3.5f);
  EXPECT_FLOAT_EQ(gc->dashDelayTime, 5.5f);
}

TEST_F(CharacterStats, LevelsAndEquipmentAddUpAndTheDashScalesByOnePlusTheBonus) {
  D::PlayerInput in;
  // In the layout order: damage 3, energy 20, speed 0.5, defence 1, dash time 0.25, healing 0.1,
  // dash attack 0.2.
  in.equipment = {3, 20, 0.5f, 1, 0.25f, 0.1f, 0.2f};
  gc->instantiationData = D::MakePlayer(in);
  gc->attackLevel = 5;     // 10 + 4 x 1
  gc->lifeLevel = 3;       // 100 + 2 x 10
  gc->dashTimeLevel = 26;  // 0 + 25 x 0.01
  gc->SetPowerBaseLevel();
  EXPECT_EQ(gc->currentLv, 5 + 3 + 1 + 1 + 26 + 1 + 1);
  EXPECT_EQ(gc->currentDamagePower, 14 + 3);
  EXPECT_EQ(gc->maxEnergy, 120 + 20);
  EXPECT_FLOAT_EQ(gc->speedPower, 5.5f);
  EXPECT_EQ(gc->currentDefencePower, 2 + 1);
  // 0.25 from the level plus 0.25 from the equipment. This sum is the bonus that scales both dash
  // values below.
  EXPECT_FLOAT_EQ(gc->currentAddDashTime, 0.5f);
  EXPECT_FLOAT_EQ(gc->currentHealingPlus, 1.1f);
  // 1 + 0.5 from row 9 + 0.2 from the equipment; healing is 1 + 0 + 0.1 in the same way.
  EXPECT_FLOAT_EQ(gc->currentDashAttackDamagePower, 1.7f);
  // Dash time 3.5 and cool-down 5.5, both times 1.5.
  EXPECT_FLOAT_EQ(gc->dashTime, 5.25f);
  EXPECT_FLOAT_EQ(gc->dashDelayTime, 8.25f);
}

TEST_F(CharacterStats, AnEquipmentItemOfTheWrongTypeStopsTheStatsThere) {
  rt::ValueArray data = D::MakePlayer({});
  // The value would fit a float, but the typed read does not convert an int and throws.
  data[D::EquipSpeed] = rt::Value(int32_t{2});  // must be a float
  gc->instantiationData = data;
  EXPECT_THROW(gc->SetPowerBaseLevel(), rt::TypeError);
  // The stats are assigned one by one with no rollback, so a throw leaves the earlier ones updated
  // and the later ones as they were.
  EXPECT_EQ(gc->currentDamagePower, 10);  // before the item: kept
  EXPECT_FLOAT_EQ(gc->dashTime, 3.5f);    // after it: not reached
}

TEST_F(CharacterStats, TeamBattleSizeIsClampedAndSetsTheOwnCamera) {
  struct Case {
    int level, lvCount;
    float measure, maxSize, size;
  };
  const Case cases[] = {
      {7, 20, 0.5f, 2.0f, 1.175f},  // 7 / 20 x 0.5 + 1
      {200, 20, 0.5f, 2.0f, 2.0f},  // capped at MaxSize
      {7, 0, 0.5f, 2.0f, 2.0f},     // a count of 0: infinite, capped
      {7, 20, 0.5f, 0.5f, 1.0f},    // never below 1
      {0, 0, 0.5f, 2.0f, 1.0f},     // 0 / 0: size 1
  };
  // One character serves all cases, so each sets its level, type and size rule anew. The camera
  // goes back to -1 first, or a value left by the previous case could pass as this one's.
  for (const Case& c : cases) {
    ctx.balance->CharacterSize = {c.lvCount, c.measure, c.maxSize};
    gc->currentLv = c.level;
    gc->currentPlayerType = GameCharacter::PlayerType::Player;
    ctx.cameraSize = -1;
    EXPECT_FLOAT_EQ(gc->SetTeam10vs10Size(), c.size) << c.level << "/" << c.lvCount;
    EXPECT_FLOAT_EQ(gc->transform().localScale().y, c.size);
    // Size 1.175 gives 0.175 x 8 + 10 = 11.4, size 1 gives 10 and the cap of 2 gives 18.
    EXPECT_FLOAT_EQ(ctx.cameraSize, (c.size - 1) * 8 + 10);
  }
  gc->currentPlayerType = GameCharacter::PlayerType::OtherPlayer;
  ctx.cameraSize = -1;
  gc->SetTeam10vs10Size();
  EXPECT_EQ(ctx.cameraSize, -1);  // only the own character sets the camera
}
