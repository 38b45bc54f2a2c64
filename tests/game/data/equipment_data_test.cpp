// The equipment tables of the built-in balance set, read through the game's own readers: both
// level-up tables of every kind and grade, the rank-up chance and cost tables of every grade that
// ranks up, the items a rank-up makes, the spinners' names and the image names, and the sale
// prices.
#include <gtest/gtest.h>

#include <set>

#include "DataSetFixture.h"
#include "game/app/BalanceValue.h"
#include "game/equipment/info/ItemModel.h"
#include "game/equipment/info/ItemRules.h"
#include "game/equipment/upgrade/SalePopups.h"

using namespace data_test;

namespace {

class EquipmentData : public DataSetTest {
 protected:
  void SetUp() override {
    DataSetTest::SetUp();
    GameRun& r = Start();
    ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
    ASSERT_EQ(r.InstallLocalization(), BuiltInInstall::Fast);
    // Every key of the set, to find the item rows.
    PData_Balance set = eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json"));
    for (const auto& item : set.BalanceDataList) keys.push_back(item.KeyData);
  }
  std::vector<std::string> Table(const std::string& key) {
    auto text = run->balance->GetData(key);
    EXPECT_TRUE(text) << key;
    auto arr = text ? BalanceValue::ParseArray(*text) : std::nullopt;
    EXPECT_TRUE(arr) << key;
    return arr.value_or(std::vector<std::string>{});
  }
  std::vector<std::string> keys;
};

TEST_F(EquipmentData, LevelUpTablesByKindAndGrade) {
  for (int k = 0; k < kItemKindCount; ++k) {
    const ItemKind kind = static_cast<ItemKind>(k);
    const ItemKindData& d = KindData(kind);
    for (int g = 0; g < d.gradeCount; ++g) {
      SCOPED_TRACE(std::string(d.keyPrefix) + " grade " + std::to_string(g));
      auto counts = Table(*LevelUpCountKey(kind, g));
      auto golds = Table(*LevelUpGoldKey(kind, g));
      ASSERT_FALSE(counts.empty());
      EXPECT_GE(golds.size(), counts.size()) << "a price for every step";
      for (const auto& c : counts) EXPECT_GT(BalanceValue::ParseInt(c).value_or(0), 0) << c;
      for (const auto& gold : golds) EXPECT_TRUE(BalanceValue::ParseLong(gold)) << "gold is a whole number: " << gold;
      if (kind != ItemKind::Spinner && kind != ItemKind::Aura) {
        EXPECT_LE(counts.size(), 9u) << "the counters upload levels 0 to 9";
      }
      // A grade that ranks up reaches level 6.
      if (g < d.topGrade) {
        EXPECT_GE(counts.size() + 1, 6u);
      }
      // The rule reads every level of the table and stops at the cap.
      ItemRecord r{{std::string(d.idPrefix) + "0", std::to_string(g), "0", std::to_string(counts.size() + 1), "", ""}};
      EXPECT_EQ(IsBuyOK(kind, r), 3);
    }
  }
}

TEST_F(EquipmentData, RankUpChancesCostsAndTargets) {
  for (ItemKind kind : {ItemKind::Spinner, ItemKind::Aura, ItemKind::Parts1, ItemKind::Parts2}) {
    const ItemKindData& d = KindData(kind);
    auto costs = Table(d.rankUpCostKey);
    EXPECT_GE(costs.size(), static_cast<size_t>(d.topGrade)) << d.rankUpCostKey << " covers every grade that ranks up";
    for (int g = 0; g < d.topGrade; ++g) {
      SCOPED_TRACE(std::string(d.keyPrefix) + " grade " + std::to_string(g));
      auto key = RankUpChanceKey(kind, g);
      ASSERT_TRUE(key);
      const size_t levels = Table(*LevelUpCountKey(kind, g)).size() + 1;
      auto chances = Table(*key);
      EXPECT_EQ(chances.size(), 2 * levels) << *key << ": every pair of levels";
      for (const auto& c : chances) {
        auto v = BalanceValue::ParseInt(c);
        EXPECT_TRUE(v && *v >= 0 && *v <= 100) << *key << " " << c;
      }
      EXPECT_TRUE(RankUpCost(kind, g)) << "a cost that reads";
    }
  }
  // Every item below the top grade (parts 3 do not rank up) has its rank-up target, which keeps
  // its source's picture and name key.
  int targets = 0;
  for (const std::string& key : keys) {
    for (ItemKind kind : {ItemKind::Spinner, ItemKind::Aura, ItemKind::Parts1, ItemKind::Parts2}) {
      auto n = IdNumber(kind, key);
      if (!n) continue;
      auto row = Table(key);
      ASSERT_GE(row.size(), 29u) << key;
      const int grade = BalanceValue::ParseInt(row[1]).value_or(-1);
      if (grade < 0 || grade >= KindData(kind).topGrade) continue;
      const std::string target = KindData(kind).idPrefix + std::to_string(*n + KindData(kind).idStep);
      auto next = run->balance->GetData(target);
      ASSERT_TRUE(next) << key << " ranks up to " << target << ", which has no record";
      auto nextRow = Table(target);
      ASSERT_GE(nextRow.size(), 29u) << target;
      EXPECT_EQ(BalanceValue::ParseInt(nextRow[1]), grade + 1) << target;
      EXPECT_EQ(nextRow[3], row[3]) << target << " keeps the picture of " << key;
      EXPECT_EQ(nextRow[4], row[4]) << target << " keeps the name key of " << key;
      ++targets;
    }
  }
  EXPECT_GT(targets, 100);
}

TEST_F(EquipmentData, SpinnerNamesAndSafeImageNames) {
  std::set<std::string> checked;
  for (const std::string& key : keys) {
    for (int k = 0; k < kItemKindCount; ++k) {
      const ItemKind kind = static_cast<ItemKind>(k);
      if (!IdNumber(kind, key)) continue;
      auto row = Table(key);
      ASSERT_GE(row.size(), 29u) << key;
      EXPECT_TRUE(SafeImageName(row[3])) << key << " image \"" << row[3] << "\"";
      EXPECT_TRUE(StatsOf(key)) << key << ": ten stats that read";
      if (kind == ItemKind::Spinner && checked.insert(row[4]).second) {
        for (const char* language : {"English", "Korean"}) {
          auto name = run->texts->GetData(language, row[4] + "_Name");
          EXPECT_TRUE(name && !name->Localization_Data.empty()) << key << ": no " << language << " name";
        }
      }
    }
  }
  EXPECT_GE(checked.size(), 15u) << "every skin's name";
}

TEST_F(EquipmentData, EveryMaterialAChestCanGiveAndEveryGradeHasASellPrice) {
  auto price = [&](const std::string& key) {
    auto row = Table(key);
    return row.size() > 2 ? BalanceValue::ParseDouble(row[2]) : std::nullopt;
  };
  // Each material the chests' grade ranges name is priced alone by its own record.
  int materials = 0;
  for (int g = 0; g < sale::kGrades; ++g) {
    auto range = Table("Material_Grade_" + std::to_string(g));
    ASSERT_EQ(range.size(), 2u);
    auto number = [](std::string id) {
      if (id.rfind("Material_", 0) == 0) id = id.substr(9);
      return BalanceValue::ParseInt(id);
    };
    auto first = number(range[0]), last = number(range[1]);
    ASSERT_TRUE(first && last && *first <= *last) << range[0] << " " << range[1];
    for (int id = *first; id <= *last; ++id, ++materials)
      EXPECT_TRUE(price("Material_" + std::to_string(id))) << "Material_" << id;
  }
  EXPECT_EQ(materials, 35);
  // The bulk sales price each grade of each inventory by one record.
  int grades = 0;
  for (const BulkSaleMember& m : kBulkSaleMembers)
    for (int g = 0; g < sale::kGrades; ++g, ++grades) EXPECT_TRUE(price(m.PriceKey(g))) << m.PriceKey(g);
  EXPECT_EQ(grades, 28);
  auto jewels = run->balance->GetData(sale::kJewelPriceKey);
  ASSERT_TRUE(jewels);
  EXPECT_FALSE(jewels->empty());
  EXPECT_EQ(jewels->find_first_not_of("0123456789"), std::string::npos) << *jewels << ": shown raw, plain digits";
}

}  // namespace
