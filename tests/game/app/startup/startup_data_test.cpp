// The local data that the start-up prepares, on a fresh data folder and on later starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "engine/core/Settings.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
#include "game/app/StartupData.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"
#include "game/app/TXSceneManager.h"
#include "game/menu/Main.h"

namespace {

struct Start {
  double coins = 0;
  std::optional<std::string> firstCoin;
  std::optional<std::string> spinners;
  std::string deviceId;
  int defaultGold = -1;
};

// One whole start-up on the test's data folder, up to the main menu.
Start RunStart(const std::function<void(GameStart&)>& beforeEnd = nullptr) {
  StartupTrace::Clear();
  eng::Engine engine;
  GameScenes::Boot(engine);
  engine.RunFrames(8, 1.0 / 60);
  Start s;
  GameStart* root = GameStart::Instance();
  EXPECT_TRUE(root && Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
  if (!root) return s;
  LocalDataManager* local = root->localDataManager.get();
  s.coins = local->GetCoin();
  s.firstCoin = local->GetData("FirstCoin");
  s.spinners = local->GetUserDatas(REQ_UserDatas_DataType::Character_A);
  s.deviceId = root->instantDeviceID->GetDeviceID();
  if (auto g = root->balanceDataManager->GetData("defaultGold"))
    s.defaultGold = BalanceValue::ParseInt(*g).value_or(-1);
  if (beforeEnd) beforeEnd(*root);
  return s;
}

}  // namespace

TEST(StartupData, FirstStartPreparesAndLaterStartsChangeNothing) {
  startup_test::TempStorage temp;
  eng::PlayerPrefs& prefs = temp.storage().prefs();

  Start first = RunStart();
  SCOPED_TRACE(StartupTrace::Dump());
  EXPECT_TRUE(StartupTrace::Has("long-loading text shown"));
  EXPECT_EQ(StartupTrace::FrameOf("built-in balance set: installed (fast path)"), 4);
  EXPECT_EQ(StartupTrace::FrameOf("built-in localisation set: installed (fast path)"), 4);
  EXPECT_EQ(prefs.getInt("InitDataBalance", 0), 110);
  EXPECT_EQ(prefs.getInt("InitDataLocalization", 0), 110);
  EXPECT_FALSE(first.deviceId.empty());
  ASSERT_GT(first.defaultGold, 0);
  EXPECT_EQ(first.coins, first.defaultGold);
  EXPECT_EQ(first.firstCoin, std::optional<std::string>("Get"));
  EXPECT_EQ(first.spinners,
            std::optional<std::string>(R"([{"Datas":["Spinner_80000","0","1","1","Skin_80000","Icon_Skin_80000"]}])"));

  // Second start on the same folder: nothing installed, nothing granted. The player then spends
  // every coin.
  Start second = RunStart([](GameStart& root) { root.localDataManager->SetCoin(0); });
  EXPECT_FALSE(StartupTrace::Has("long-loading text shown"));
  EXPECT_TRUE(StartupTrace::Has("built-in balance set: already installed"));
  EXPECT_TRUE(StartupTrace::Has("built-in localisation set: already installed"));
  EXPECT_TRUE(StartupTrace::Has("first coins: none granted"));
  EXPECT_TRUE(StartupTrace::Has("device id: kept"));
  EXPECT_EQ(second.deviceId, first.deviceId);
  EXPECT_EQ(second.coins, first.coins);
  EXPECT_EQ(second.spinners, first.spinners);

  // Coins at 0 with the first grant taken: no second grant.
  Start third = RunStart();
  EXPECT_EQ(third.coins, 0);
  EXPECT_TRUE(StartupTrace::Has("first coins: none granted"));

  // After an update to a higher version code the sets are installed again; progress stays.
  prefs.setInt("InitDataBalance", 100);
  prefs.setInt("InitDataLocalization", 100);
  Start updated = RunStart();
  EXPECT_TRUE(StartupTrace::Has("long-loading text shown"));
  EXPECT_TRUE(StartupTrace::Has("built-in balance set: installed (fast path)"));
  EXPECT_EQ(prefs.getInt("InitDataBalance", 0), 110);
  EXPECT_EQ(updated.coins, 0);
  EXPECT_EQ(updated.spinners, first.spinners);
}

// Runs the start-up up to the frame before the data preparation, lets `prepare` change the stores,
// then runs it to the menu.
void StartWith(eng::Engine& engine, const std::function<void(GameStart&)>& prepare) {
  StartupTrace::Clear();
  GameScenes::Boot(engine);
  engine.RunFrames(3, 1.0 / 60);  // the root has started; the data preparation is next
  GameStart* root = GameStart::Instance();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->instantDeviceID->SetDeviceID());
  prepare(*root);
  engine.RunFrames(5, 1.0 / 60);
  ASSERT_TRUE(Main::Instance() && Main::Instance()->Started()) << StartupTrace::Dump();
}

void MarkInstalled(GameStart& root, eng::PlayerPrefs& prefs) {
  prefs.setInt("InitDataBalance", 110);
  prefs.setInt("InitDataLocalization", 110);
  root.localDataManager->SetData("DataBalance", "Loaded");
  root.localDataManager->SetData("DataLocalization", "Loaded");
}

TEST(StartupData, MarkersWithoutTheirSetInstallItAgainAndTheFirstCoinsArePaid) {
  startup_test::TempStorage temp;
  eng::PlayerPrefs& prefs = temp.storage().prefs();
  std::vector<std::string> reports;
  temp.storage().setReporter([&](ZarqErrorManager::ErrorTitle, const std::string& m) { reports.push_back(m); });
  eng::Engine engine;
  // The markers say the sets are installed, but the stores hold neither set.
  StartWith(engine, [&](GameStart& root) { MarkInstalled(root, prefs); });
  SCOPED_TRACE(StartupTrace::Dump());
  EXPECT_TRUE(StartupTrace::Has("built-in balance set: did not read back whole, installed again (fast path)"));
  EXPECT_TRUE(StartupTrace::Has("built-in localisation set: did not read back whole, installed again (fast path)"));
  GameStart* root = GameStart::Instance();
  auto gold = BalanceValue::ParseInt(root->balanceDataManager->GetData("defaultGold").value_or(""));
  ASSERT_TRUE(gold);
  EXPECT_EQ(root->localDataManager->GetCoin(), *gold);
  EXPECT_EQ(root->localDataManager->GetData("FirstCoin"), std::optional<std::string>("Get"));
  // The version the login reports is the one the store holds now.
  EXPECT_EQ(root->staticSet->BalanceDataVersion.value(),
            BalanceDataManager::LoadBuiltInSet(root->localDataManager->resourceFolderKey,
                                               root->localDataManager->balanceTXTKey)
                .BalanceDataVersion);
  // One report per set; none about missing balance values later in the start.
  ASSERT_EQ(reports.size(), 2u) << reports[0];
  EXPECT_NE(reports[0].find("the stored balance set does not read back whole"), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("the stored localisation set does not read back whole"), std::string::npos) << reports[1];
}

TEST(StartupData, UnreadableDefaultGoldGrantsNothingUntilItCanBePaid) {
  startup_test::TempStorage temp;
  eng::PlayerPrefs& prefs = temp.storage().prefs();
  {
    eng::Engine engine;
    // A whole set whose "defaultGold" is no number.
    StartWith(engine, [&](GameStart& root) {
      MarkInstalled(root, prefs);
      LocalDataManager& local = *root.localDataManager;
      PData_Balance set = BalanceDataManager::LoadBuiltInSet(local.resourceFolderKey, local.balanceTXTKey);
      for (auto& item : set.BalanceDataList)
        if (item.KeyData == "defaultGold") item.ValueData = "lots";
      root.balanceDataManager->SetDatas_Fast(set);
    });
    GameStart* root = GameStart::Instance();
    SCOPED_TRACE(StartupTrace::Dump());
    EXPECT_TRUE(StartupTrace::Has("built-in balance set: already installed"));
    EXPECT_TRUE(StartupTrace::Has("first coins: defaultGold unreadable (reported)"));
    EXPECT_EQ(root->localDataManager->GetCoin(), 0);
    EXPECT_FALSE(root->localDataManager->GetData("FirstCoin").has_value());
    EXPECT_TRUE(root->localDataManager->GetUserDatas(REQ_UserDatas_DataType::Character_A).has_value());
  }
  // With the set installed again the first coins are paid.
  prefs.deleteKey("InitDataBalance");
  Start next = RunStart();
  EXPECT_GT(next.defaultGold, 0);
  EXPECT_EQ(next.coins, next.defaultGold);
  EXPECT_EQ(next.firstCoin, std::optional<std::string>("Get"));
}

// With the log setting on, a Debug build sets the coins and jewels on every start; any other build
// never does. (The release binary is checked the same way by .ci/run.)
TEST(StartupData, TheDebugGrantExistsOnlyInDebugBuilds) {
#ifdef NDEBUG
  EXPECT_FALSE(StartupData::DebugGrantBuilt());
#else
  EXPECT_TRUE(StartupData::DebugGrantBuilt());
#endif
  startup_test::TempStorage temp;
  eng::Settings::instance().set("log.enabled", "true");
  int jewels = -1;
  Start s = RunStart([&](GameStart& root) {
    EXPECT_TRUE(root.staticSet->IsLog);
    jewels = root.localDataManager->GetJewel();
  });
  eng::Settings::instance().set("log.enabled", "false");
  if (StartupData::DebugGrantBuilt()) {
    EXPECT_TRUE(StartupTrace::Has("debug grant: coins and jewels set"));
    EXPECT_EQ(s.coins, 1000000000000.0);
    EXPECT_EQ(jewels, 10000);
  } else {
    EXPECT_TRUE(StartupTrace::Has("debug grant: not in this build"));
    EXPECT_EQ(s.coins, s.defaultGold);
    EXPECT_EQ(jewels, 0);
  }
}

// A start on the slow path (the installed markers lost) takes at most twice the wall time of a
// normal start: each file is written once, not once per key. The best of three of each counts.
TEST(StartupData, ASlowPathStartTakesAtMostTwiceANormalStart) {
  startup_test::TempStorage temp;
  auto dropMarkers = [](GameStart& root) {
    LocalDataManager& local = *root.localDataManager;
    for (const char* marker : {"DataBalance", "DataLocalization"}) {
      local.storage().prefs().deleteKey(local.PrefKey(marker));
      local.storage().DeleteFileTag(local.SaveFileName(), local.FileTag(marker));
    }
  };
  auto timed = [](const std::function<void(GameStart&)>& beforeEnd) {
    const auto t0 = std::chrono::steady_clock::now();
    RunStart(beforeEnd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  RunStart();  // the first start installs the sets
  double normal = 1e9, slow = 1e9;
  for (int i = 0; i < 3; ++i) {
    normal = std::min(normal, timed(nullptr));
    EXPECT_TRUE(StartupTrace::Has("built-in balance set: already installed"));
    RunStart(dropMarkers);  // the next start takes the slow path
    slow = std::min(slow, timed(nullptr));
    EXPECT_TRUE(StartupTrace::Has("built-in balance set: installed (slow path)"));
    EXPECT_TRUE(StartupTrace::Has("built-in localisation set: installed (slow path)"));
  }
  std::printf("start-up wall time: normal %.3f s, slow path %.3f s\n", normal, slow);
  EXPECT_LE(slow, 2 * normal) << "normal " << normal << " s, slow path " << slow << " s";
}

TEST(StartupData, ShortDeviceIdentifierDoesNotStopTheStartUp) {
  startup_test::TempStorage temp;
  const std::string old = eng::Settings::instance().get("device.id_source");
  eng::Settings::instance().set("device.id_source", "fixed:ab");
  Start s = RunStart();
  eng::Settings::instance().set("device.id_source", old);
  EXPECT_TRUE(StartupTrace::Has("device id: could not be made (reported)")) << StartupTrace::Dump();
  EXPECT_TRUE(s.deviceId.empty());
  EXPECT_EQ(s.coins, s.defaultGold);
}
