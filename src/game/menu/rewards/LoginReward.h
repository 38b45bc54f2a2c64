#pragma once
// The login reward: three fixed windows of the local day (A, B, C, balance "LoginReward_Time"),
// each paying one gold reward a day once the backend confirms the claim. The menu's button
// (LoginRewardManager) carries a badge while a window is open and unclaimed today; it opens popup
// type 17 (Main_LoginReward), which shows the windows claimed or not, the gold of one claim and
// either the Get button or the waiting button with a countdown to the next window's start.
//
// A claim is kept in the local store under "LoginRewardType_<window>" as the local clock's tick
// count; a window is claimable again once the day of the month differs.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/types/UIPopUp.h"
#include "protocol/DefineType.h"

struct Data_TimeLoginRewardTime {
  int Type_A_Start = 0, Type_A_End = 0;
  int Type_B_Start = 0, Type_B_End = 0;
  int Type_C_Start = 0, Type_C_End = 0;

  int Start(int i) const { return i == 0 ? Type_A_Start : i == 1 ? Type_B_Start : Type_C_Start; }
  int End(int i) const { return i == 0 ? Type_A_End : i == 1 ? Type_B_End : Type_C_End; }
  bool Open(int i, int hour) const { return Start(i) <= hour && hour < End(i); }

  // "LoginReward_Time" of the balance set; all windows empty when it is absent or malformed.
  static Data_TimeLoginRewardTime Read();
  // The JSON text [[A start, A end], [B start, B end], [C start, C end]]; throws on another form.
  static Data_TimeLoginRewardTime Parse(const std::string& json);
};

namespace login_reward {
constexpr const char* kKeyPrefix = "LoginRewardType_";
// Claimable(i): never claimed, or last claimed on another day of the month than local now.
bool CanGetReward(int window);
// The gold of one claim: trunc("LoginReward_Gold" × (S ÷ R)).
double RewardGold();
// The first window open now and claimable, or -1.
int OfferedWindow();
// The countdown target in local ticks from local now (see Main_LoginReward::SetTimer); 0 when none.
eng::Ticks NextTarget(const Data_TimeLoginRewardTime& w, eng::Ticks localNow);
}  // namespace login_reward

class LoginRewardManager : public eng::Component {
 public:
  eng::Ref<eng::GameObject> Button_LoginReward;
  eng::Ref<eng::GameObject> Button_LoginReward_Accent;

  // The badge: on exactly when a window is open and claimable.
  void CheckLoginReward();
  // Opens popup type 17.
  void Click_Button_LoginReward();
};

class Main_LoginReward : public UIPopUp {
 public:
  const char* PopUpClass() const override { return "Main_LoginReward"; }

  std::array<eng::Ref<eng::GameObject>, 3> NotAcquired;
  std::array<eng::Ref<eng::GameObject>, 3> Acquired;
  eng::Ref<eng::GameObject> Button_Get;
  eng::Ref<eng::GameObject> Button_Waiting;
  eng::Ref<eng::Label> Text_Gold;
  eng::Ref<eng::Label> Text_Timer;
  Data_TimeLoginRewardTime timeLoginRewardTime;
  int GetType = -1;
  eng::Subscription freeCoinTimer;

  void Show() override;
  void Hide() override;
  void OnDisable() override;

  void SetView();
  void SetTimer();
  void Click_ButtonGet();
  void Click_ButtonWaiting() {}
  void Protocol_TimeLoginReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr);

  // Stores the claim of `window` now and pays the gold; the reply path of a claim sent in an
  // earlier run too (with the window open now).
  static double ApplyClaim(int window);

 private:
  eng::Subscription rebuild_;
};
