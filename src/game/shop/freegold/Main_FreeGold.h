#pragma once
// The free-gold block of the shop page: free gold once per cooldown, and a rewarded video for
// gold or jewels within the day's video quota. The backend decides every claim and every video
// (the video-reward request with its three call types); the block stores its answers (the
// cooldown "FreeCoinTime", the quota counters of AdsTickManager), pays what was granted and
// counts down.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Widgets.h"
#include "game/shop/Main_Shop_Panel.h"
#include "protocol/DefineType.h"

class AdsTickManager;
class AdsMediation;

namespace freegold {
// The video gold before the ad-gold ticket: float("movieAdsRewardGold") × (float(L) / ratio), in
// double precision, not rounded (the label shows it truncated).
double VideoGoldBase(float rewardGold, int levelSum, double ratio);
}  // namespace freegold

class Main_FreeGold : public FreeGoldBlock {
 public:
  enum class ReqVideoType { Gold = 0, Cash = 1 };
  // The local key that keeps the kind of the video whose reward request waits, so that a reply
  // restored after a restart pays the right reward.
  static constexpr const char* kPendingVideoKey = "FreeGold_PendingVideoType";

  eng::Ref<eng::GameObject> Button_Free;
  eng::Ref<eng::Label> Button_Free_Text_Gold;
  eng::Ref<eng::GameObject> Button_Free_CoolTime;
  eng::Ref<eng::Label> Button_Free_Text_Gold_B;
  eng::Ref<eng::Label> Button_Free_CoolTime_Text_CoolTime;
  eng::Ref<eng::GameObject> Button_Video;
  eng::Ref<eng::Label> Button_Video_Text_Gold, Button_Video_Text_Gold_B, Button_Video_Text_Gold_C,
      Button_Video_Text_Gold_D;
  eng::Ref<eng::GameObject> Button_Video_CoolTime;
  eng::Ref<eng::Label> Button_Video_CoolTime_Text_CoolTime;
  eng::Ref<eng::GameObject> Button_Video_Sellout;
  eng::Ref<eng::GameObject> Button_Video_CountOut;
  eng::Ref<eng::GameObject> Button_VideoCash;
  eng::Ref<eng::Label> Button_Video_Text_Cash, Button_Video_Text_Cash_B, Button_Video_Text_Cash_C,
      Button_Video_Text_Cash_D;
  eng::Ref<eng::GameObject> Button_VideoCash_CoolTime;
  eng::Ref<eng::Label> Button_VideoCash_CoolTime_Text;
  eng::Ref<eng::GameObject> Button_VideoCash_Sellout;
  eng::Ref<eng::GameObject> Button_VideoCash_CountOut;

  ReqVideoType CurrentReqVideoType = ReqVideoType::Gold;
  eng::Subscription freeAdsTimer;
  eng::Subscription freeCoinTimer;

  // The shop page's balance labels (`Main_Shop_Panel.SetGoods`), set by the page that holds the
  // block.
  std::function<void()> redrawGoods;

  void OnEnable() override;
  void OnDisable() override;

  void Show() override;
  void Hide() override {}
  void Click_Button_Free() override;
  void Click_Button_Video() override;
  void Click_Button_Video_Cash() override;
  void Protocol_GetVideoReward_Complete(DefineType::ResponseCode code, const std::string& json);
  void Complete_Video();
  void SetTexts();
  void CheckFreeCoinTime();
  void CheckFreeVideoTime();

  // A video-reward reply whose request was queued before a restart: pays what was granted once,
  // with no popup, and stores the backend's counters; one that comes before this run's login is
  // paid once the login has adopted the backend's copy of the goods.
  static void RestoredReply(DefineType::ResponseCode code, const std::string& json);
  static void PayRestoredReply(DefineType::ResponseCode code, const std::string& json);
  // Sends the watched video's reward request, keeping its kind until the reply.
  static void SendVideoReward();
  static Main_FreeGold* Current();

 private:
  void Click(ReqVideoType type);
  void Look(bool ready, bool cooling, bool sellout, bool countOut);
  void SetCountdowns(int64_t remain);
};
