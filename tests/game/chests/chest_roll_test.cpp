// The chest roll with its draws forced: which rows a record gives, what each row rolls, and the
// empty entries where the balance set cannot give what a row asks.
#include <gtest/gtest.h>

#include "ChestFixture.h"
#include "support/LogCapture.h"

using chest_test::ChestRollTest;
using Type = ChestMaterialType;

namespace {

const char* kCashRow = R"(["1","0","0","1","5","10","0","0"])";

TEST_F(ChestRollTest, OnePickTakesTheFirstRowWhoseRunningWeightExceedsTheDraw) {
  // Weights 1, 1, 2: the draw is a float in [0, 4].
  Chest(1, "1",
        R"(["1","0","0","1","1","2","0","0"],["1","0","0","1","2","3","0","0"],["2","0","0","1","3","4","0","0"])");
  const struct {
    double pick;
    double count;  // the jewel count of the taken row
  } cases[] = {{0.5, 1}, {1.0, 2}, {3.99, 3}, {4.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    draws.floats = {c.pick};
    draws.ints = {c.count};
    auto rows = manager->GetChestBoxOpenData(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].countMin, c.count);
    EXPECT_EQ(draws.lastFloatRange, (std::pair<float, float>{0.0f, 4.0f}));
  }
  // Every weight 0: row 0 whatever the draw.
  Chest(2, "1", R"(["0","0","0","1","7","8","0","0"],["0","0","0","1","9","10","0","0"])");
  draws.floats = {0.0};
  auto rows = manager->GetChestBoxOpenData(2);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].countMin, 7);
}

TEST_F(ChestRollTest, IndependentChancesTakeARowWhenTheChanceIsAtLeastTheDraw) {
  const struct {
    const char* chance;
    double draw;
    bool taken;
  } cases[] = {{"1", 1.0, true},     {"1", 0.3, true},     {"0", 0.0, true},
               {"0", 0.0001, false}, {"-0.5", 0.0, false}, {"0.5", 0.5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chance) + " vs " + std::to_string(c.draw));
    Chest(3, "0", std::string(R"([")") + c.chance + R"(","0","0","1","5","6","0","0"])");
    draws.floats = {c.draw};
    EXPECT_EQ(manager->GetChestBoxOpenData(3).size(), c.taken ? 1u : 0u);
    EXPECT_TRUE(draws.floats.empty());
  }
}

TEST_F(ChestRollTest, CountsAndGradesDrawWithTheirBoundsExcluded) {
  // Cash 5..10: the integer draw is asked for 5 .. 9; 5..5 gives 5.
  Chest(10, "0", kCashRow);
  draws.floats = {0};
  draws.ints = {9};
  auto cash = manager->OpenChestBox(10);
  ASSERT_EQ(cash.size(), 1u);
  ASSERT_TRUE(cash[0]);
  EXPECT_EQ(cash[0]->count, 9);
  EXPECT_EQ(cash[0]->cType, int(Type::Cash));
  EXPECT_EQ(draws.lastIntRanges.back(), (std::pair<int, int>{5, 10}));

  Chest(11, "0", R"(["1","0","0","1","5","5","0","0"])");
  draws.floats = {0};
  draws.ints = {5};
  EXPECT_EQ(manager->OpenChestBox(11)[0]->count, 5);
  EXPECT_EQ(draws.lastIntRanges.back(), (std::pair<int, int>{5, 5}));

  // Gold 100..200 is fractional: 100 + 100 x u, u in [0, 1).
  Chest(12, "0", R"(["1","1","0","1","100","200","0","0"])");
  draws.floats = {0};
  draws.units = {0.2575};
  auto gold = manager->OpenChestBox(12);
  EXPECT_DOUBLE_EQ(gold[0]->count, 125.75);
  EXPECT_EQ(gold[0]->ImageName, "");

  // A material of grades 2..3: the grade draw is asked for 2 .. 2, the count for 1 .. 3, the
  // item id for first .. last + 1 of the grade's range (with or without the prefix).
  for (const char* range : {R"(["Material_10","Material_14"])", R"(["10","14"])"}) {
    SCOPED_TRACE(range);
    values["Material_Grade_2"] = range;
    values["Material_14"] = R"(["3","2","20","Icon_Material_2_4"])";
    Chest(13, "0", R"(["1","3","2","3","1","4","0","0"])");
    draws.floats = {0};
    draws.ints = {2, 3, 14};
    draws.lastIntRanges.clear();
    auto m = manager->OpenChestBox(13);
    ASSERT_TRUE(m[0]);
    EXPECT_EQ(draws.lastIntRanges, (std::vector<std::pair<int, int>>{{2, 3}, {1, 4}, {10, 15}}));
    EXPECT_EQ(m[0]->grade, 2);
    EXPECT_EQ(m[0]->count, 3);
    EXPECT_EQ(m[0]->itemID, 14);
    EXPECT_EQ(m[0]->cType, int(Type::Material));
    EXPECT_EQ(m[0]->ImageName, "Icon_Material_2_4");
    EXPECT_EQ(m[0]->statsType, 0);
  }
}

TEST_F(ChestRollTest, RowsTheSetCannotGiveLeaveEmptyEntriesInPlaceAndAreLoggedOncePerChest) {
  LogCapture log;
  values["AuraGrade_A"] = R"(["Aura_40001","Aura_40001"])";
  values["Aura_40001"] = R"(["5","3","0","Icon_Aura_1","Aura_1"])";
  // A type-4 row, an aura rolling grade 4 (no key), a cash row after them, an aura of grade 3.
  Chest(20, "0",
        std::string(R"(["1","4","0","1","1","2","0","0"],["1","5","4","5","1","2","0","0"],)") + kCashRow +
            R"(,["1","5","3","4","1","2","0","0"])");
  draws.floats = {0, 0, 0, 0};
  draws.ints = {4, 1, 7, 3, 1, 40001};
  auto roll = manager->OpenChestBox(20);
  ASSERT_EQ(roll.size(), 4u);
  EXPECT_FALSE(roll[0]);
  EXPECT_FALSE(roll[1]);
  ASSERT_TRUE(roll[2]);
  EXPECT_EQ(roll[2]->count, 7);
  ASSERT_TRUE(roll[3]);
  EXPECT_EQ(roll[3]->itemID, 40001);
  EXPECT_EQ(roll[3]->grade, 3);

  // A missing item record, a bound below its minimum, a one-pick record without rows: each
  // gives one empty entry, and every chest id is named once however often it is rolled.
  values["Material_Grade_0"] = R"(["Material_1","Material_1"])";
  Chest(21, "0", R"(["1","3","0","1","1","2","0","0"])");
  Chest(22, "0", R"(["1","0","0","1","9","5","0","0"])");
  Chest(23, "1", "");
  for (int round = 0; round < 2; ++round) {
    draws.floats = {0, 0};
    draws.ints = {0, 1, 1};
    auto a = manager->OpenChestBox(21);
    auto b = manager->OpenChestBox(22);
    auto c = manager->OpenChestBox(23);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_FALSE(a[0] || b[0] || c[0]);
  }
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.tag == "chests" && line.level == eng::LogLevel::Warning) ++warnings;
  EXPECT_EQ(warnings, 4);  // chests 20, 21, 22, 23
  EXPECT_EQ(manager->WarnedChests(), (std::set<int>{20, 21, 22, 23}));

  // No record, or a mode other than 0 and 1: nothing at all.
  EXPECT_TRUE(manager->OpenChestBox(99).empty());
  Chest(24, "2", kCashRow);
  EXPECT_TRUE(manager->OpenChestBox(24).empty());
}

TEST_F(ChestRollTest, DoubleRandomDrawsFromTheGamesGeneratorByDefault) {
  manager->draws = nullptr;
  for (int i = 0; i < 200; ++i) {
    const double v = manager->DoubleRandom(100, 200);
    EXPECT_GE(v, 100);
    EXPECT_LT(v, 200);
  }
}

}  // namespace
