/*
 * Runs the free-gold panel, where a free coin grant with a waiting time and a rewarded video for
 * gold or cash are claimed. A press sends a request or shows a video, and the goods are credited
 * when the backend's reply grants them. Protocol_GetVideoReward_Complete handles replies for a
 * live panel; RestoredReply pays without one and touches no widgets. The kind of video waits in
 * the local store, the video quota in AdsTickManager and the free-coin time in the local store.
 * CheckFreeCoinTime and CheckFreeVideoTime choose the visible buttons from these values, so new
 * values must be stored before a check can show them.
 */
#include "game/shop/freegold/Main_FreeGold.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/timing/Timer.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/backend/LoginManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/battle/world/Result_Panel.h"
#include "game/battle/world/WorldWidgets.h"
#include "game/menu/Main.h"
#include "game/menu/ads/AdsTickManager.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"
#include "game/shop/ads/AdsMediation.h"
#include "game/types/CountdownText.h"
#include "protocol/ProtocolRecords.h"

namespace freegold {
// The reward grows with the level sum: 100 gold at level sum 30 and ratio 10 gives 100 * (30 / 10)
// = 300, and a level sum of 0 gives 0. The sum passes through float, which holds whole numbers
// exactly up to 16777216.
double VideoGoldBase(float rewardGold, int levelSum, double ratio) {
  return static_cast<double>(rewardGold) * (static_cast<double>(static_cast<float>(levelSum)) / ratio);
}
}  // namespace freegold

namespace {

using RC = DefineType::ResponseCode;
using CT = REQ_GetVideoReward_CallType;

// The panel last enabled or shown. OnDisable leaves it set, so a video reward that comes in while
// the panel is hidden still goes through it.
eng::Ref<Main_FreeGold> g_current;

void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void setText(const eng::Ref<eng::Label>& l, const std::string& text) {
  if (l) l->setText(text);
}

// Times here are UTC in engine ticks, so the backend's seconds are scaled by kPerSecond before
// they are added.
int64_t Now() { return eng::DateTime::UtcNow(); }

// Null without a menu or its tick manager, so callers have to test the result; the same holds for
// Mediation.
AdsTickManager* Ticks() {
  Main* menu = Main::Instance();
  return menu && menu->adsTickManager ? menu->adsTickManager.get() : nullptr;
}
AdsMediation* Mediation() {
  GameStart* root = GameStart::Instance();
  return root && root->adsMediation ? root->adsMediation.get() : nullptr;
}
void UiEvent(const std::string& name) {
  if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent_UI("Button", name);
}
void Event(const std::string& name) {
  if (GameStart* root = GameStart::Instance(); root && root->analyticsEventsManager)
    root->analyticsEventsManager->LogEvent(name);
}
void ClickSound() {
  if (GameStart* root = GameStart::Instance(); root && root->gameSoundManager) root->gameSoundManager->PlayClick();
}
void CommitGoods() {
  if (GameStart* root = GameStart::Instance(); root && root->userDatasManager)
    root->userDatasManager->Update_FreeGold();
}
void ForceOnEnable() {
  if (Main* menu = Main::Instance()) menu->ForceOnEnable();
}
void ResultGold() {
  Main* menu = Main::Instance();
  LocalDataManager* store = rewards::Store();
  if (menu && menu->result_Panel && menu->result_Panel->Text_Gold && store)
    menu->result_Panel->Text_Gold->setText(rewards::Grouped(store->GetCoin()));
}
void CheckMiddleMenu() {
  if (Main* menu = Main::Instance(); menu && menu->result_Panel) menu->result_Panel->CheckMiddleMenuCount();
}
void RewardPopup(Main_RewardGold::GetType type) {
  if (Main* menu = Main::Instance(); menu && menu->main_RewardGold) menu->main_RewardGold->Show(type);
}

// Cuts a fraction off, so a balance value of 99.9 pays and shows 99.
int BalanceInt(const char* key) { return static_cast<int>(rewards::BalanceNumber(key, 0)); }

// The video gold credited: the base, twice while the ad-gold ticket runs.
double VideoGoldCredit() {
  GameStart* root = GameStart::Instance();
  // Without a balance manager the ratio is 1, and the base is the plain product of gold and level
  // sum. SetTexts uses the same fallback, so label and credit start from the same base.
  const double ratio = root && root->gameBalanceManager ? root->gameBalanceManager->outRewardGoldRatio : 1.0;
  const double base = freegold::VideoGoldBase(static_cast<float>(rewards::BalanceNumber("movieAdsRewardGold", 0)),
                                              rewards::UpgradeLevelSum(), ratio);
  LocalDataManager* store = rewards::Store();
  const int m = store && store->CheckUsePeriodItem("period_item_001") ? 2 : 1;
  eng::LogInfo("Main_FreeGold", "Complete_Video = " + std::to_string(base) + " / " + std::to_string(m));
  return base * m;
}

// Stores the backend's quota counters and delay.
void StoreVideoCounters(const RES_GetVideoReward_Data& d) {
  AdsTickManager* ticks = Ticks();
  if (!ticks) return;
  ticks->SetData(AdsTickManager::kOneTick, std::to_string(d.VideoOneTicks));
  ticks->SetData(AdsTickManager::kDayTick, std::to_string(d.VideoDayTicks));
  // The backend sends the seconds left, and the end time is stored instead, so countdowns need no
  // further reply. The cast comes before the multiplication to keep the product in 64 bits.
  ticks->SetData(AdsTickManager::kDelay,
                 std::to_string(Now() + static_cast<int64_t>(d.VideoRemainSeconds) * eng::ticks::kPerSecond));
}

// With 0 seconds left the stored time is the present, and the next CheckFreeCoinTime shows the
// button as ready.
void StoreFreeCoinTime(const RES_GetVideoReward_Data& d) {
  if (LocalDataManager* store = rewards::Store())
    store->SetFreeCoinTime(Now() + static_cast<int64_t>(d.FreeGoldRemainSeconds) * eng::ticks::kPerSecond);
}

// The reply's data, or nothing for a reply that is not a success or carries none.
std::optional<std::pair<CT, RES_GetVideoReward_Data>> Read(RC code, const std::string& json) {
  if (code != RC::Success) return std::nullopt;
  try {
    // The reply is read twice: the outer record gives the call type and a JSON text, and that text
    // holds the data. A text that fails to read at either step is logged and treated as no reply,
    // so nothing is paid or stored for it.
    auto res = eng::json::read<RES_GetVideoReward>(json);
    if (res.JSON.empty()) return std::nullopt;
    return std::make_pair(res.CallType, eng::json::read<RES_GetVideoReward_Data>(res.JSON));
  } catch (const std::exception& e) {
    eng::LogWarning("Main_FreeGold", std::string("a video-reward reply does not read: ") + e.what());
    return std::nullopt;
  }
}

// Pays a granted video of this kind (coins not rounded) and forgets the waiting kind.
void PayVideo(Main_FreeGold::ReqVideoType type) {
  // Without a store nothing is paid. The waiting kind is left as it is here; callers clear it with
  // ForgetPendingKind once this is done.
  LocalDataManager* store = rewards::Store();
  if (!store) return;
  if (type == Main_FreeGold::ReqVideoType::Gold) store->SetCoin(store->GetCoin() + VideoGoldCredit());
  else store->SetJewel(store->GetJewel() + BalanceInt("movieAdsRewardCash"));
}

// Only a stored "1" means cash; a missing store or any other value counts as gold.
Main_FreeGold::ReqVideoType PendingKind() {
  LocalDataManager* store = rewards::Store();
  auto v = store ? store->GetData(Main_FreeGold::kPendingVideoKey) : std::nullopt;
  return v && *v == "1" ? Main_FreeGold::ReqVideoType::Cash : Main_FreeGold::ReqVideoType::Gold;
}

void ForgetPendingKind() {
  if (LocalDataManager* store = rewards::Store()) store->SetData(Main_FreeGold::kPendingVideoKey, "");
}

}  // namespace

Main_FreeGold* Main_FreeGold::Current() { return g_current.get(); }

void Main_FreeGold::OnEnable() {
  g_current = this;
  CheckFreeCoinTime();
  CheckFreeVideoTime();
}

void Main_FreeGold::OnDisable() { freeCoinTimer.Dispose(); }

void Main_FreeGold::Show() {
  g_current = this;
  SetTexts();
  eng::Ref<Main_FreeGold> self(this);
  // The panel is not activated here but in the handler of this Get reply, so after a failed or
  // unreadable reply a hidden panel stays hidden.
  Protocol_GetVideoReward::Request(
      [self](RC code, const std::string& json) {
        if (self) self->Protocol_GetVideoReward_Complete(code, json);
      },
      CT::Get);
}

void Main_FreeGold::SetTexts() {
  const std::string gold =
      LocalizationDataManager::NumberToCommaNumber(static_cast<double>(BalanceInt("freeRewardGold")));
  setText(Button_Free_Text_Gold, gold);
  setText(Button_Free_Text_Gold_B, gold);
  GameStart* root = GameStart::Instance();
  const double ratio = root && root->gameBalanceManager ? root->gameBalanceManager->outRewardGoldRatio : 1.0;
  // The label drops the fraction, while the amount credited by PayVideo keeps it: a base of 333.3
  // is shown as 333.
  const double shown = std::trunc(freegold::VideoGoldBase(
      static_cast<float>(rewards::BalanceNumber("movieAdsRewardGold", 0)), rewards::UpgradeLevelSum(), ratio));
  const std::string video = LocalizationDataManager::NumberToCommaNumber(shown);
  for (auto* l :
       {&Button_Video_Text_Gold, &Button_Video_Text_Gold_B, &Button_Video_Text_Gold_C, &Button_Video_Text_Gold_D})
    setText(*l, video);
  const std::string cash =
      LocalizationDataManager::NumberToCommaNumber(static_cast<double>(BalanceInt("movieAdsRewardCash")));
  for (auto* l :
       {&Button_Video_Text_Cash, &Button_Video_Text_Cash_B, &Button_Video_Text_Cash_C, &Button_Video_Text_Cash_D})
    setText(*l, cash);
}

void Main_FreeGold::Click_Button_Free() {
  ClickSound();
  UiEvent("FreeGold");
  eng::Ref<Main_FreeGold> self(this);
  // Nothing is credited at the press; the coins come with the reply, and only if it has
  // IsFreeGoldOK set.
  Protocol_GetVideoReward::Request(
      [self](RC code, const std::string& json) {
        if (self) self->Protocol_GetVideoReward_Complete(code, json);
      },
      CT::Use_FreeGold);
}

void Main_FreeGold::Click_Button_Video() { Click(ReqVideoType::Gold); }
void Main_FreeGold::Click_Button_Video_Cash() { Click(ReqVideoType::Cash); }

void Main_FreeGold::Click(ReqVideoType type) {
  ClickSound();
  AdsTickManager* ticks = Ticks();
  AdsMediation* ads = Mediation();
  // The buttons may be out of date when pressed, so quota and video are tested again before
  // anything is recorded or shown.
  if (!ticks || !ads || !ticks->IsShowAds() || !ads->IsIsAvailable_RewardedVideo()) return;
  // Set before the video is shown, because SendVideoReward reads it to store the kind that will be
  // paid.
  CurrentReqVideoType = type;
  UiEvent(type == ReqVideoType::Gold ? "VideoGold" : "VideoCash");
  Event("ShowRewardedVideo");
  ads->ShowRewardedVideo();
  CheckFreeVideoTime();
}

void Main_FreeGold::SendVideoReward() {
  // Without a panel the request still goes out, the kind is stored as gold, and RestoredReply
  // takes the answer.
  Main_FreeGold* block = Current();
  // The kind waits in the local store until the reply, so that a restart pays the right one.
  if (LocalDataManager* store = rewards::Store())
    store->SetData(kPendingVideoKey, block && block->CurrentReqVideoType == ReqVideoType::Cash ? "1" : "0");
  eng::Ref<Main_FreeGold> self(block);
  Protocol_GetVideoReward::Request(
      [self](RC code, const std::string& json) {
        if (self) self->Protocol_GetVideoReward_Complete(code, json);
        else RestoredReply(code, json);
      },
      CT::Use_Video);
}

void Main_FreeGold::Protocol_GetVideoReward_Complete(RC code, const std::string& json) {
  auto reply = Read(code, json);
  if (!reply) return;
  const auto& [type, d] = *reply;
  switch (type) {
    case CT::Get:
      StoreVideoCounters(d);
      StoreFreeCoinTime(d);
      // Counters and times are stored before this, because OnEnable reads them to choose the
      // buttons.
      gameObject()->SetActive(true);
      SetTexts();
      break;
    case CT::Use_Video:
      if (d.IsVideoOK) {
        if (AdsTickManager* ticks = Ticks()) ticks->AddTick();
        // The stored kind decides and not the member, which a later press may have changed while
        // the request was under way.
        CurrentReqVideoType = PendingKind();
        Complete_Video();
      }
      // Cleared after Complete_Video, since the kind has to be read before it is forgotten. A
      // refused video clears it as well.
      ForgetPendingKind();
      SetTexts();
      // Runs after the payment so that the update sees the new balance.
      CommitGoods();
      StoreVideoCounters(d);
      break;
    case CT::Use_FreeGold:
      if (d.IsFreeGoldOK) {
        // The amount is read from the balance data when the reply comes, not when the button was
        // pressed.
        if (LocalDataManager* store = rewards::Store()) store->SetCoin(store->GetCoin() + BalanceInt("freeRewardGold"));
        if (redrawGoods) redrawGoods();
      }
      SetTexts();
      CommitGoods();
      // Must come before CheckFreeCoinTime, which reads the stored time; the other way round, the
      // button would be judged by the old one. A refusal stores the time too, so the countdown
      // follows the backend.
      StoreFreeCoinTime(d);
      CheckFreeCoinTime();
      ForceOnEnable();
      if (d.IsFreeGoldOK) RewardPopup(Main_RewardGold::GetType::Free);
      CheckMiddleMenu();
      break;
  }
}

// Pays first, since the result panel's gold label and the redrawn goods read the balance
// afterwards. CurrentReqVideoType must already hold the kind being paid.
void Main_FreeGold::Complete_Video() {
  PayVideo(CurrentReqVideoType);
  RewardPopup(CurrentReqVideoType == ReqVideoType::Gold ? Main_RewardGold::GetType::Video_Gold
                                                        : Main_RewardGold::GetType::Video_Cash);
  ForceOnEnable();
  ResultGold();
  if (redrawGoods) redrawGoods();
  CheckFreeVideoTime();
  CheckMiddleMenu();
}

void Main_FreeGold::RestoredReply(RC code, const std::string& json) {
  // Restored replies come before this run's login, which adopts the backend's copy of the goods:
  // paid now, the reward would be replaced by it on both sides. It is paid once the login is in.
  GameStart* root = GameStart::Instance();
  if (root && root->loginManager && root->loginManager->LoginCount() == 0) {
    // Code and reply are copied into the callback, as the references end with this call.
    root->loginManager->AfterLogin([code, json] { PayRestoredReply(code, json); });
    return;
  }
  PayRestoredReply(code, json);
}

// Mirrors the live handler without popups, labels or button checks, so it works with no panel. The
// free-coin time and the video counters are stored even when the reward is refused.
void Main_FreeGold::PayRestoredReply(RC code, const std::string& json) {
  auto reply = Read(code, json);
  if (!reply) return;
  const auto& [type, d] = *reply;
  if (type == CT::Use_Video) {
    // The kind comes from the local store, because no panel holds it here; it is cleared only
    // after it has been used.
    if (d.IsVideoOK) PayVideo(PendingKind());
    ForgetPendingKind();
    StoreVideoCounters(d);
    CommitGoods();
  } else if (type == CT::Use_FreeGold) {
    if (d.IsFreeGoldOK)
      if (LocalDataManager* store = rewards::Store()) store->SetCoin(store->GetCoin() + BalanceInt("freeRewardGold"));
    StoreFreeCoinTime(d);
    CommitGoods();
  } else if (type == CT::Get) {
    StoreVideoCounters(d);
    StoreFreeCoinTime(d);
  }
}

void Main_FreeGold::CheckFreeCoinTime() {
  // The old countdown is stopped first, also for the paths below that start no new one.
  freeCoinTimer.Dispose();
  LocalDataManager* store = rewards::Store();
  // A missing store gives time 0, which is long past, so the button shows as ready.
  const int64_t t = store ? store->GetFreeCoinTime() : 0;
  if (Now() >= t) {
    setActive(Button_Free, true);
    setActive(Button_Free_CoolTime, false);
    return;
  }
  setActive(Button_Free, false);
  setActive(Button_Free_CoolTime, true);
  eng::Ref<Main_FreeGold> self(this);
  // The clock is read a second time and may have passed t since the test above; the check is then
  // repeated a second later instead of showing a negative time.
  int64_t r = t - Now();
  if (r <= 0) {
    eng::Timer::Once(1.0, [self] {
      if (self) self->CheckFreeCoinTime();
    }).Detach();
    return;
  }
  setText(Button_Free_CoolTime_Text_CoolTime, LongToTime(r));
  // The end time is captured by value, so a time stored later is shown only after
  // CheckFreeCoinTime runs again. At zero that method is called, which stops this timer and brings
  // the button back.
  freeCoinTimer = eng::Timer::Interval(0.5, [self, t] {
    if (!self) return;
    int64_t left = t - Now();
    if (left <= 0) self->CheckFreeCoinTime();
    else setText(self->Button_Free_CoolTime_Text_CoolTime, LongToTime(left));
  });
}

// Sets the gold and the cash button group together, so both show the same state; callers pass
// exactly one true flag to keep one state visible.
void Main_FreeGold::Look(bool ready, bool cooling, bool sellout, bool countOut) {
  setActive(Button_Video, ready);
  setActive(Button_VideoCash, ready);
  setActive(Button_Video_CoolTime, cooling);
  setActive(Button_VideoCash_CoolTime, cooling);
  setActive(Button_Video_Sellout, sellout);
  setActive(Button_VideoCash_Sellout, sellout);
  setActive(Button_Video_CountOut, countOut);
  setActive(Button_VideoCash_CountOut, countOut);
}

void Main_FreeGold::SetCountdowns(int64_t remain) {
  setText(Button_Video_CoolTime_Text_CoolTime, LongToTime(remain));
  setText(Button_VideoCash_CoolTime_Text, LongToTime(remain));
}

void Main_FreeGold::CheckFreeVideoTime() {
  freeAdsTimer.Dispose();
  AdsTickManager* ticks = Ticks();
  AdsMediation* ads = Mediation();
  // Looks the managers up at each call, because the timer below goes on using it after this method
  // has returned.
  auto allowed = [] {
    AdsTickManager* t = Ticks();
    AdsMediation* a = Mediation();
    return t && a && t->IsShowAds() && a->IsIsAvailable_RewardedVideo();
  };
  if (allowed()) return Look(true, false, false, false);
  // A missing manager or a text that is not a number counts as 0, so without a tick manager the
  // panel ends in the count-out state.
  auto counter = [ticks](const char* key) {
    try {
      return ticks ? std::stoi(ticks->GetData(key)) : 0;
    } catch (const std::exception&) {
      return 0;
    }
  };
  // Both counters have to be 0 for count-out. With 0 in the first and 3 in the second, the panel
  // goes on to the countdown.
  if (counter(AdsTickManager::kOneTick) == 0 && counter(AdsTickManager::kDayTick) == 0)
    return Look(false, false, false, true);
  (void)ads;
  Look(false, true, false, false);
  int64_t d = 0;
  try {
    d = ticks ? std::stoll(ticks->GetData(AdsTickManager::kDelay)) : 0;
  } catch (const std::exception&) {
    d = 0;
  }
  SetCountdowns(d - Now());
  eng::Ref<Main_FreeGold> self(this);
  // While time is left, only the countdown texts change. Once it is over, a video that can be
  // shown leads to a full check a second later; otherwise the panel shows count-out if both
  // counters are 0 and sellout if not, as when quota is left but no video is loaded.
  auto tick = [self, d, allowed, counter] {
    if (!self) return;
    int64_t r = d - Now();
    if (r > 0) return self->SetCountdowns(r);
    if (allowed()) {
      eng::Timer::Once(1.0, [self] {
        if (self) self->CheckFreeVideoTime();
      }).Detach();
      return;
    }
    self->freeAdsTimer.Dispose();
    bool out = counter(AdsTickManager::kOneTick) == 0 && counter(AdsTickManager::kDayTick) == 0;
    self->Look(false, false, !out, out);
  };
  // Called once directly, so that a delay already over is handled without waiting half a second
  // for the timer.
  tick();
  freeAdsTimer = eng::Timer::Interval(0.5, tick);
}
