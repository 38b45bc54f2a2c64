// The check of a downloaded data set before its install: it reads the table as it would be after
// the install through the game's own typed readers, writes nothing, and refuses a set whose values
// the game cannot use.
#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "game/app/DataSetCheck.h"

using namespace data_test;

namespace {

// Feeds good and deliberately spoiled sets to the two candidate checks and compares the answer
// with a table of cases. Each spoiled set starts as a copy of the source JSON or is a tiny set
// written in place. A check answers with nothing when it accepts and with a text when it refuses,
// and the test looks for a fragment of that text. The balance check also needs an installed table
// to lay the candidate over.
PData_Balance SourceBalance() { return eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json")); }
PData_Localization SourceTexts() {
  return eng::json::read<PData_Localization>(ReadFile(SourceDir() / "data/localization.json"));
}

// The set is taken by value, so the caller's copy stays good. A key that is not in the set changes
// nothing, and the case would then test an unspoiled set.
PData_Balance With(PData_Balance set, const std::string& key, const std::string& value) {
  for (auto& i : set.BalanceDataList)
    if (i.KeyData == key) i.ValueData = value;
  return set;
}

// Takes the first match in list order. An empty result means no match, which the test rules out
// before it uses the key.
std::string FirstKeyWithPrefix(const PData_Balance& set, const std::string& prefix) {
  for (const auto& i : set.BalanceDataList)
    if (i.KeyData.rfind(prefix, 0) == 0) return i.KeyData;
  return {};
}

}  // namespace

class DataSetCheck : public DataSetTest {};

TEST_F(DataSetCheck, BalanceSetsTheGameCannotUseAreRefusedWithTheirReason) {
  GameRun& g = Start();
  ASSERT_EQ(g.InstallBalance(), BuiltInInstall::Fast);
  const PData_Balance good = SourceBalance();
  PData_Balance allX = good;
  for (auto& i : allX.BalanceDataList) i.ValueData = "x";
  PData_Balance twice = good;
  // Repeats an entry with its value unchanged, so the repeated key is the only thing to refuse.
  twice.BalanceDataList.push_back(twice.BalanceDataList.front());
  const std::string character = FirstKeyWithPrefix(good, "Character_");
  // Read once before the cases, then compared after each one to show that the check left the
  // stored value alone.
  const std::optional<std::string> storedDash = g.balance->GetData("DashSpeed");
  ASSERT_TRUE(storedDash);
  ASSERT_FALSE(character.empty());
  struct Case {
    const char* name;
    PData_Balance set;
    const char* reason;  // empty: accepted
  };
  // The small set names a single key and must still pass, because the rest comes from the stored
  // table. The character case keeps a pointer into the string above, which has to outlive this
  // array.
  const Case cases[] = {
      {"the built-in set", good, ""},
      {"a small set over the stored one", PData_Balance{good.BalanceDataVersion + 1, {{"DashSpeed", "2.5"}}}, ""},
      {"every value x", allX, "does not parse"},
      {"a typed key of the wrong form", With(good, "DashSpeed", "fast"), "DashSpeed"},
      {"a broken character record", With(good, character, "{\"x\":"), character.c_str()},
      {"a broken ladder table", With(good, "LadderScore", "[]"), "LadderScore"},
      {"a key twice", twice, "comes twice"},
      {"an entry without a key", PData_Balance{9, {{"", "1"}}}, "no key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto why = CheckBalanceCandidate(*g.balance, c.set);
    if (std::string(c.reason).empty()) {
      EXPECT_FALSE(why) << *why;
    } else {
      // A fatal assertion, because the next line dereferences the answer.
      ASSERT_TRUE(why);
      EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
    // Nothing was written, nothing reported, and the table reads as stored.
    EXPECT_EQ(g.balance->GetData("DashSpeed"), storedDash);
  }
  EXPECT_TRUE(reports.empty());
}

// No game run is started here: this check works from the candidate set alone.
TEST_F(DataSetCheck, LocalisationSetsNeedKeysLanguagesAndFonts) {
  const PData_Localization good = SourceTexts();
  ASSERT_FALSE(good.LocalizationDataList.empty());
  // Each call copies the good set and edits only its first entry, so a case carries one fault and
  // leaves the others untouched.
  auto changed = [&](auto edit) {
    PData_Localization s = good;
    edit(s.LocalizationDataList.front());
    return s;
  };
  struct Case {
    const char* name;
    PData_Localization set;
    const char* reason;
  };
  const Case cases[] = {
      {"the built-in set", good, ""},
      {"no key", changed([](PData_LocalizationItem& t) { t.Localization_Key.clear(); }), "no key"},
      {"unknown language", changed([](PData_LocalizationItem& t) { t.Language = "x"; }), "unknown language"},
      {"font out of range", changed([](PData_LocalizationItem& t) { t.Localization_FontIndex = 7; }), "font index"},
      {"negative size", changed([](PData_LocalizationItem& t) { t.Localization_Size = -4; }), "font size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto why = CheckLocalizationCandidate(c.set, 2);
    if (std::string(c.reason).empty()) {
      EXPECT_FALSE(why) << *why;
    } else {
      ASSERT_TRUE(why);
      EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
  }
}
