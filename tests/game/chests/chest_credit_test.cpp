// Crediting a screen's rewards: balances, the material merge and the owned-item merge with their
// stored order, and what one commit carries.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "game/chests/ChestCredit.h"

using Type = ChestMaterialType;
using Key = REQ_UserDatas_DataType;

namespace {

// The defaults suit balance rewards, where only the type and count matter. `statsType` is never
// set here, so it keeps the record's own default, which the stored text further down shows as 0.
ChestBox_ReturnItemData Reward(Type t, double count, int grade = 0, int id = 0, const std::string& image = "") {
  ChestBox_ReturnItemData r;
  r.cType = int(t);
  r.count = count;
  r.grade = grade;
  r.itemID = id;
  r.ImageName = image;
  return r;
}

// In-memory stores; the commit is recorded.
struct Stores {
  // The first four values stand for the stored balances and the running match. `matchGold` is a
  // total that already contains the coins held at the match start, so the match's gain is
  // `matchGold - matchStart`.
  double coin = 0;
  int jewel = 0;
  double matchGold = 0;
  double matchStart = 0;
  // A key that is absent here reads as "nothing stored" (`nullopt`), which differs from an empty
  // list.
  std::map<Key, std::string> lists;
  std::map<std::string, std::string> balance;
  int commits = 0;
  // Indexed in the order of the commit's arguments: 0 materials, 1 spinners, 2 auras, 3 to 5 the
  // three kinds of parts. An entry without a value means that the commit carried no new text for
  // that list.
  std::vector<std::optional<std::string>> committed;

  // The callbacks capture `this`, so the `Stores` object must stay in place and outlive the
  // `ChestCredit` built from it. The tests declare `st` first for that reason.
  ChestCreditStores Make() {
    ChestCreditStores s;
    s.getCoin = [this] { return coin; };
    s.setCoin = [this](double v) { coin = v; };
    s.getJewel = [this] { return jewel; };
    s.setJewel = [this](int v) { jewel = v; };
    s.getList = [this](Key k) -> std::optional<std::string> {
      auto it = lists.find(k);
      return it == lists.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    s.balance = [this](const std::string& k) -> std::optional<std::string> {
      auto it = balance.find(k);
      return it == balance.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    s.matchGold = [this] { return matchGold; };
    s.setMatchGold = [this](double v) { matchGold = v; };
    // Takes an amount to add, while `setMatchGold` just above takes the new total.
    s.raiseMatchStartCoins = [this](double v) { matchStart += v; };
    // Only records the texts: `lists` is not written back, so a test must look at `committed` for
    // the result.
    s.commit = [this](auto& m, auto& sp, auto& au, auto& p1, auto& p2, auto& p3) {
      ++commits;
      committed = {m, sp, au, p1, p2, p3};
    };
    return s;
  }
};

// A missing text becomes an empty list, so a size check fails cleanly instead of dereferencing an
// empty optional.
std::vector<ChestBox_ReturnItemData> Materials(const std::optional<std::string>& json) {
  return json ? eng::json::read<std::vector<ChestBox_ReturnItemData>>(*json) : std::vector<ChestBox_ReturnItemData>{};
}
std::vector<RES_UserDatas_CharacterA> Items(const std::optional<std::string>& json) {
  return json ? eng::json::read<std::vector<RES_UserDatas_CharacterA>>(*json) : std::vector<RES_UserDatas_CharacterA>{};
}

// Jewels go 10 + 2 + 3 = 15 and coins 100 + 150.75 = 250.75, so the fraction of a coin is kept.
// The commit is still called once, with all six lists empty.
TEST(ChestCredit, JewelsAndCoinsAloneChangeTheBalancesAndCommitNoList) {
  Stores st;
  st.jewel = 10;
  st.coin = 100;
  ChestCredit shop(false, st.Make());
  shop.Add(Reward(Type::Cash, 2.0));
  shop.Add(Reward(Type::Cash, 3.0));
  shop.Add(Reward(Type::Gold, 150.75));
  shop.Add(std::nullopt);             // an empty entry
  shop.Add(Reward(Type::Trophy, 5));  // a type without a list
  shop.Commit();
  EXPECT_EQ(st.jewel, 15);
  EXPECT_DOUBLE_EQ(st.coin, 250.75);
  EXPECT_EQ(st.commits, 1);
  for (const auto& list : st.committed) EXPECT_FALSE(list.has_value());
  EXPECT_EQ(st.matchGold, 0);  // the shop leaves the match alone
}

// The chest's 150.75 goes into the stored coins, the match total and the match start alike. The
// start becomes 1150.75 and the total 1190.75, which leaves a gain of 40. Were the start not
// raised, the gain would read 190.75 and the chest coins would be paid a second time.
TEST(ChestCredit, AfterAMatchEachChestCoinIsPaidOnce) {
  // Stored 1000 at the match start; the match picked up 40 (running total 1040).
  Stores st;
  st.coin = 1000;
  st.matchGold = 1040;
  st.matchStart = 1000;
  ChestCredit afterMatch(true, st.Make());
  afterMatch.Add(Reward(Type::Gold, 150.75));
  afterMatch.Commit();
  EXPECT_DOUBLE_EQ(st.coin, 1150.75);
  EXPECT_DOUBLE_EQ(st.matchGold, 1190.75);
  // The result panel then adds the match's gain (total minus start): its own 40 and no more.
  EXPECT_DOUBLE_EQ(st.matchGold - st.matchStart, 40);
}

TEST(ChestCredit, MaterialsMergeByIdGradeAndTypeAndAreStoredHighestGradeFirst) {
  Stores st;
  // Stored with grades 1, 3, 2, so the expected order can only come from a sort.
  st.lists[Key::Material] = eng::json::write(
      std::vector<ChestBox_ReturnItemData>{Reward(Type::Material, 1, 1, 7, "a"), Reward(Type::Material, 2, 3, 8, "b"),
                                           Reward(Type::Material, 4, 2, 4, "c")},
      eng::json::EnumStyle::Number);
  ChestCredit c(false, st.Make());
  c.Add(Reward(Type::Material, 3, 2, 4, "c"));  // merges into item 4 grade 2
  c.Add(Reward(Type::Material, 1, 3, 4, "d"));  // item 4 at grade 3: a new entry
  c.Add(Reward(Type::Material, 2, 5, 9, "e"));  // grade 5: a new entry, first after the sort
  c.Add(Reward(Type::Material, 5, 5, 9, "e"));  // merges into the entry added just before
  c.Commit();
  auto list = Materials(st.committed[0]);
  std::vector<int> grades;
  for (const auto& m : list) grades.push_back(m.grade);
  EXPECT_EQ(grades, (std::vector<int>{5, 3, 3, 2, 1}));
  ASSERT_EQ(list.size(), 5u);
  // The two rewards of item 9 make 2 + 5 = 7. Which of the two grade-3 entries comes first is not
  // checked.
  EXPECT_EQ(list[0].count, 7);
  for (const auto& m : list) {
    if (m.itemID == 4 && m.grade == 2) {
      EXPECT_EQ(m.count, 7);
    }
  }
  // The stored text keeps the record's key order.
  EXPECT_EQ(st.committed[0]->rfind(R"([{"grade":5,"count":7.0,"itemID":9,"cType":3,"ImageName":"e","statsType":0})", 0),
            0u)
      << *st.committed[0];
}

// The six texts of an owned item are its key, grade, copies, level and two names. The key is the
// type's prefix plus the reward's id, so 80001 finds "Spinner_80001".
TEST(ChestCredit, OwnedItemsAddCopiesToTheirIdAndGradeOrComeInAtLevelOne) {
  Stores st;
  st.lists[Key::Character_A] = R"([{"Datas":["Spinner_80001","1","2","4","Skin_80001","Icon_Skin_80001"]},
                                   {"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]}])";
  // A new item takes its two names from the last two texts of this record, in swapped order: the
  // record has the icon first, the item has it last.
  st.balance["Spinner_80001"] = R"(["6","1","0","Icon_Skin_80001","Skin_80001"])";
  st.balance["Aura_20003"] = R"(["5","1","0","Icon_Aura_3","Aura_3"])";
  ChestCredit c(true, st.Make());
  c.Add(Reward(Type::Spinner, 3, 1, 80001, "Icon_Skin_80001"));  // copies "2" + 3
  // Same key but grade 2, so the stored grade-1 item stays apart. The new one starts at level 1
  // with one copy and sorts to the front.
  c.Add(Reward(Type::Spinner, 1, 2, 80001, "Icon_Skin_80001"));  // another grade: a new item
  c.Add(Reward(Type::AuraParts, 2, 1, 20003, "Icon_Aura_3"));
  c.Add(Reward(Type::AuraParts, 1, 1, 20003, "Icon_Aura_3"));  // merges into the one just added
  c.Commit();
  auto spinners = Items(st.committed[1]);
  ASSERT_EQ(spinners.size(), 3u);
  EXPECT_EQ(spinners[0].Datas,
            (std::vector<std::string>{"Spinner_80001", "2", "1", "1", "Skin_80001", "Icon_Skin_80001"}));
  // Copies rise to 2 + 3 = 5 while the level stays at 4.
  EXPECT_EQ(spinners[1].Datas,
            (std::vector<std::string>{"Spinner_80001", "1", "5", "4", "Skin_80001", "Icon_Skin_80001"}));
  EXPECT_EQ(spinners[2].Datas[0], "Spinner_80000");
  // No aura was stored beforehand, so the list starts from nothing; the two rewards give 2 + 1 = 3
  // copies in one item.
  auto auras = Items(st.committed[2]);
  ASSERT_EQ(auras.size(), 1u);
  EXPECT_EQ(auras[0].Datas, (std::vector<std::string>{"Aura_20003", "1", "3", "1", "Aura_3", "Icon_Aura_3"}));
  EXPECT_FALSE(st.committed[0] || st.committed[3] || st.committed[4] || st.committed[5]);
}

TEST(ChestCredit, TheExchangeSortsOrderByGradeThenLevel) {
  std::vector<ChestBox_ReturnItemData> m{Reward(Type::Material, 1, 1), Reward(Type::Material, 1, 3),
                                         Reward(Type::Material, 1, 2), Reward(Type::Material, 1, 5)};
  ChestCredit::SortByGrade(m);
  std::vector<int> grades;
  for (const auto& e : m) grades.push_back(e.grade);
  EXPECT_EQ(grades, (std::vector<int>{5, 3, 2, 1}));

  // Only grade (index 1) and level (index 3) vary, so nothing else can decide the order.
  auto item = [](const char* grade, const char* level) {
    return RES_UserDatas_CharacterA{{"Parts1_1", grade, "1", level, "n", "i"}};
  };
  // The level-9 item has the lowest grade and must end last, which shows that level only breaks
  // ties between equal grades.
  std::vector<RES_UserDatas_CharacterA> items{item("0", "9"), item("2", "1"), item("2", "6"), item("1", "3")};
  ChestCredit::SortOwnedItems(items);
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(i.Datas[1] + "/" + i.Datas[3]);
  EXPECT_EQ(order, (std::vector<std::string>{"2/6", "2/1", "1/3", "0/9"}));
}

TEST(ChestCredit, AStoredListThatDoesNotReadIsKeptAsItIs) {
  Stores st;
  // One text is not JSON at all; the other is valid JSON but an object where a list is expected.
  st.lists[Key::Material] = "not json";
  st.lists[Key::Parts_1] = R"({"Datas":1})";
  ChestCredit c(false, st.Make());
  c.Add(Reward(Type::Material, 1, 0, 1, "x"));
  c.Add(Reward(Type::Parts_1, 1, 0, 400000, "y"));
  c.Add(Reward(Type::Cash, 4));
  c.Commit();
  // The jewels are still credited and the commit still runs. The two lists go out without a value,
  // so no shortened list replaces what is stored.
  EXPECT_EQ(st.jewel, 4);
  ASSERT_EQ(st.commits, 1);
  EXPECT_FALSE(st.committed[0].has_value());
  EXPECT_FALSE(st.committed[3].has_value());
}

}  // namespace
