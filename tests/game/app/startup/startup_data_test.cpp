// The local data that the start-up prepares, on a fresh data folder and on later starts.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/BalanceValue.h"
#include "game/app/GameStart.h"
#include "game/app/InstantDeviceID.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalStorage.h"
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
  startup_test::DataFolder();
  eng::PlayerPrefs& prefs = LocalStorage::instance().prefs();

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
