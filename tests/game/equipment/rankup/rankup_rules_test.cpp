// The rank-up's rules: the roll against a chance, the chance entry of a pair, the id of the item
// made, the candidates and the outcome in the list.
#include <gtest/gtest.h>

#include "game/equipment/info/FakeReads.h"
#include "game/equipment/rankup/RankUpRules.h"

namespace {

// The fields stand in stored order, which the checks rely on when they read by index: 0 is the id,
// 1 the grade, 2 the copies and 3 the level.
ItemRecord Spinner(const std::string& n, const std::string& grade, const std::string& copies,
                   const std::string& level) {
  return ItemRecord{{"Spinner_" + n, grade, copies, level, "Skin_" + n, "Icon_Skin_" + n}};
}

// Each record ends with a space, the last one too, so the expected texts below need their trailing
// space.
std::string Ids(const ItemList& l) {
  std::string s;
  for (const ItemRecord& r : l) s += Field(r, 0) + "/" + Field(r, 1) + "/" + Field(r, 2) + "/" + Field(r, 3) + " ";
  return s;
}

TEST(RankUpRules, TheRollAndTheChanceEntryOfAPair) {
  // A draw succeeds when it is below the chance. With 37 the draws 0 to 36 win, which is 37 out of
  // 100, while 0 never wins and 100 wins even on a draw of 99.
  for (int draw = 0; draw < 100; ++draw) {
    EXPECT_FALSE(rankup::Succeeds(0, draw));
    EXPECT_TRUE(rankup::Succeeds(100, draw));
    EXPECT_EQ(rankup::Succeeds(37, draw), draw <= 36) << draw;
  }
  FakeReads reads;
  std::string table = "[";
  // Entry i holds the number i, so the chance returned tells which index was read.
  for (int i = 0; i < 14; ++i) table += std::string(i ? "," : "") + "\"" + std::to_string(i) + "\"";
  reads.balance["Spinner_D_RankUpPer"] = table + "]";
  // The index is the sum of both levels less one: 6 + 7 gives 12 and 7 + 7 gives 13, the last of
  // the 14 entries. Levels 7 and 8 would need entry 14 and get no chance.
  EXPECT_EQ(rankup::ChanceOf(ItemKind::Spinner, Spinner("80000", "0", "1", "6"), Spinner("80001", "0", "1", "7")), 12);
  EXPECT_EQ(rankup::ChanceOf(ItemKind::Spinner, Spinner("80000", "0", "1", "7"), Spinner("80001", "0", "1", "7")), 13);
  EXPECT_FALSE(rankup::ChanceOf(ItemKind::Spinner, Spinner("80000", "0", "1", "7"), Spinner("80001", "0", "1", "8")))
      << "a table too short for the pair";
  EXPECT_FALSE(rankup::ChanceOf(ItemKind::Spinner, Spinner("81000", "1", "1", "6"), Spinner("81001", "1", "1", "6")))
      << "a missing table";
  EXPECT_FALSE(rankup::ChanceOf(ItemKind::Spinner, Spinner("83000", "3", "1", "6"), Spinner("83001", "3", "1", "6")))
      << "the top grade has none";
}

TEST(RankUpRules, TheIdOfTheItemMade) {
  struct Case {
    ItemKind kind;
    const char* from;
    const char* to;
  };
  // The step to the next grade depends on the kind: 1000 for spinners, 10000 for auras and both
  // kinds of parts. The number within the grade is kept, as 30001 becoming 40001 shows.
  const Case cases[] = {{ItemKind::Spinner, "Spinner_80000", "Spinner_81000"},
                        {ItemKind::Aura, "Aura_30001", "Aura_40001"},
                        {ItemKind::Parts1, "Parts1_400000", "Parts1_410000"},
                        {ItemKind::Parts2, "Parts2_500000", "Parts2_510000"}};
  for (const Case& c : cases) EXPECT_EQ(rankup::NextId(c.kind, c.from), c.to) << c.from;
  // An id whose prefix belongs to another kind yields no id.
  EXPECT_FALSE(rankup::NextId(ItemKind::Spinner, "Aura_30001"));
}

TEST(RankUpRules, CandidatesKeepTheStoredOrder) {
  const ItemRecord main = Spinner("80000", "0", "1", "7");
  // Of the six entries, 80003 and 80001 qualify. The last one has a level high enough but shares
  // the main item's id, and its grade "00" is not the same text as "0".
  const ItemList stored{Spinner("80003", "0", "1", "9"), main,
                        Spinner("81001", "1", "1", "9"), Spinner("80002", "0", "1", "5"),
                        Spinner("80001", "0", "1", "6"), Spinner("80000", "00", "1", "9")};
  EXPECT_EQ(Ids(rankup::Candidates(stored, main)), "Spinner_80003/0/1/9 Spinner_80001/0/1/6 ")
      << "not the own id, another grade text or a level up to 5";
  EXPECT_TRUE(rankup::Candidates({main}, main).empty());
  EXPECT_TRUE(rankup::StillCandidate(stored, main, Spinner("80001", "0", "1", "6")));
  EXPECT_FALSE(rankup::StillCandidate({main}, main, Spinner("80001", "0", "1", "6"))) << "no longer stored";
  // The stored entry decides, not the record passed in, which still says level 6 here.
  EXPECT_FALSE(rankup::StillCandidate({main, Spinner("80001", "0", "1", "1")}, main, Spinner("80001", "0", "1", "6")))
      << "stored at level 1 by now";
}

TEST(RankUpRules, OutcomesInTheList) {
  // The copies are 3 and 2 so that a rank-up which used one up would show in the results.
  const ItemList stored{Spinner("80002", "1", "1", "9"), Spinner("80000", "0", "3", "7"),
                        Spinner("80001", "0", "2", "6")};
  const ItemRecord main = stored[1];
  const ItemRecord sac = stored[2];

  rankup::Outcome won = rankup::Apply(ItemKind::Spinner, stored, main, sac, true);
  // The new item takes the main item's place and the two used ones follow, the sacrifice first.
  // After a failure the order stays as it was.
  EXPECT_EQ(Ids(won.list), "Spinner_80002/1/1/9 Spinner_81000/1/1/1 Spinner_80001/0/2/1 Spinner_80000/0/3/1 ");
  ASSERT_TRUE(won.result);
  // Id and grade move up, but the skin and icon names are those of the main item, still 80000.
  EXPECT_EQ(won.result->Datas,
            (std::vector<std::string>{"Spinner_81000", "1", "1", "1", "Skin_80000", "Icon_Skin_80000"}));
  EXPECT_EQ(Field(won.main, 3), "1");
  EXPECT_EQ(Field(won.sacrifice, 2), "2") << "copies stay";

  // A failure resets both levels to 1 just as a success does; the difference is that no item is
  // made.
  rankup::Outcome lost = rankup::Apply(ItemKind::Spinner, stored, main, sac, false);
  EXPECT_FALSE(lost.result);
  EXPECT_EQ(Ids(lost.list), "Spinner_80002/1/1/9 Spinner_80000/0/3/1 Spinner_80001/0/2/1 ");

  // The next-grade item owned already: a copy more, its level kept.
  ItemList owned = stored;
  owned.push_back(Spinner("81000", "1", "4", "5"));
  rankup::Outcome merged = rankup::Apply(ItemKind::Spinner, owned, main, sac, true);
  EXPECT_EQ(merged.list.size(), 4u);
  ASSERT_TRUE(merged.result);
  // The two fives have different sources: the copies went from 4 to 5, while the level was 5
  // before.
  EXPECT_EQ(Field(*merged.result, 2), "5");
  EXPECT_EQ(Field(*merged.result, 3), "5");
}

}  // namespace
