/*
 * Plays ads through the local ad service and checks the events they fire, the results handed to
 * the video callback and the count of ads shown. An outcome comes from the queue first, then from
 * the ads.outcomes setting, then from a default of watched. The settings are shared by the whole
 * process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/EventLog.h"
#include "support/TempDir.h"

namespace {

// Each ad's events as one line, e.g. "load ok|open start reward close".
std::string Play(plat::Ad& ad) {
  std::string out;
  // The handlers hold out by reference, so they are good only until this call returns. Playing the
  // same ad again replaces all six before it loads.
  ad.events.loaded = [&] { out += "load ok|"; };
  ad.events.failedToLoad = [&](const std::string& m) { out += "load " + m + "|"; };
  ad.events.opening = [&] { out += "open "; };
  ad.events.started = [&] { out += "start "; };
  ad.events.rewarded = [&](double, const std::string&) { out += "reward "; };
  ad.events.closed = [&] { out += "close"; };
  ad.Load("unit");
  ad.Show();
  return out;
}

TEST(LocalAds, EachAdPlaysTheNextOutcome) {
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  plat::LocalAds ads(log);
  struct Case {
    std::optional<plat::AdOutcome> outcome;  // nothing: the default
    bool interstitial;
    const char* events;
  } cases[] = {
      {std::nullopt, false, "load ok|open start reward close"},
      {plat::AdOutcome::Watched, true, "load ok|open start close"},
      {plat::AdOutcome::Skipped, false, "load ok|open start close"},
      {plat::AdOutcome::Failed, false, "load ok|open close"},
      {plat::AdOutcome::NoFill, false, "load No fill|"},
      {plat::AdOutcome::NoFill, true, "load No fill|"},
  };
  int shown = 0;
  for (const auto& c : cases) {
    if (c.outcome) ads.QueueOutcome(*c.outcome);
    // Creating the interstitial uses up no outcome: in the rewarded cases it goes unused and the
    // queued outcome still reaches the rewarded video.
    std::unique_ptr<plat::Ad> inter = ads.NewInterstitial();
    plat::Ad& ad = c.interstitial ? *inter : ads.RewardedVideo();
    EXPECT_EQ(Play(ad), c.events) << (c.outcome ? plat::toString(*c.outcome) : "default");
    EXPECT_FALSE(ad.IsLoaded());
    // A failed ad did open, so it counts as shown. Only the two without fill do not, which leaves
    // 4 of the 6 cases.
    if (std::string(c.events) != "load No fill|") ++shown;
  }
  EXPECT_EQ(ads.Shown(plat::AdFormat::Interstitial) + ads.Shown(plat::AdFormat::RewardedVideo), shown);
}

TEST(LocalAds, TheSettingListComesAfterTheQueueAndTheSecondServiceUsesTheSameOutcomes) {
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  std::string before = eng::Settings::instance().get("ads.outcomes");
  eng::Settings::instance().set("ads.outcomes", "skipped,nofill");
  plat::LocalAds ads(log);
  // The list is read when a service is constructed: ads keeps skipped and nofill, while this
  // unknown word makes the next constructor throw.
  eng::Settings::instance().set("ads.outcomes", "sometimes");
  EXPECT_THROW(plat::LocalAds{log}, std::invalid_argument);
  eng::Settings::instance().set("ads.outcomes", before);

  ads.QueueOutcome(plat::AdOutcome::Watched);
  std::vector<plat::VideoResult> results;
  auto done = [&](plat::VideoResult r) { results.push_back(r); };
  ASSERT_TRUE(ads.IsVideoReady("rewardedVideo"));
  ads.ShowVideo("rewardedVideo", done);             // queued: watched
  ads.ShowVideo("rewardedVideo", done);             // setting: skipped
  // Asking looks at the next outcome without taking it, since the load below still gets the
  // nofill.
  EXPECT_FALSE(ads.IsVideoReady("rewardedVideo"));  // setting: nofill next
  EXPECT_EQ(Play(ads.RewardedVideo()), "load No fill|");
  ads.ShowVideo("rewardedVideo", done);  // default: watched
  EXPECT_EQ(results, (std::vector<plat::VideoResult>{plat::VideoResult::Finished, plat::VideoResult::Skipped,
                                                     plat::VideoResult::Finished}));
}

TEST(LocalAds, AHandlerThatLoadsTheNextVideoOnCloseGetsAFreshLoad) {
  TempDir dir;
  plat::EventLog log(dir.path() / "events.jsonl");
  plat::LocalAds ads(log);
  plat::Ad& video = ads.RewardedVideo();
  int rewards = 0;
  video.events.rewarded = [&](double, const std::string&) { ++rewards; };
  // The played video must already be marked as not loaded when this runs. Clearing that mark after
  // the handler would wipe out the fresh load.
  video.events.closed = [&] { video.Load("unit"); };
  video.Load("unit");
  video.Show();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(video.IsLoaded());
}

}  // namespace
