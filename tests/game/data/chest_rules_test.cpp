// The built-in balance set holds everything a chest can ask of it: read through the chest roll's
// own readers, every row's grades have their item-range keys, every id of those ranges has an item
// record the screens and the crediting can use, and the present box's bags name slot chests and
// hold enough copies for their draws.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "DataSetFixture.h"
#include "game/app/BalanceValue.h"
#include "game/chests/ChestBoxManager.h"

using namespace data_test;
using Type = ChestMaterialType;

namespace {

// Installs the built-in balance set and walks it as a chest roll would, from chest record to
// reward row, grade range and single item. Chest ids come from the source JSON, while the values
// are read back from the installed table. Faults are gathered in one list and printed together at
// the end; a continue follows a fault where later checks need the value that failed. The two bags
// are checked last, against the same chest records.
class ChestRules : public DataSetTest {};

// A missing key and a value that does not parse both come back as an empty list, so callers test
// the size before they index.
std::vector<std::string> Array(BalanceDataManager& b, const std::string& key) {
  auto v = b.GetData(key);
  auto a = v ? BalanceValue::ParseArray(*v) : std::nullopt;
  return a ? *a : std::vector<std::string>{};
}

// Gives -1 for a missing or unreadable value, which the callers' tests for less than 1 then catch.
int Int(BalanceDataManager& b, const std::string& key) {
  auto v = b.GetData(key);
  return v ? BalanceValue::ParseInt(*v).value_or(-1) : -1;
}

TEST_F(ChestRules, EveryChestRowAndBagCanBeGivenByTheBuiltInSet) {
  GameRun& r = Start();
  ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
  BalanceDataManager& b = *r.balance;
  auto* roll = eng::GameObject::Create("ChestBoxManager")->AddComponent<ChestBoxManager>();
  roll->balance = [&b](const std::string& key) { return b.GetData(key); };

  PData_Balance set = eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json"));
  std::set<int> chests;
  // regex_match needs the whole key to fit, so Chest_12 gives 12 while Shop_Chest_2 is passed
  // over.
  const std::regex chestKey("Chest_([0-9]+)");
  for (const auto& item : set.BalanceDataList) {
    std::smatch m;
    if (std::regex_match(item.KeyData, m, chestKey)) chests.insert(std::stoi(m[1]));
  }
  ASSERT_FALSE(chests.empty());

  std::vector<std::string> problems;
  auto bad = [&problems](const std::string& what) { problems.push_back(what); };
  for (int id : chests) {
    const std::string name = "Chest_" + std::to_string(id);
    auto record = roll->GetBalanceData_ChestBox(id);
    if (!record) {
      bad(name + ": does not read");
      continue;
    }
    // An empty base list gives no mode here, and an absent mode never equals 1 in the test for
    // rows below.
    auto mode = record->chestBase.empty() ? std::nullopt : BalanceValue::ParseInt(record->chestBase[0]);
    if (!mode || (*mode != 0 && *mode != 1)) bad(name + ": mode");
    if (mode == 1 && record->appear.empty()) bad(name + ": a one-pick record without rows");
    for (size_t i = 0; i < record->appear.size(); ++i) {
      const auto& row = record->appear[i];
      const std::string at = name + " row " + std::to_string(i);
      if (row.size() != 8) {
        bad(at + ": not eight columns");
        continue;
      }
      auto t = BalanceValue::ParseInt(row[1]);
      auto g0 = BalanceValue::ParseInt(row[2]), g1 = BalanceValue::ParseInt(row[3]);
      auto c0 = BalanceValue::ParseDouble(row[4]), c1 = BalanceValue::ParseDouble(row[5]);
      // The dereferences below rely on this test, so a row with one unreadable column goes no
      // further.
      if (!BalanceValue::ParseSingle(row[0]) || !t || !g0 || !g1 || !c0 || !c1) {
        bad(at + ": a column does not read");
        continue;
      }
      if (*t != int(Type::Cash) && *t != int(Type::Gold) && ChestBoxManager::ItemPrefix(*t).empty()) {
        bad(at + ": type " + std::to_string(*t) + " gives nothing");
        continue;
      }
      // Stands before the cash and gold exit because those rows have counts too. Equal bounds
      // pass: 5 to 5 is fine, 5 to 4 is not.
      if (*c1 < *c0) bad(at + ": count bound below its minimum");
      if (*t == int(Type::Cash) || *t == int(Type::Gold)) continue;
      // The upper grade is exclusive: 2 to 4 covers grades 2 and 3, and 3 to 3 would cover none.
      if (*g1 <= *g0) bad(at + ": grade bound not above its minimum");
      const std::string prefix = ChestBoxManager::ItemPrefix(*t);
      const bool owned = *t != int(Type::Material);
      for (int g = *g0; g < *g1; ++g) {
        const std::string key = ChestBoxManager::RangeKey(*t, g);
        auto ends = key.empty() ? std::vector<std::string>{} : Array(b, key);
        if (ends.size() != 2) {
          bad(at + ": no item range for grade " + std::to_string(g));
          continue;
        }
        // Range ends may be written with or without the prefix: if it is Skin_, both Skin_12 and
        // 12 read as 12.
        auto number = [&prefix](std::string s) {
          if (s.rfind(prefix, 0) == 0) s.erase(0, prefix.size());
          return BalanceValue::ParseInt(s);
        };
        auto first = number(ends[0]), last = number(ends[1]);
        if (!first || !last || *last < *first) {
          bad(key + ": does not read");
          continue;
        }
        // Unlike the grades, an item range includes its last id, so 3 to 5 looks up three records.
        for (int item = *first; item <= *last; ++item) {
          auto fields = Array(b, prefix + std::to_string(item));
          // The size is tested first, so no field is read past the end. An item without a record
          // gives an empty list and is reported here too.
          if (fields.size() < (owned ? 5u : 4u) || fields[3].empty() || (owned && fields[4].empty()))
            bad(prefix + std::to_string(item) + ": no image" + (owned ? " or name key" : ""));
          else if (BalanceValue::ParseInt(fields[1]) != g)
            bad(prefix + std::to_string(item) + ": grade differs from " + key);
        }
      }
    }
  }

  for (const char* bag : {"Great", "Normal"}) {
    const std::string p = std::string("GameBox_") + bag;
    auto ids = Array(b, p + "_ID");
    auto counts = Array(b, p + "_Cou");
    const int draws = Int(b, p + "_Max");
    if (ids.empty() || ids.size() != counts.size()) bad(p + ": ids and counts differ");
    if (draws < 1) bad(p + "_Max: no draws");
    int sum = 0;
    // An unreadable count adds 0, which can leave the normal bag short in the test below.
    for (const auto& c : counts) sum += BalanceValue::ParseInt(c).value_or(0);
    // The great bag gives each id its count once a cycle; the normal bag must never run dry.
    if (std::string(bag) == "Great" && sum > draws) bad(p + ": more copies than draws");
    if (std::string(bag) == "Normal" && sum < draws) bad(p + ": fewer copies than draws");
    for (const auto& id : ids) {
      auto n = id.rfind("Chest_", 0) == 0 ? BalanceValue::ParseInt(id.substr(6)) : std::nullopt;
      auto record = n ? roll->GetBalanceData_ChestBox(*n) : std::nullopt;
      // The opening time is the fourth base field, hence the size test; an id that is no readable
      // chest also ends up without minutes and is reported.
      auto minutes =
          record && record->chestBase.size() > 3 ? BalanceValue::ParseInt(record->chestBase[3]) : std::nullopt;
      if (!minutes || *minutes <= 0) bad(p + ": " + id + " is no slot chest with an opening time");
    }
  }
  const int threshold = Int(b, "GameBoxOpenCount");
  if (threshold < 1) bad("GameBoxOpenCount: not a positive count");

  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
  // The record reads above went through this same component, so a chest it warned about on the way
  // fails the test as well.
  EXPECT_TRUE(roll->WarnedChests().empty());
}

}  // namespace
