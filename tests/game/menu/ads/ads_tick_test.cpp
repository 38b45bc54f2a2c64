// The video quota: batches, the pause after a batch, the day's end, the daily reset and the two
// stored copies of each counter.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/timing/Clock.h"
#include "game/app/LocalStorage.h"
#include "game/menu/ads/AdsTickManager.h"
#include "support/TempDir.h"

namespace {

constexpr int64_t kStart = 638396640000000000LL;  // 2024-01-01 00:00 UTC

class AdsTick : public ::testing::Test {
 protected:
  void SetUp() override {
    storage.setClock([this] { return now; });
    storage.setReporter([this](ZarqErrorManager::ErrorTitle, const std::string& m) { reports.push_back(m); });
    ticks.balanceValue = [this](const std::string& key) -> std::optional<std::string> {
      if (key == "movieAds") return movieAds;
      return std::nullopt;
    };
    ticks.checkDaily = [this](const std::string& type) {
      EXPECT_EQ(type, "AdsTick");
      return newDay;
    };
  }
  std::string State() {
    return "B " + ticks.GetData(AdsTickManager::kOneTick) + " D " + ticks.GetData(AdsTickManager::kDayTick);
  }

  TempDir dir;
  eng::Settings settings;
  LocalStorage storage{dir.path(), settings};
  AdsTickManager ticks{storage};
  int64_t now = kStart;
  std::string movieAds = "{\"movieAdsControl\":[\"1\",\"4\",\"30\"]}";
  bool newDay = true;
  std::vector<std::string> reports;
};

TEST_F(AdsTick, EightVideosADayInTwoBatchesWithAPauseAfterEach) {
  EXPECT_FALSE(ticks.IsShowAds());  // nothing stored: no quota before the first menu start
  ticks.SetData();
  EXPECT_EQ(State(), "B 4 D 1");
  EXPECT_TRUE(ticks.IsShowAds());  // no stored delay never blocks

  struct Step {
    int64_t at;  // seconds from the start
    const char* after;
    bool showAfter;
  } steps[] = {
      {0, "B 3 D 1", true},    {0, "B 2 D 1", true},    {0, "B 1 D 1", true},    {0, "B 0 D 1", false},
      {1800, "B 3 D 0", true}, {1800, "B 2 D 0", true}, {1800, "B 1 D 0", true}, {1800, "B 0 D 0", false},
  };
  int n = 0;
  for (const auto& s : steps) {
    now = kStart + s.at * eng::ticks::kPerSecond;
    ticks.AddTick();
    ++n;
    EXPECT_EQ(State(), s.after) << "video " << n;
    EXPECT_EQ(ticks.IsShowAds(), s.showAfter) << "video " << n;
  }
  // The pause of the first batch: false at +29:59, true at +30:00.
  storage.setClock([this] { return now; });
  ticks.SetData(AdsTickManager::kOneTick, "0");
  ticks.SetData(AdsTickManager::kDayTick, "1");
  ticks.SetData(AdsTickManager::kDelay, std::to_string(kStart + 30 * eng::ticks::kPerMinute));
  now = kStart + (30 * 60 - 1) * eng::ticks::kPerSecond;
  EXPECT_FALSE(ticks.IsShowAds());
  now = kStart + 30 * eng::ticks::kPerMinute;
  EXPECT_TRUE(ticks.IsShowAds());

  // The day used up stays so until the daily reset, whatever the time.
  ticks.SetData(AdsTickManager::kOneTick, "0");
  ticks.SetData(AdsTickManager::kDayTick, "0");
  now += 20 * eng::ticks::kPerHour;
  EXPECT_FALSE(ticks.IsShowAds());
  ticks.AddTick();
  EXPECT_EQ(State(), "B 0 D 0");
  newDay = false;
  ticks.SetData();
  EXPECT_EQ(State(), "B 0 D 0");  // a second menu start of the day
  newDay = true;
  ticks.SetData();
  EXPECT_EQ(State(), "B 4 D 1");
}

TEST_F(AdsTick, LimitsFromTheBalanceAndABatchOfOneStartsItsPauseAtOnce) {
  movieAds = "{\"movieAdsControl\":[\"2\",\"1\",\"10\"]}";
  ticks.SetData();
  EXPECT_EQ(State(), "B 1 D 2");
  ticks.AddTick();
  EXPECT_EQ(State(), "B 0 D 2");
  EXPECT_FALSE(ticks.IsShowAds());
  now += 10 * eng::ticks::kPerMinute;
  EXPECT_TRUE(ticks.IsShowAds());
  ticks.AddTick();  // opens the next batch of one: empty again, paused again
  EXPECT_EQ(State(), "B 0 D 1");
  EXPECT_FALSE(ticks.IsShowAds());

  // A record that does not read is reported and leaves the limits.
  movieAds = "{\"movieAdsControl\":[\"x\"]}";
  ticks.SetData();
  EXPECT_EQ(ticks.OneTickCount, 1);
  EXPECT_FALSE(reports.empty());
}

TEST_F(AdsTick, AZeroInTheSaveFileFallsBackToThePreferenceCopy) {
  ticks.SetData(AdsTickManager::kOneTick, "3");
  // The save file alone says 0 (its copy lost an update).
  storage.WriteFileString("LocalData_47.es", "DataAdsTick_CurrentOneTickCount", "0");
  EXPECT_EQ(ticks.GetData(AdsTickManager::kOneTick), "3");
  storage.WriteFileString("LocalData_47.es", "DataAdsTick_CurrentOneTickCount", "2");
  EXPECT_EQ(ticks.GetData(AdsTickManager::kOneTick), "2");
  EXPECT_EQ(ticks.GetData("Unknown"), "0");
}

}  // namespace
