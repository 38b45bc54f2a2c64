// The interstitial pacing, the rewarded-video hand-off and the video gold amounts.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "game/shop/ads/AdNetworkManager.h"
#include "game/shop/ads/AdsMediation.h"
#include "game/shop/freegold/Main_FreeGold.h"
#include "platform/analytics/EventLog.h"
#include "support/TempDir.h"

namespace {

class Ads : public ::testing::Test {
 protected:
  Ads() {
    net.adsMediation = &mediation;
    mediation.adNetworkManager = &net;
    net.questions.interstitialSwitch = [this] { return switchOn; };
    net.questions.ticketRunning = [this](const std::string& id) { return id == ticket; };
    net.questions.balanceValue = [this](const std::string& key) -> std::optional<std::string> {
      if (key == "Interstitial") return range;
      return std::nullopt;
    };
    net.questions.logEvent = [this](const std::string& e) { events.push_back(e); };
    // The bounds are recorded as asked, so a test can check both how often a draw happens and that
    // its upper bound is exclusive.
    net.questions.draw = [this](int a, int b) {
      draws.emplace_back(a, b);
      return rng.Range(a, b);
    };
    net.Awake();
  }
  // One opportunity after a load check; true when it showed an interstitial.
  bool Opportunity() {
    mediation.AdsCheckerTimer_Run();
    // Shown is a running total, so only the difference across the call tells whether this
    // opportunity showed an ad.
    int before = ads.Shown(plat::AdFormat::Interstitial);
    net.ShowInterstitial();
    return ads.Shown(plat::AdFormat::Interstitial) > before;
  }

  // Declaration order matters: log needs dir, ads needs log and net needs ads, and destruction
  // runs in reverse.
  TempDir dir;
  plat::EventLog log{dir.path() / "events.jsonl"};
  plat::LocalAds ads{log};
  AdNetworkManager net{ads};
  AdsMediation mediation;
  eng::Rng rng{7};
  bool switchOn = true;
  std::string ticket;
  std::string range = "{\"min\":2,\"max\":4}";
  std::vector<std::string> events;
  std::vector<std::pair<int, int>> draws;
};

TEST_F(Ads, TheFirstInterstitialComesAtTheDrawnCountAndThenAsOftenAgain) {
  // Over many seeds each of 2, 3 and 4 is drawn, and nothing else.
  std::set<int> drawn;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    eng::Rng r(seed);
    // Range excludes its upper bound, so a maximum of 4 is passed as 5.
    drawn.insert(r.Range(2, 4 + 1));
  }
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4}));

  std::vector<int> shownAt;
  for (int i = 1; i <= 12; ++i)
    if (Opportunity()) shownAt.push_back(i);
  ASSERT_EQ(draws, (std::vector<std::pair<int, int>>{{2, 5}}));  // drawn once, max included
  const int k = net.showInterstitialSelectCount;
  ASSERT_GE(k, 2);
  ASSERT_LE(k, 4);
  std::vector<int> expected;
  // With k = 3 the expected showings are 3, 6, 9 and 12, which also means four logged events.
  for (int i = k; i <= 12; i += k) expected.push_back(i);
  EXPECT_EQ(shownAt, expected);
  EXPECT_EQ(events.size(), expected.size());
  EXPECT_EQ(events[0], "Show_Interstitial");
}

TEST_F(Ads, TheTicketAndTheSwitchStopTheCountAndAMissingInterstitialWaitsForTheNext) {
  // Equal bounds leave 2 as the only possible draw, which makes the threshold exact for the counts
  // below.
  range = "{\"min\":2,\"max\":2}";
  EXPECT_FALSE(Opportunity());
  ticket = "period_item_006";
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Opportunity());
  EXPECT_EQ(net.showInterstitialCount, 1);  // uncounted while the ticket runs
  ticket.clear();
  EXPECT_TRUE(Opportunity());  // counting resumes where it was

  switchOn = false;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Opportunity());
  // The showing above set the count back to 0, and the three opportunities with the switch off
  // leave it there.
  EXPECT_EQ(net.showInterstitialCount, 0);
  switchOn = true;

  // The threshold reached with no interstitial loaded: nothing, and the next loaded one shows.
  ads.QueueOutcome(plat::AdOutcome::NoFill);
  // Counts one opportunity without a load check, so the count is 1, still under the threshold of
  // 2.
  net.ShowInterstitial();
  mediation.AdsCheckerTimer_Run();  // the load fails
  EXPECT_FALSE(net.IsAvailable_Interstitial);
  net.ShowInterstitial();
  EXPECT_EQ(ads.Shown(plat::AdFormat::Interstitial), 1);
  // A missed showing must not reset the count, or the next loaded interstitial would have to wait
  // through a whole new round.
  EXPECT_GE(net.showInterstitialCount, 2);
  EXPECT_TRUE(Opportunity());
}

TEST_F(Ads, OnlyAWatchedVideoOrTheAdGoldTicketSendsTheRewardRequest) {
  eng::Engine engine;
  int sent = 0;
  mediation.sendVideoReward = [&] { ++sent; };
  mediation.AdsCheckerTimer_Run();
  ASSERT_TRUE(mediation.IsIsAvailable_RewardedVideo());
  struct Case {
    std::optional<plat::AdOutcome> outcome;
    std::string ticket;
    int requests;
  } cases[] = {
      {plat::AdOutcome::Watched, "", 1},
      {plat::AdOutcome::Skipped, "", 0},
      {plat::AdOutcome::Failed, "", 0},
      {std::nullopt, "period_item_001", 1},  // no video at all
  };
  for (const auto& c : cases) {
    sent = 0;
    ticket = c.ticket;
    // Queued only for cases that show a video; the ticket case shows none, so an outcome queued
    // there would be left for a later showing.
    if (c.outcome) ads.QueueOutcome(*c.outcome);
    int shownBefore = ads.Shown(plat::AdFormat::RewardedVideo);
    mediation.ShowRewardedVideo();
    EXPECT_EQ(sent, 0) << "the request goes one frame later";
    engine.Step(1.0 / 60);
    engine.Step(1.0 / 60);
    // Checked after two frames, so a request repeated in the second frame would fail too.
    EXPECT_EQ(sent, c.requests) << (c.outcome ? plat::toString(*c.outcome) : "ticket");
    EXPECT_EQ(ads.Shown(plat::AdFormat::RewardedVideo) - shownBefore, c.outcome ? 1 : 0);
    mediation.AdsCheckerTimer_Run();  // the closed video is loaded again
  }
  // Two watched videos in one frame are two requests.
  ticket.clear();
  sent = 0;
  // Calling the completion handler directly twice before a step shows that pending rewards are
  // counted; a single pending flag would send just one.
  mediation.OnCompleteRewardedVideo();
  mediation.OnCompleteRewardedVideo();
  engine.Step(1.0 / 60);
  engine.Step(1.0 / 60);
  EXPECT_EQ(sent, 2);
}

TEST(FreeGoldAmounts, TheVideoGoldIsCreditedUnroundedAndShownTruncated) {
  const double base = freegold::VideoGoldBase(100.0f, 8, 3.0);
  EXPECT_DOUBLE_EQ(base, 800.0 / 3.0);
  // 800 / 3 is 266.67, so rounding would give 267.
  EXPECT_EQ(static_cast<int>(base), 266);
  // Doubling applies to the unrounded base: 533.33, where doubling the shown 266 would give 532.
  EXPECT_DOUBLE_EQ(base * 2, 1600.0 / 3.0);
}

}  // namespace
