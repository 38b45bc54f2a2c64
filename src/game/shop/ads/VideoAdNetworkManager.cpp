/*
 * Shows the placement's video if one is ready and hands the reward to AdsMediation on a Finished
 * result alone; false means none was ready.
 */
#include "game/shop/ads/VideoAdNetworkManager.h"

#include "game/shop/ads/AdsMediation.h"

bool VideoAdNetworkManager::ShowRewardedVideo() {
  if (!IsAvailable()) return false;
  eng::Ref<VideoAdNetworkManager> self(this);
  network_.ShowVideo(kPlacement, [self](plat::VideoResult r) {
    if (self) self->HandleShowResult(r);
  });
  return true;
}

void VideoAdNetworkManager::HandleShowResult(plat::VideoResult result) {
  if (result == plat::VideoResult::Finished && adsMediation) adsMediation->OnCompleteRewardedVideo();
}
