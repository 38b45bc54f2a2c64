// The owned-item model and the two rules over it: stat texts, the stored order, the level-up
// price and state, the copies text and bar, the rank-up gate and the kinds table's keys.
#include <gtest/gtest.h>

#include "game/equipment/info/FakeReads.h"
#include "game/equipment/info/ItemRules.h"

namespace {

TEST(ItemStats, ShownTextsRoundHalfToEvenInSinglePrecision) {
  struct Case {
    float value;
    bool percent;
    const char* text;
  };
  // Two decimals at most, with trailing zeros dropped. A tie goes to the even digit: 0.125 gives
  // 0.12 but 0.375 gives 0.38. The row for -0.025f depends on single precision: times 100 it
  // rounds to exactly -2.5 and so to -2, while in double precision it lies just past the tie and
  // would give -0.03.
  const Case cases[] = {
      {0.125f, false, "0.12"}, {0.375f, false, "0.38"}, {0.005f, false, "0"},
      {12.5f, false, "12.5"},  {3.0f, false, "3"},      {-0.025f, false, "-0.02"},
      {0.125f, true, "12.5%"}, {0.35f, true, "35%"},    {1234.5678f, false, "1234.57"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.value, c.percent), c.text) << c.value;

  // The gain counts from level 1: 10 + 0.5 * (3 - 1) = 11.
  EXPECT_EQ(ShownText(StatValue(10, 0.5f, 3), false), "11");
  // The gain text is the step to one more level, so neither the base of 10 nor the level shows in
  // it.
  EXPECT_EQ(GainText(10, 0.5f, 3, false), "+0.5");
  EXPECT_EQ(GainText(5, 0, 1, false), "+0") << "a stat that gains nothing per level";
  EXPECT_EQ(GainText(0.1f, 0.02f, 1, true), "+2%");
  EXPECT_EQ(ShownText(StatValue(0, 0.1f, 1), false), "0") << "a value line 0 at level 1";
  // The comparison runs over every index, so a stat wrongly treated as a percentage fails as well
  // as a missing one.
  for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(IsPercentStat(i), i == 3 || i == 7 || i == 8 || i == 9) << i;
}

TEST(ItemLists, TheStoredOrderIsTheTwoExchangePasses) {
  // All levels are equal, so only the grade of c moves anything. A stable sort would give cab;
  // exchanging c with a across b puts a last and gives cba. Replacing the passes with a library
  // sort would change the order players have stored.
  ItemList list{Item("a", "0", "1", "1"), Item("b", "0", "1", "1"), Item("c", "1", "1", "1")};
  SortStored(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(Field(list[0], 0) + Field(list[1], 0) + Field(list[2], 0), "cba") << "the passes' own tie order";

  // Higher grade first, then higher level within a grade. The level 9 of g1 does not lift it above
  // the level 1 of g3.
  ItemList mixed{Item("g1", "1", "1", "9"), Item("g2low", "2", "1", "3"), Item("g3", "3", "1", "1"),
                 Item("g2high", "2", "1", "5")};
  SortStored(mixed);
  std::string order;
  for (const ItemRecord& r : mixed) order += Field(r, 0) + " ";
  EXPECT_EQ(order, "g3 g2high g2low g1 ");
}

TEST(ItemLists, ListsReadAndWriteTheSynchronisersCompactJson) {
  const std::string text = R"([{"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]}])";
  auto list = ParseList(text);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  // Writing has to give back the same text byte for byte, without added spaces or reordered
  // fields.
  EXPECT_EQ(WriteList(*list), text);
  // In turn: not an array, an element that is not an object, a field that is not a string, a
  // record without Datas, and text that is not JSON. Each gives no list at all rather than a
  // partial one.
  for (const char* bad : {"{}", "[1]", R"([{"Datas":[1]}])", "[{\"x\":[]}]", "not json"})
    EXPECT_FALSE(ParseList(bad)) << bad;

  FakeReads reads;
  EXPECT_TRUE(ReadList(ItemKind::Aura).empty()) << "a list never stored reads as empty";
  reads.lists[ItemKind::Parts1] = "[{\"Datas\":";
  // ParseList tells a broken text apart by returning nothing, but ReadList turns it into an empty
  // list, the same as one never stored.
  EXPECT_TRUE(ReadList(ItemKind::Parts1).empty());
}

// A parts-1 grade-0 table of three steps: levels 1 to 4.
struct LevelUpTables : ::testing::Test {
  // Entry level - 1 is the step out of that level: leaving level 1 takes 2 copies and 100 coins,
  // leaving level 3 takes 10 copies and 500 coins. Parts name the grade by number in the key,
  // auras by letter.
  void SetUp() override {
    reads.balance["Parts1_0_LvUpCount"] = R"(["2","5","10"])";
    reads.balance["Parts1_0_LvUpGold"] = R"(["100","250","500"])";
    reads.balance["Aura_D_LvUpCount"] = R"(["2","5","10"])";
    reads.balance["Aura_D_LvUpGold"] = R"(["100","250","500"])";
  }
  FakeReads reads;
};

TEST_F(LevelUpTables, StateCopiesAndPriceFollowTheCountTable) {
  struct Case {
    ItemKind kind;
    const char* grade;
    const char* copies;
    const char* level;
    double coins;
    int state;
    const char* copiesText;
    float bar;
  };
  // State 0 means too few copies, 1 too few coins, 2 ready and 3 no further step. The bar is
  // copies over need, held at 1, so 7 of 5 is full. At the cap there is no need to divide by: any
  // copies fill the bar and none leave it empty.
  const Case cases[] = {
      {ItemKind::Parts1, "0", "2", "1", 100, 2, "2 / 2", 1.0f},  // both comparisons include equality
      {ItemKind::Parts1, "0", "2", "1", 99, 1, "2 / 2", 1.0f},
      {ItemKind::Parts1, "0", "1", "1", 1000, 0, "1 / 2", 0.5f},
      {ItemKind::Parts1, "0", "7", "2", 1000, 2, "7 / 5", 1.0f},
      {ItemKind::Parts1, "0", "0", "4", 0, 3, "0 / -", 0.0f},  // the cap; a 0/0 bar is empty
      {ItemKind::Parts1, "0", "3", "4", 0, 3, "3 / -", 1.0f},
      {ItemKind::Parts1, "0", "3", "5", 1000, 3, "3 / -", 1.0f},  // past the table: no free level-up
      {ItemKind::Aura, "4", "3", "1", 1000, 3, "3 / -", 1.0f},    // a grade the kind does not have
      {ItemKind::Aura, "0", "9", "3", 500, 0, "9 / 10", 0.9f},
      {ItemKind::Aura, "0", "10", "3", 500, 2, "10 / 10", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grade) + " " + c.copies + " " + c.level);
    reads.coins = c.coins;
    ItemRecord r = Item(c.kind == ItemKind::Aura ? "Aura_10001" : "Parts1_400000", c.grade, c.copies, c.level);
    EXPECT_EQ(IsBuyOK(c.kind, r), c.state);
    CopiesView v = CopiesOf(c.kind, r);
    EXPECT_EQ(v.text, c.copiesText);
    EXPECT_FLOAT_EQ(v.ratio, c.bar);
  }
  EXPECT_EQ(NeedCountLvUp(ItemKind::Parts1, Item("p", "0", "0", "3")), 10);
  EXPECT_EQ(NeedGoldLvUp(ItemKind::Parts1, Item("p", "0", "0", "3")), 500);
  // At the cap both needs read as 0, so a caller must check for state 3 first; comparing copies
  // and coins with 0 would make the level-up look free.
  EXPECT_EQ(NeedCountLvUp(ItemKind::Parts1, Item("p", "0", "0", "4")), 0);
  EXPECT_EQ(NeedGoldLvUp(ItemKind::Parts1, Item("p", "0", "0", "4")), 0);
}

TEST_F(LevelUpTables, ABadRecordFailsWithTheStepsItReached) {
  std::vector<std::string> marks;
  // The marks are the steps finished before the throw. The copies text is reached only after step
  // 5, while a bad grade text, as in the next case, fails before the first mark.
  EXPECT_THROW(CopiesOf(ItemKind::Parts1, Item("p", "0", "x", "1"), &marks), ItemRecordError);
  EXPECT_EQ(marks, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  marks.clear();
  EXPECT_THROW(CopiesOf(ItemKind::Parts1, Item("p", "zero", "1", "1"), &marks), ItemRecordError);
  EXPECT_TRUE(marks.empty());
  marks.clear();
  // Grade 1 has no tables in this set: the lookup of grade 1 fails after grade 0's mark.
  EXPECT_THROW(CopiesOf(ItemKind::Parts1, Item("p", "1", "1", "1"), &marks), ItemRecordError);
  EXPECT_EQ(marks, (std::vector<std::string>{"1", "2"}));
  // Levels start at 1, so level 0 has no entry in the table and is an error, not a state.
  EXPECT_THROW(IsBuyOK(ItemKind::Parts1, Item("p", "0", "1", "0")), ItemRecordError) << "level 0";
}

TEST_F(LevelUpTables, TheMembersTableSaysWhichCopiesDiffer) {
  // One free step, so a spinner with one copy is ready by the plain rule. The two results below
  // can then differ only through the member each holder looks up.
  reads.balance["Spinner_D_LvUpCount"] = R"(["1"])";
  reads.balance["Spinner_D_LvUpGold"] = R"(["0"])";
  reads.coins = 1000;
  const ItemRecord spinner = Item("Spinner_80000", "0", "1", "1");
  const RuleMember* popup = FindRuleMember("Main_SpinnerInformation");
  const RuleMember* cell = FindRuleMember("Item_Spinner");
  ASSERT_TRUE(popup && cell);
  EXPECT_EQ(IsBuyOKFor(*popup, spinner), 0) << "the spinner popup levels nothing up";
  EXPECT_EQ(IsBuyOKFor(*cell, spinner), 2);
  for (const char* holder :
       {"Main_AuraInformation", "Main_Parts_1_Information", "Main_Parts_2_Information", "Main_Parts_3_Information",
        "Item_Parts_1", "Item_AuraParts", "Main_Parts_2_RankUp", "Item_Spinner_RankUp", "Item_Parts2_RankUp"})
    EXPECT_NE(FindRuleMember(holder), nullptr) << holder;
}

TEST(RankUpGate, StatesInTheirOrder) {
  FakeReads reads;
  reads.balance["SpinnerRankUpGold"] = R"(["1000","2000"])";
  reads.balance["Parts1_RankUpGold"] = R"(["500"])";
  struct Case {
    const char* what;
    ItemKind kind;
    ItemRecord item;
    std::vector<ItemRecord> stored;  // empty: no list stored
    double coins;
    int state;
  };
  const ItemRecord main6 = Item("Spinner_80000", "0", "1", "6");
  const ItemRecord other6 = Item("Spinner_80001", "0", "1", "6");
  // The checks in order: top grade gives 4 even at level 5, a level below 6 gives 0, a missing
  // partner 1, too few coins 2, and otherwise 3. Partners are counted as stored entries of the
  // same grade at level 6 or more, and two are needed with the item's own entry among them.
  // Nothing looks for that own entry, so one stranger gives 1 but two strangers give 3.
  const std::vector<Case> cases = {
      {"top grade at level 5", ItemKind::Spinner, Item("Spinner_83000", "3", "1", "5"), {}, 0, 4},
      {"top grade, ready otherwise",
       ItemKind::Spinner,
       Item("Spinner_83000", "3", "1", "9"),
       {Item("Spinner_83000", "3", "1", "9"), Item("Spinner_83001", "3", "1", "9")},
       1e9,
       4},
      {"level 5 with partners",
       ItemKind::Spinner,
       Item("Spinner_80000", "0", "1", "5"),
       {other6, other6, other6},
       1e9,
       0},
      {"no list", ItemKind::Spinner, main6, {}, 1e9, 1},
      {"alone", ItemKind::Spinner, main6, {main6}, 1e9, 1},
      {"one partner, coins equal the cost", ItemKind::Spinner, main6, {main6, other6}, 1000, 3},
      {"one partner, one coin short", ItemKind::Spinner, main6, {main6, other6}, 999, 2},
      {"partner at level 5 does not count",
       ItemKind::Spinner,
       main6,
       {main6, Item("Spinner_80001", "0", "1", "5")},
       1e9,
       1},
      {"partner of another grade text",
       ItemKind::Spinner,
       main6,
       {main6, Item("Spinner_81001", "1", "1", "9")},
       1e9,
       1},
      {"own entry not stored, one other", ItemKind::Spinner, main6, {other6}, 1e9, 1},
      {"own entry not stored, two others",
       ItemKind::Spinner,
       main6,
       {other6, Item("Spinner_80002", "0", "1", "7")},
       1e9,
       3},
      {"grade past the cost table costs 0",
       ItemKind::Parts1,
       Item("Parts1_420000", "2", "1", "6"),
       {Item("Parts1_420000", "2", "1", "6"), Item("Parts1_420001", "2", "1", "6")},
       0,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that an empty stored list really means no list and nothing carries
    // over from the case before.
    reads.lists.clear();
    if (!c.stored.empty()) reads.lists[c.kind] = WriteList(c.stored);
    reads.coins = c.coins;
    EXPECT_EQ(IsRankUp(c.kind, c.item), c.state);
  }
  // A table that is missing altogether is treated differently from a grade past its end: the
  // latter costs 0, while this one blocks the rank-up even with 1e9 coins.
  reads.balance.erase("SpinnerRankUpGold");
  reads.lists[ItemKind::Spinner] = WriteList(ItemList{main6, other6});
  reads.coins = 1e9;
  EXPECT_EQ(IsRankUp(ItemKind::Spinner, main6), 2) << "a cost that cannot be read is never free";
}

TEST(ItemKindsTable, KeysAndIdsByKind) {
  // Spinners and auras name grades by letter, with D for 0, B for 2 and A for 3; parts use the
  // number itself. A grade outside the kind's range gives no key, so the result must be tested
  // before it is dereferenced.
  EXPECT_EQ(*LevelUpCountKey(ItemKind::Spinner, 3), "Spinner_A_LvUpCount");
  EXPECT_EQ(*LevelUpGoldKey(ItemKind::Aura, 0), "Aura_D_LvUpGold");
  EXPECT_EQ(*LevelUpCountKey(ItemKind::Parts2, 5), "Parts2_5_LvUpCount");
  EXPECT_FALSE(LevelUpCountKey(ItemKind::Aura, 4));
  EXPECT_FALSE(LevelUpCountKey(ItemKind::Parts3, -1));
  EXPECT_EQ(*RankUpChanceKey(ItemKind::Spinner, 2), "Spinner_B_RankUpPer");
  EXPECT_EQ(*RankUpChanceKey(ItemKind::Parts2, 5), "Parts2_5_RankUpPer");
  // The top grade has nothing to rank up to, so it has no chance key although it has level-up
  // keys. Parts 3 has none even at grade 0.
  EXPECT_FALSE(RankUpChanceKey(ItemKind::Spinner, 3));
  EXPECT_FALSE(RankUpChanceKey(ItemKind::Parts1, 6));
  EXPECT_FALSE(RankUpChanceKey(ItemKind::Parts3, 0));
  EXPECT_EQ(IdNumber(ItemKind::Spinner, "Spinner_80000"), 80000);
  EXPECT_FALSE(IdNumber(ItemKind::Spinner, "Aura_80000"));
  // The prefix must match the kind and everything after it must be digits, with at least one: an
  // empty rest, a sign or a trailing letter gives no number.
  EXPECT_FALSE(IdNumber(ItemKind::Parts1, "Parts1_"));
  EXPECT_FALSE(IdNumber(ItemKind::Parts1, "Parts1_-5"));
  EXPECT_FALSE(IdNumber(ItemKind::Parts1, "Parts1_12a"));
  EXPECT_EQ(KindOfCategory(REQ_UserDatas_DataType::Parts_2)->kind, ItemKind::Parts2);
  // Materials are not one of the item kinds, so callers get a null pointer and have to check it.
  EXPECT_EQ(KindOfCategory(REQ_UserDatas_DataType::Material), nullptr);
}

}  // namespace
