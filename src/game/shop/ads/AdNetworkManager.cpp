/*
 * Loads and shows the interstitials and the rewarded video of one ad network and turns the
 * network's events into state that the scheduler reads. AdsMediation raises a request flag and
 * calls the Request methods; a failed load, a closed video or a shown interstitial lowers the flag
 * again, which lets a later check load the next ad. Awake has to run before a rewarded video can
 * be loaded or shown, since it fetches the network's video object and sets its handlers. Questions
 * to the rest of the game go through AdsQuestions, whose functions can be replaced one by one.
 */
#include "game/shop/ads/AdNetworkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/json/Record.h"
#include "engine/random/Random.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/shop/ads/AdsMediation.h"

namespace {
constexpr const char* kTag = "AdNetworkManager";
}

// A set function answers alone; otherwise the manager on GameStart is asked. With the root or that
// manager absent the answer is false, and ShowInterstitial shows nothing.
bool AdsQuestions::InterstitialSwitch() const {
  if (interstitialSwitch) return interstitialSwitch();
  GameStart* root = GameStart::Instance();
  return root && root->gameBalanceManager && root->gameBalanceManager->Ads_Interstitial;
}

bool AdsQuestions::TicketRunning(const std::string& itemID) const {
  if (ticketRunning) return ticketRunning(itemID);
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager && root->localDataManager->CheckUsePeriodItem(itemID);
}

// No value comes back when the balance manager is absent; ShowInterstitial then draws from a range
// that holds only 0.
std::optional<std::string> AdsQuestions::BalanceValue(const std::string& key) const {
  if (balanceValue) return balanceValue(key);
  GameStart* root = GameStart::Instance();
  if (root && root->balanceDataManager) return root->balanceDataManager->GetData(key);
  return std::nullopt;
}

void AdsQuestions::LogEvent(const std::string& eventName) const {
  if (logEvent) return logEvent(eventName);
  if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent(eventName);
}

int AdsQuestions::Draw(int min, int maxExclusive) const {
  return draw ? draw(min, maxExclusive) : eng::Random::Range(min, maxExclusive);
}

AdNetworkManager::AdNetworkManager(plat::AdNetwork& network) : network_(network) {
  const auto& s = eng::Settings::instance();
  BannerID_Android = s.get("ads.unit.banner_android");
  BannerID_iOS = s.get("ads.unit.banner_ios");
  InterstitialID_Android = s.get("ads.unit.interstitial_android");
  InterstitialID_iOS = s.get("ads.unit.interstitial_ios");
  RewardVideoID_Android = s.get("ads.unit.rewarded_android");
  RewardVideoID_iOS = s.get("ads.unit.rewarded_ios");
}

std::string AdNetworkManager::InterstitialUnit() const {
  return appId == 47 ? InterstitialID_Android : appId == 48 ? InterstitialID_iOS : std::string();
}

std::string AdNetworkManager::RewardVideoUnit() const {
  return appId == 47 ? RewardVideoID_Android : appId == 48 ? RewardVideoID_iOS : std::string();
}

void AdNetworkManager::Awake() {
  IsRequestRewardBasedVideo = false;
  // Borrowed from the network, unlike the interstitial, which this class owns and replaces at each
  // request.
  rewardBasedVideo = &network_.RewardedVideo();
  auto& e = rewardBasedVideo->events;
  eng::Ref<AdNetworkManager> self(this);
  e.loaded = [] { eng::LogInfo(kTag, "HandleRewardBasedVideoLoaded event received."); };
  e.failedToLoad = [self](const std::string& message) {
    eng::LogInfo(kTag, "HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    if (self) self->IsRequestRewardBasedVideo = false;
  };
  e.opening = [] { eng::LogInfo(kTag, "HandleRewardBasedVideoOpened event received."); };
  e.started = [] { eng::LogInfo(kTag, "HandleRewardBasedVideoStarted event received."); };
  e.closed = [self] {
    eng::LogInfo(kTag, "HandleRewardBasedVideoClosed event received.");
    // Lowering the flag lets the next scheduler check load the following video; while it is up,
    // that check asks for none.
    if (self) self->IsRequestRewardBasedVideo = false;
  };
  e.rewarded = [self](double amount, const std::string& type) {
    eng::LogInfo(kTag, "HandleRewardBasedVideoRewarded event received for " + std::to_string(amount) + " " + type);
    // The reward hangs on this event and not on closing, so a video that closes without it pays
    // nothing.
    if (self && self->adsMediation) self->adsMediation->OnCompleteRewardedVideo();
  };
  e.leftApplication = [] { eng::LogInfo(kTag, "HandleRewardBasedVideoLeftApplication event received."); };
}

void AdNetworkManager::OnDisable() { interstitial.reset(); }

void AdNetworkManager::RequestInterstitial() {
  eng::LogInfo(kTag, "RequestInterstitial()");
  // Drops the ad held before. The handlers are set before Load so that an event raised during that
  // call is not lost.
  interstitial = network_.NewInterstitial();
  eng::Ref<AdNetworkManager> self(this);
  auto& e = interstitial->events;
  e.loaded = [self] {
    eng::LogInfo(kTag, "HandleInterstitialLoaded event received.");
    if (self) self->IsAvailable_Interstitial = true;
  };
  e.failedToLoad = [self](const std::string& message) {
    eng::LogInfo(kTag, "HandleInterstitialFailedToLoad event received with message: " + message);
    if (self) self->ResetAvailable_Interstitial();
  };
  e.opening = [] { eng::LogInfo(kTag, "HandleInterstitialOpened event received."); };
  e.closed = [] { eng::LogInfo(kTag, "HandleInterstitialClosed event received."); };
  e.leftApplication = [] { eng::LogInfo(kTag, "HandleInterstitialLeftApplication event received."); };
  interstitial->Load(InterstitialUnit());
}

void AdNetworkManager::RequestRewardBasedVideo() {
  if (rewardBasedVideo) rewardBasedVideo->Load(RewardVideoUnit());
}

void AdNetworkManager::ResetAvailable_Interstitial() {
  if (adsMediation) adsMediation->IsRequestInterstitial_AdNetwork = false;
  IsAvailable_Interstitial = false;
}

void AdNetworkManager::ShowInterstitial() {
  if (!questions.InterstitialSwitch()) return;
  if (questions.TicketRunning("period_item_006")) return;
  // Counted after the switch and ticket checks, so calls that end there don't move the pacing.
  // With a threshold of 3, two calls only count and the third shows the ad; if none is loaded
  // then, the count stays at 3 and the fourth call tries again, as 4 is not below 3.
  showInterstitialCount += 1;
  // Zero stands for a threshold not drawn yet. A nonzero draw is kept for later calls; a draw of 0
  // holds no call back and is repeated at the next one.
  if (showInterstitialSelectCount == 0) {
    int lo = 0, hi = 0;
    if (auto text = questions.BalanceValue("Interstitial")) {
      auto j = eng::json::parse(*text);
      lo = j.at("min").get<int>();
      hi = j.at("max").get<int>();
    }
    // Both ends can be drawn.
    showInterstitialSelectCount = questions.Draw(lo, hi + 1);
  }
  eng::LogInfo(kTag, "showInterstitialCount = " + std::to_string(showInterstitialCount));
  eng::LogInfo(kTag, "showInterstitialSelectCount = " + std::to_string(showInterstitialSelectCount));
  if (showInterstitialCount < showInterstitialSelectCount) return;
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    ResetAvailable_Interstitial();
    showInterstitialCount = 0;
    questions.LogEvent("Show_Interstitial");
  } else {
    eng::LogInfo(kTag, "Interstitial is not ready yet.");
  }
}

void AdNetworkManager::ShowRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
  else eng::LogInfo(kTag, "Reward based video ad is not ready yet.");
}
