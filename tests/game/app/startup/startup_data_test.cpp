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

TEST(StartupData, UnreadableDefaultGoldGrantsNothingUntilItCanBePaid) {
  startup_test::TempStorage temp;
  eng::PlayerPrefs& prefs = temp.storage().prefs();
  {
    StartupTrace::Clear();
    eng::Engine engine;
    GameScenes::Boot(engine);
    engine.RunFrames(3, 1.0 / 60);  // the root has started; the data preparation is next
    GameStart* root = GameStart::Instance();
    ASSERT_NE(root, nullptr);
    // The markers say the sets are installed, but the balance table is empty.
    ASSERT_TRUE(root->instantDeviceID->SetDeviceID());
    prefs.setInt("InitDataBalance", 110);
    prefs.setInt("InitDataLocalization", 110);
    root->localDataManager->SetData("DataBalance", "Loaded");
    root->localDataManager->SetData("DataLocalization", "Loaded");
    engine.RunFrames(5, 1.0 / 60);
    SCOPED_TRACE(StartupTrace::Dump());
    ASSERT_TRUE(Main::Instance() && Main::Instance()->Started());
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
