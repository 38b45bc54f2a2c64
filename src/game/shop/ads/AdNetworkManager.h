#pragma once
// The advertising network on the persistent root: unit settings per store, loading and showing
// of interstitials and the rewarded video, the network's events, and the interstitial pacing (a
// count of opportunities against a threshold drawn once from the balance record "Interstitial").
//
// AdsMediation (the scheduler) asks for loads every 10 seconds and hands a watched video's reward
// to the backend; VideoAdNetworkManager wraps the second video service.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "platform/ads/Ads.h"

class AdsMediation;

// What the ad managers ask of the rest of the game; each defaults to the roots' managers.
struct AdsQuestions {
  std::function<bool()> interstitialSwitch;                      // `GameBalanceManager.Ads_Interstitial`
  std::function<bool(const std::string& itemID)> ticketRunning;  // `LocalDataManager.CheckUsePeriodItem`
  std::function<std::optional<std::string>(const std::string& key)> balanceValue;
  std::function<void(const std::string& eventName)> logEvent;
  std::function<int(int min, int maxExclusive)> draw;  // the shared generator

  bool InterstitialSwitch() const;
  bool TicketRunning(const std::string& itemID) const;
  std::optional<std::string> BalanceValue(const std::string& key) const;
  void LogEvent(const std::string& eventName) const;
  int Draw(int min, int maxExclusive) const;
};

class AdNetworkManager : public eng::Component {
 public:
  explicit AdNetworkManager(plat::AdNetwork& network);

  // The store id (`AppSwitch.AppID`) that picks the unit settings: 47 Android, 48 iOS.
  int appId = 47;
  std::string BannerID_Android, BannerID_iOS;
  std::string InterstitialID_Android, InterstitialID_iOS;
  std::string RewardVideoID_Android, RewardVideoID_iOS;

  std::unique_ptr<plat::Ad> interstitial;
  plat::Ad* rewardBasedVideo = nullptr;
  bool IsRequestRewardBasedVideo = false;
  bool IsAvailable_Interstitial = false;
  int showInterstitialCount = 0;
  int showInterstitialSelectCount = 0;

  AdsMediation* adsMediation = nullptr;
  AdsQuestions questions;

  // Takes the network's rewarded video at once, so the scheduler's first check loads it.
  void Awake() override;
  void OnDisable() override;

  // Counts one interstitial opportunity and shows one when the pacing allows.
  void ShowInterstitial();
  void ShowRewardBasedVideo();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ResetAvailable_Interstitial();
  bool IsAvailable_Video() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }
  void ShowBanner() {}
  void RequestBanner() {}
  void HideBanner() {}

  std::string InterstitialUnit() const;
  std::string RewardVideoUnit() const;

 private:
  plat::AdNetwork& network_;
};
