#pragma once
// The second video-advertising service: one placement, "rewardedVideo", whose finished showing
// hands its reward over like the main network's rewarded video.
#include "engine/core/Component.h"
#include "platform/ads/Ads.h"

class AdsMediation;

class VideoAdNetworkManager : public eng::Component {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";
  explicit VideoAdNetworkManager(plat::AdNetwork& network) : network_(network) {}
  AdsMediation* adsMediation = nullptr;

  bool IsAvailable() { return network_.IsVideoReady(kPlacement); }
  bool ShowRewardedVideo();
  void HandleShowResult(plat::VideoResult result);

 private:
  plat::AdNetwork& network_;
};
