// The balance data set: its start-up installs (fast, slow, nothing), its three layers, sets from
// a login reply, the once-a-day test, and the typed cache and character tables read from it.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "DataSetFixture.h"
#include "engine/timing/Clock.h"
#include "game/app/BalanceValue.h"

using namespace data_test;

namespace {

PData_Balance SourceBalance() { return eng::json::read<PData_Balance>(ReadFile(SourceDir() / "data/balance.json")); }

std::map<std::string, std::string> SourceValues() {
  std::map<std::string, std::string> m;
  for (const auto& i : SourceBalance().BalanceDataList) m[i.KeyData] = i.ValueData;
  return m;
}

PData_Balance SmallSet(int version, std::vector<std::pair<std::string, std::string>> items) {
  PData_Balance set;
  set.BalanceDataVersion = version;
  for (auto& [k, v] : items) set.BalanceDataList.push_back({k, v});
  return set;
}

}  // namespace

class BalanceInstall : public DataSetTest {};

TEST_F(BalanceInstall, FirstStartInstallsTheBuiltInSetOnTheFastPathAndSecondStartNothing) {
  const auto source = SourceValues();
  GameRun& first = Start();
  ASSERT_EQ(first.root->staticSet->AppVersionCode.value(), 110);
  ASSERT_TRUE(first.storage.WriteFileString("LocalData_47.es", "NickName", "Ann"));  // another store's tag
  EXPECT_EQ(first.InstallBalance(), BuiltInInstall::Fast);
  EXPECT_EQ(first.storage.ReadFileString("LocalData_47.es", "NickName"), "Ann");

  EXPECT_EQ(first.storage.prefs().getInt("InitDataBalance", 0), 110);
  EXPECT_EQ(first.local->GetData("DataBalance"), "Loaded");
  EXPECT_EQ(first.root->staticSet->BalanceDataVersion.value(), SourceBalance().BalanceDataVersion);
  // The fast path writes the file only: the value is read from the file and then held in memory.
  // ("LavaZoneTime" is not read by the typed cache, which the install has just filled.)
  EXPECT_FALSE(first.storage.prefs().hasKey("LocalData_47DataBalance_LavaZoneTime"));
  EXPECT_EQ(first.balance->bufferData.count("LavaZoneTime"), 0u);
  EXPECT_EQ(first.balance->GetData("LavaZoneTime"), source.at("LavaZoneTime"));
  EXPECT_EQ(first.balance->bufferData.count("LavaZoneTime"), 1u);
  // The version is in all three layers.
  EXPECT_TRUE(first.storage.prefs().hasKey("LocalData_47DataBalance_Balance_Version"));

  // The install refreshed the typed cache with the authored values.
  GameBalanceManager& cache = *first.cache;
  EXPECT_TRUE(cache.loadComplete);
  EXPECT_TRUE(cache.LoadIssues().empty()) << cache.LoadIssues().front().key;
  EXPECT_EQ(cache.healkit, (std::vector<std::string>{source.at("HealCount"), source.at("Heal")}));
  EXPECT_EQ(cache.AI_Level, *BalanceValue::ParseSingle(source.at("AI_Level")));
  EXPECT_EQ(cache.outRewardGoldRatio, *BalanceValue::ParseSingleWidened(source.at("outRewardGoldRatio")));
  EXPECT_EQ(cache.vs10_Time, *BalanceValue::ParseInt(source.at("vs10_Time")));
  EXPECT_EQ(cache.outGameUpgradeStatus.size(), 15u);
  EXPECT_EQ(cache.PlayerCount.User, eng::json::read<GameBalanceData_PlayerCount>(source.at("PlayerCount")).User);
  EXPECT_TRUE(reports.empty()) << reports.front();

  GameRun& second = Start();
  EXPECT_EQ(second.InstallBalance(), BuiltInInstall::None);
  EXPECT_FALSE(second.cache->loadComplete);  // not refreshed by the installer
  EXPECT_EQ(second.balance->GetData("Heal"), source.at("Heal"));
  second.balance->VersionCheck();
  EXPECT_EQ(second.root->staticSet->BalanceDataVersion.value(), SourceBalance().BalanceDataVersion);
}

TEST_F(BalanceInstall, LoginSetsAddAndReplaceAndAnUpdateRestoresTheBuiltInValues) {
  const auto source = SourceValues();
  Start().InstallBalance();

  GameRun& login = Start();
  login.balance->SetDatas_Low(SmallSet(7, {{"Heal", "99"}, {"BrandNewKey", "[\"1\"]"}}));
  login.cache->Refresh();
  EXPECT_EQ(login.root->staticSet->BalanceDataVersion.value(), 7);
  EXPECT_EQ(login.balance->GetData("Heal"), "99");
  EXPECT_EQ(login.balance->GetData("BrandNewKey"), "[\"1\"]");
  EXPECT_EQ(login.balance->GetData("HealCount"), source.at("HealCount"));  // kept
  EXPECT_EQ(login.cache->healkit[1], "99");
  // A reply without a set changes nothing.
  login.balance->SetDatas_Low(nullptr);
  EXPECT_EQ(login.balance->GetData("Heal"), "99");

  GameRun& next = Start();
  EXPECT_EQ(next.balance->GetData("Heal"), "99");
  EXPECT_EQ(next.balance->GetData("BrandNewKey"), "[\"1\"]");

  // An application update with a higher version code reinstalls the built-in set on the fast path.
  next.storage.prefs().setInt("InitDataBalance", 109);
  GameRun& updated = Start();
  EXPECT_EQ(updated.InstallBalance(), BuiltInInstall::Fast);
  EXPECT_EQ(updated.balance->GetData("Heal"), source.at("Heal"));
  EXPECT_EQ(updated.balance->GetData("BrandNewKey"), "[\"1\"]");  // never removed
  EXPECT_EQ(updated.root->staticSet->BalanceDataVersion.value(), SourceBalance().BalanceDataVersion);
}

TEST_F(BalanceInstall, MissingMarkerTakesTheSlowPathAndAFailedInstallLetsTheStartGoOn) {
  Folder resources;
  WriteResource(resources.path(), "klyO538HMz", SmallSet(3, {{"Heal", "12"}, {"HealCount", "4"}}));
  ScopedEnv env("GRUMBLE_RESOURCES_DIR", resources.path().string());

  // A first start whose resource cannot be read: reported, the start goes on, the marker stays
  // absent although the version code was raised.
  {
    ScopedEnv missing("GRUMBLE_RESOURCES_DIR", (resources.path() / "nothing-here").string());
    GameRun& broken = Start();
    EXPECT_EQ(broken.InstallBalance(), BuiltInInstall::Failed);
    EXPECT_TRUE(Reported("the balance set was not installed"));
    EXPECT_EQ(broken.storage.prefs().getInt("InitDataBalance", 0), 110);
    EXPECT_FALSE(broken.local->GetData("DataBalance"));
  }

  // The next start finds no marker and installs key by key, into all three layers.
  GameRun& slow = Start();
  EXPECT_EQ(slow.InstallBalance(), BuiltInInstall::Slow);
  EXPECT_EQ(slow.local->GetData("DataBalance"), "Loaded");
  EXPECT_EQ(slow.root->staticSet->BalanceDataVersion.value(), 3);
  EXPECT_TRUE(slow.storage.prefs().hasKey("LocalData_47DataBalance_Heal"));
  EXPECT_EQ(slow.balance->bufferData.count("Heal"), 1u);
  EXPECT_TRUE(slow.cache->loadComplete);
  EXPECT_EQ(slow.cache->healkit, (std::vector<std::string>{"4", "12"}));

  // With the file gone, a value comes from the preference and is not cached in memory.
  GameRun& noFile = Start();
  ASSERT_TRUE(noFile.storage.files().deleteFile("LocalData_47.es"));
  EXPECT_EQ(noFile.balance->GetData("Heal"), "12");
  EXPECT_EQ(noFile.balance->bufferData.count("Heal"), 0u);
  EXPECT_FALSE(noFile.balance->GetData("NoSuchKey"));

  // A damaged file is reported and the read goes on with the preference.
  std::ofstream(folder.path() / "LocalData_47.es", std::ios::binary) << "not a save file";
  reports.clear();
  GameRun& damaged = Start();
  EXPECT_EQ(damaged.balance->GetData("Heal"), "12");
  EXPECT_TRUE(Reported("SaveFileStore"));
}

TEST_F(BalanceInstall, CheckDailyAnswersOncePerDayOfTheMonth) {
  auto clock = std::make_shared<eng::FakeClock>(eng::DateTime::FromCivil(2024, 1, 31, 8));
  eng::SetClock(clock);
  GameRun& r = Start();
  EXPECT_TRUE(r.balance->CheckDaily("AdsTick"));
  EXPECT_FALSE(r.balance->CheckDaily("AdsTick"));
  EXPECT_TRUE(r.balance->CheckDaily("VersionCheck1.2.0"));  // types are counted apart
  EXPECT_EQ(r.storage.prefs().getInt("CheckDaily_AdsTick1.1.0", 0), 31);
  clock->SetUtcNow(eng::DateTime::FromCivil(2024, 2, 1, 0));
  EXPECT_TRUE(r.balance->CheckDaily("AdsTick"));
  // The same day of a later month, without a call in between, still reads as done.
  clock->SetUtcNow(eng::DateTime::FromCivil(2024, 3, 1, 12));
  EXPECT_FALSE(r.balance->CheckDaily("AdsTick"));
  eng::SetClock(nullptr);
}

// ---- the typed cache --------------------------------------------------------------------------

class TypedCache : public DataSetTest {
 protected:
  // A complete set of the cache's keys, from the authored data, with changes.
  PData_Balance CacheSet(const std::map<std::string, std::optional<std::string>>& changes) {
    PData_Balance set = SourceBalance();
    std::vector<PData_BalanceItem> kept;
    for (auto& item : set.BalanceDataList) {
      auto c = changes.find(item.KeyData);
      if (c == changes.end()) kept.push_back(item);
      else if (c->second) kept.push_back({item.KeyData, *c->second});
    }
    for (auto& [k, v] : changes) {
      bool present = false;
      for (auto& i : kept) present = present || i.KeyData == k;
      if (!present && v) kept.push_back({k, *v});
    }
    set.BalanceDataList = kept;
    return set;
  }
};

TEST_F(TypedCache, ConstructionValuesAndConversions) {
  GameRun& r = Start();
  GameBalanceManager& c = *r.cache;
  EXPECT_EQ(c.AI_Level, 1.5f);
  EXPECT_EQ(c.DashSpeed, 2.2f);
  EXPECT_EQ(c.DashTime, 3.5f);
  EXPECT_EQ(c.DashCoolTime, 5.5f);
  EXPECT_EQ(c.OfflineGoldTimeMinut, 480);
  EXPECT_EQ(c.outRewardGoldRatio, 1.0);
  EXPECT_FALSE(c.Ads_Banner.value());
  EXPECT_FALSE(c.Ads_Interstitial.value());
  EXPECT_FALSE(c.loadComplete);

  r.balance->SetDatas_Fast(CacheSet(
      {{"Status_7",
        R"({"StartLv":1,"MaxLv":-1,"BaseStatus":0,"LvUpStatus":0.01,"Gold_Var0":1,"Gold_Var1":2,"Gold_Var2":1,"Gold_Var3":0})"},
       {"Status_8",
        R"({"StartLv":1,"MaxLv":0,"BaseStatus":0,"LvUpStatus":0.01,"Gold_Var0":1,"Gold_Var1":2,"Gold_Var2":1,"Gold_Var3":0})"},
       {"outRewardGoldRatio", "1.1"},
       {"HealCount_T2", "17"},
       {"Ads_Interstitial", "2"}}));
  c.LoadData();
  EXPECT_TRUE(c.LoadIssues().empty()) << c.LoadIssues().front().key;
  EXPECT_EQ(c.outGameUpgradeStatus[7].MaxLv, INT_MAX);
  EXPECT_EQ(c.outGameUpgradeStatus[8].MaxLv, 0);
  EXPECT_EQ(c.outRewardGoldRatio, 1.100000023841858);
  EXPECT_NE(c.outRewardGoldRatio, 1.1);
  EXPECT_EQ(c.vs10_HealCount_T2, 17);
  EXPECT_TRUE(c.Ads_Interstitial.value());

  // Loaded stays loaded until Refresh.
  r.balance->SetData("HealCount_T2", "18");
  c.LoadData();
  EXPECT_EQ(c.vs10_HealCount_T2, 17);
  c.Refresh();
  EXPECT_EQ(c.vs10_HealCount_T2, 18);
}

TEST_F(TypedCache, AMissingOrUnparsableKeyIsReportedAndKeepsItsValueWhileTheRestLoads) {
  GameRun& r = Start();
  GameBalanceManager& c = *r.cache;
  r.balance->SetDatas_Fast(CacheSet(
      {{"AI_Level", std::nullopt}, {"DashSpeed", "fast"}, {"Status_3", "{\"MaxLv\":"}, {"outRewardGoldRatio", "0"}}));
  c.LoadData();
  EXPECT_TRUE(c.loadComplete);
  std::vector<std::string> refused;
  for (const auto& i : c.LoadIssues()) refused.push_back(i.key);
  EXPECT_EQ(refused, (std::vector<std::string>{"AI_Level", "Status_3", "outRewardGoldRatio", "DashSpeed"}));
  EXPECT_EQ(c.AI_Level, 1.5f);
  EXPECT_EQ(c.DashSpeed, 2.2f);
  EXPECT_EQ(c.outRewardGoldRatio, 1.0);
  EXPECT_EQ(c.outGameUpgradeStatus.size(), 15u);
  EXPECT_EQ(c.outGameUpgradeStatus[3].MaxLv, 0);
  // Keys after the refused ones were read.
  EXPECT_EQ(c.LadderScore.NearbyScore_Max, c.GetData_LadderScore().NearbyScore_Max);
  EXPECT_NE(c.vs10_Time, 0);
  EXPECT_TRUE(Reported("balance key AI_Level is missing"));
  EXPECT_TRUE(Reported("balance key DashSpeed does not parse"));

  // After a good load, a later bad value keeps the last good one.
  r.balance->SetData("DashSpeed", "3.5");
  c.Refresh();
  EXPECT_EQ(c.DashSpeed, 3.5f);
  r.balance->SetData("DashSpeed", "");
  c.Refresh();
  EXPECT_EQ(c.DashSpeed, 3.5f);
}

TEST_F(TypedCache, PerItemGetters) {
  GameRun& r = Start();
  GameBalanceManager& c = *r.cache;
  std::string row = "[\"6\",\"1\",\"150.5\",\"Icon_Skin_80001\",\"Skin_80001\",\"20\",\"2\",\"300\",\"5000\"";
  for (int i = 0; i < 20; ++i) row += ",\"" + std::to_string(i) + ".5\"";
  r.balance->SetData("Spinner_Long", row + ",\"x\",\"y\"]");
  r.balance->SetData("Spinner_Short", "[\"6\",\"1\"]");
  r.balance->SetData("Spinner_Bad",
                     row.substr(0, row.find("\"20\"")) + "\"lots\"" + row.substr(row.find("\"20\"") + 4) + "]");
  r.balance->SetData("SpinnerRankUpGold", "[\"100\",\"200\",\"400\",\"800\"]");
  r.balance->SetData("Spinner_MaxLv", "[\"10\",\"15\"]");

  GameBalanceData_Spinner s = c.GetData_Spinner("Spinner_Long");  // 31 entries: the rest is ignored
  EXPECT_EQ(s.Spinner_Grade, 1);
  EXPECT_EQ(s.Spinner_SellCost, 150.5);
  EXPECT_EQ(s.Spinner_PrefabName, "Skin_80001");
  EXPECT_EQ(s.GradeUpGold, 5000);
  ASSERT_EQ(s.Status.size(), 10u);
  EXPECT_EQ(s.Status[0], 0.5f);
  EXPECT_EQ(s.Status_LvUp[0], 1.5f);
  EXPECT_EQ(s.Status_LvUp[9], 19.5f);
  GameBalanceData_Spinner again = c.GetData_Spinner("Spinner_Long");
  again.Status[0] = 99;
  EXPECT_EQ(c.GetData_Spinner("Spinner_Long").Status[0], 0.5f);

  for (const char* id : {"Spinner_Short", "Spinner_Bad", "Spinner_None"}) {
    try {
      c.GetData_Spinner(id);
      ADD_FAILURE() << id;
    } catch (const BalanceDataError& e) {
      EXPECT_NE(std::string(e.what()).find(id), std::string::npos);
    }
  }
  EXPECT_EQ(c.GetCost_RankUp(3), 800);
  EXPECT_EQ(c.GetCost_RankUp(4), 0);
  EXPECT_EQ(c.GetMaxLevel_Spinner(1), 15);
  EXPECT_THROW(c.GetMaxLevel_Spinner(2), BalanceDataError);
  EXPECT_THROW(c.GetCost_RankUp_Parts_3(0), BalanceDataError);  // key absent
}

TEST_F(TypedCache, CharacterTablesReadFreshRecordsOrNothing) {
  GameRun& r = Start();
  CharacterBalanceDataManager& t = *r.characters;
  EXPECT_FALSE(t.GetData_CharacterStatus(3, 1));
  r.balance->SetData("Character_3_1", R"({"Character_Status":[{"Lv":"1","ATK_Base":"12","HP_Base":"150"}]})");
  auto a = t.GetData_CharacterStatus(3, 1);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Character_Status.at(0).ATK_Base, "12");
  a->Character_Status[0].ATK_Base = "99";
  EXPECT_EQ(t.GetData_CharacterStatus(3, 1)->Character_Status[0].ATK_Base, "12");
  r.balance->SetDatas_Low(SmallSet(2, {{"Character_3_1", R"({"Character_Status":[{"ATK_Base":"13"}]})"}}));
  EXPECT_EQ(t.GetData_CharacterStatus(3, 1)->Character_Status[0].ATK_Base, "13");

  r.balance->SetData("PlayerCount", R"({"User":6,"AI":20})");
  EXPECT_EQ(t.GetPlayerCount()->AI, 20);
  r.balance->SetData("Mob_4", "[1,2]");
  EXPECT_THROW(t.GetData_MobBalance(4), BalanceDataError);
}
