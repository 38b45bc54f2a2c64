/*
 * Keeps ads loaded and passes earned rewards on. A check asks for an interstitial or a rewarded
 * video unless that kind's request flag is still up; AdNetworkManager lowers the flags after a
 * failure or a showing. The ticket path and a watched video both end in OnCompleteRewardedVideo,
 * which calls sendVideoReward a frame later.
 */
#include "game/shop/ads/AdsMediation.h"

#include "engine/core/Log.h"
#include "engine/timing/Timer.h"
#include "game/shop/ads/AdNetworkManager.h"

void AdsMediation::OnEnable() {
  AdsCheckerTimer_Run();
  eng::Ref<AdsMediation> self(this);
  rxIntervalDisposable = eng::Timer::Interval(10.0, [self](long long) {
    if (self) self->AdsCheckerTimer_Run();
  });
}

void AdsMediation::OnDisable() {
  rxIntervalDisposable.Dispose();
  IsRequestBanner = false;
  // With the flag lowered, the first check after enabling can request again.
  IsRequestInterstitial_AdNetwork = false;
}

void AdsMediation::AdsCheckerTimer_Run() {
  eng::LogInfo("AdsMediation", "AdsCheckerTimer_Run ()");
  AdNetworkManager* net = adNetworkManager;
  if (!net) return;
  if (!IsRequestInterstitial_AdNetwork && net->questions.InterstitialSwitch() &&
      (!net->interstitial || !net->interstitial->IsLoaded())) {
    // Raised before the call, because a failure reported during it lowers the flag; raised
    // afterwards, it would stay up and block later checks.
    IsRequestInterstitial_AdNetwork = true;
    net->RequestInterstitial();
  }
  if (net->rewardBasedVideo && !net->IsRequestRewardBasedVideo) {
    net->IsRequestRewardBasedVideo = true;
    net->RequestRewardBasedVideo();
  }
}

bool AdsMediation::IsIsAvailable_RewardedVideo() const {
  return adNetworkManager && adNetworkManager->IsAvailable_Video();
}

void AdsMediation::ShowRewardedVideo() {
  if (!adNetworkManager) return;
  // The ad-gold ticket grants the reward without a video.
  if (adNetworkManager->questions.TicketRunning("period_item_001")) return OnCompleteRewardedVideo();
  adNetworkManager->ShowRewardBasedVideo();
}

void AdsMediation::OnCompleteRewardedVideo() {
  // Each watched video is its own request, sent on the next frame; several in one frame all go.
  eng::Ref<AdsMediation> self(this);
  eng::Timer::NextFrame([self] {
    if (self && self->sendVideoReward) self->sendVideoReward();
  }).Detach();
}
