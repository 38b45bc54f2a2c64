#pragma once
// The ads scheduler on the persistent root: a load check at once and every 10 seconds, how a
// rewarded video is shown (granted at once while the ad-gold ticket runs), and the hand-off of a
// watched video's reward to the backend (one frame later, a video-reward request of its own).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

class AdNetworkManager;

class AdsMediation : public eng::Component {
 public:
  eng::Subscription rxIntervalDisposable;
  bool IsRequestBanner = false;
  bool IsRequestInterstitial_AdNetwork = false;

  AdNetworkManager* adNetworkManager = nullptr;
  // The reward hand-off's request (`Protocol_GetVideoReward` Use_Video with the free-gold panel's
  // reply handler); set by the installer.
  std::function<void()> sendVideoReward;

  void OnEnable() override;
  void OnDisable() override;

  bool IsIsAvailable_RewardedVideo() const;
  void ShowRewardedVideo();
  void OnCompleteRewardedVideo();
  void AdsCheckerTimer_Run();

 private:
  eng::Subscription handOff_;
};
