// The built-in data sets, installed as the game installs them, checked key by key against the
// key manifest through the game's own readers.
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "DataValidator.h"

using namespace data_test;

namespace {

// Runs the validator over installed tables, first with the built-in sets and then with copies
// spoiled in known places. Spoiled copies are written as resource files into a temporary folder,
// which an environment variable points the game at before it starts, so they pass through the
// normal install. The validator returns its problems by key, and the tests compare those keys
// exactly, so a false alarm fails as surely as a missed fault. The shop rules skip the files and
// lay one broken value at a time over the installed table.
eng::json::Json Manifest() { return eng::json::parse(ReadFile(SourceDir() / "data/keys.manifest.json")); }

}  // namespace

class DataValidation : public DataSetTest {};

TEST_F(DataValidation, TheBuiltInSetsHoldEveryKeyInItsShape) {
  GameRun& r = Start();
  ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
  ASSERT_EQ(r.InstallLocalization(), BuiltInInstall::Fast);
  DataValidator validator(Manifest());

  auto balance = validator.CheckBalance(*r.balance, *r.cache, *r.characters);
  EXPECT_TRUE(balance.empty()) << "balance keys missing or malformed:\n" << DataValidator::Describe(balance);
  auto texts = validator.CheckLocalization(*r.texts, r.texts->fonts.size());
  EXPECT_TRUE(texts.empty()) << "texts missing or malformed:\n" << DataValidator::Describe(texts);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(DataValidation, ACopyWithOneKeyRemovedAndOneValueGarbledNamesExactlyThoseTwo) {
  PData_Balance set = eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json"));
  std::vector<PData_BalanceItem> items;
  for (auto& item : set.BalanceDataList) {
    if (item.KeyData == "LavaZoneTime") continue;
    // Unlike the key dropped above, this one stays in the set with a value that does not read, so
    // both kinds of fault are covered.
    if (item.KeyData == "AI_Level") item.ValueData = "1.2.3";
    items.push_back(item);
  }
  set.BalanceDataList = items;
  PData_Localization texts = eng::json::read<PData_Localization>(ReadFile(SourceDir() / "data/localization.json"));
  for (auto& t : texts.LocalizationDataList)
    if (t.Localization_Key == "UserKill" && t.Language == "Korean") t.Localization_Data = "{0}";

  Folder resources;
  WriteResource(resources.path(), "klyO538HMz", set);
  WriteResource(resources.path(), "ofrjwR9085", texts);
  // Set before the run starts so that the installs find the spoiled files. Locals are destroyed in
  // reverse order, so this goes before the folder it names.
  ScopedEnv env("GRUMBLE_RESOURCES_DIR", resources.path().string());

  GameRun& r = Start();
  // The spoiled set still installs by the fast path: finding the faults is left to the validator.
  ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
  ASSERT_EQ(r.InstallLocalization(), BuiltInInstall::Fast);
  DataValidator validator(Manifest());
  auto balance = validator.CheckBalance(*r.balance, *r.cache, *r.characters);
  std::vector<std::string> named;
  for (const auto& [key, what] : balance) named.push_back(key);
  EXPECT_EQ(named, (std::vector<std::string>{"AI_Level", "LavaZoneTime"})) << DataValidator::Describe(balance);
  // Indexing adds a blank entry if the key is absent, so the comparison then fails instead of
  // reading something invalid.
  EXPECT_EQ(balance["LavaZoneTime"], "is missing");

  auto missingTexts = validator.CheckLocalization(*r.texts, r.texts->fonts.size());
  // Fatal, because the next line reads the first entry.
  ASSERT_EQ(missingTexts.size(), 1u) << DataValidator::Describe(missingTexts);
  EXPECT_EQ(missingTexts.begin()->first, "Korean:UserKill");
}

TEST_F(DataValidation, AStatRowWithoutAPriceDivisorOrWithAZeroCapIsNamed) {
  PData_Balance set = eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json"));
  // Rewrites one field inside the JSON text of a row and leaves its other fields alone. The new
  // value is parsed as JSON too, so "0" is stored as the number 0 and not as a string.
  auto edit = [&](const char* key, const char* field, const char* value) {
    for (auto& item : set.BalanceDataList)
      if (item.KeyData == key) {
        auto j = eng::json::parse(item.ValueData);
        j[field] = eng::json::parse(value);
        item.ValueData = j.dump();
      }
  };
  edit("Status_3", "Gold_Var1", "0");
  edit("Status_4", "MaxLv", "0");
  edit("Status_5", "MaxLv", "-1");  // no cap: fine
  Folder resources;
  WriteResource(resources.path(), "klyO538HMz", set);
  WriteResource(resources.path(), "ofrjwR9085",
                eng::json::read<PData_Localization>(ReadFile(SourceDir() / "data/localization.json")));
  ScopedEnv env("GRUMBLE_RESOURCES_DIR", resources.path().string());
  GameRun& r = Start();
  ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
  auto problems = DataValidator(Manifest()).CheckBalance(*r.balance, *r.cache, *r.characters);
  std::vector<std::string> named;
  for (const auto& [key, what] : problems) named.push_back(key);
  // Status_5 was edited as well but must not appear: a cap of -1 is accepted where 0 is refused.
  EXPECT_EQ(named, (std::vector<std::string>{"Status_3", "Status_4"})) << DataValidator::Describe(problems);
  EXPECT_EQ(problems["Status_3"], "Gold_Var1 is 0");
}

TEST_F(DataValidation, TheShopsCrossKeyRulesHoldForTheBuiltInSetAndNameEachBrokenRule) {
  GameRun& r = Start();
  ASSERT_EQ(r.InstallBalance(), BuiltInInstall::Fast);
  // The unbroken set has to come out empty first; only then can the single problem in each case
  // below be put down to its one changed value.
  auto clean = DataValidator::CheckShopRules(*r.balance);
  EXPECT_TRUE(clean.empty()) << DataValidator::Describe(clean);

  struct Case {
    const char* key;
    const char* value;
    const char* problem;  // part of the text named
  };
  // Each value breaks one rule under its own key. SkinOpenLv ends in 12, 11 and so falls,
  // SkinBuyType ends in a 2 among zeros and ones, SkinBuyPrice has two entries instead of 15, and
  // Spinner_80004 carries the image of 80003.
  const Case cases[] = {
      {"Shop_Chest_2", R"(["2","1003","450","5"])", "needs 5"},
      {"Shop_Chest_5", R"(["5","1005","600","0"])", "grants no chest"},
      {"Shop_Chest_6", R"(["6","1006","3,000","3"])", "not plain digits"},
      {"Shop_ChangeName", "200.5", "plain whole number"},
      {"Shop_Spinner", R"(["1","2"])", "needs 66"},
      {"SkinBuyType", R"(["1","1","1","0","1","0","1","0","1","0","0","1","0","0","2"])", "neither 0"},
      {"SkinOpenLv", R"(["1","1","2","2","3","3","4","5","6","7","8","9","10","12","11"])", "must rise"},
      {"SkinBuyPrice", R"(["0","3000"])", "fewer than 15"},
      {"Spinner_80004", R"(["6","0","50","Icon_Skin_80003","Skin_80003"])", "another image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const std::map<std::string, std::string> broken{{c.key, c.value}};
    // The table is given a pointer to the map, which replaces this one key for reading while the
    // others still come from the installed set.
    r.balance->SetPreview(&broken);
    auto problems = DataValidator::CheckShopRules(*r.balance);
    // Taken off before the assertions, since a fatal one leaves the function at once, and the map
    // dies at the end of each pass.
    r.balance->SetPreview(nullptr);
    ASSERT_EQ(problems.size(), 1u) << DataValidator::Describe(problems);
    EXPECT_EQ(problems.begin()->first, c.key);
    EXPECT_NE(problems.begin()->second.find(c.problem), std::string::npos) << problems.begin()->second;
  }
}
