/*
 * Offers gold in three daily windows of local hours and remembers each claim as local ticks under
 * a key for its window. The menu badge and the popup apply the same test, an open window that
 * CanGetReward still allows. SetView puts the chosen window into GetType or starts a countdown
 * that leads back to SetView. The reply handler relies on that GetType, stores the claim, pays,
 * and calls SetView again so that the buttons and the badge follow.
 */
#include "game/menu/rewards/LoginReward.h"

#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/ZarqErrorManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardCommon.h"
#include "game/menu/rewards/RewardPopups.h"

namespace {

int hourOf(eng::Ticks local) { return eng::DateTime::ToCivil(local).hour; }

void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// The badge belongs to the menu's button, so the popup reaches it through Main and does nothing
// when that is not there.
void setBadge(bool on) {
  Main* main = Main::Instance();
  if (main && main->loginRewardManager) setActive(main->loginRewardManager->Button_LoginReward_Accent, on);
}

// Throws instead of using a default, so one bad hour makes Read drop the whole text and not mix
// windows.
int hourText(const std::string& s) {
  auto v = eng::text::ParseInt32(s);
  if (!v) throw std::invalid_argument("\"" + s + "\" is not an hour");
  return *v;
}

}  // namespace

// The text is an array of string pairs: rows of 8 and 10, 12 and 14, 18 and 20 give three two-hour
// spans for A, B and C. Further rows or values are ignored.
Data_TimeLoginRewardTime Data_TimeLoginRewardTime::Parse(const std::string& json) {
  auto rows = eng::json::read<std::vector<std::vector<std::string>>>(json);
  if (rows.size() < 3) throw std::invalid_argument("three windows expected");
  for (int i = 0; i < 3; ++i)
    if (rows[i].size() < 2) throw std::invalid_argument("a window is [start, end]");
  Data_TimeLoginRewardTime w;
  w.Type_A_Start = hourText(rows[0][0]);
  w.Type_A_End = hourText(rows[0][1]);
  w.Type_B_Start = hourText(rows[1][0]);
  w.Type_B_End = hourText(rows[1][1]);
  w.Type_C_Start = hourText(rows[2][0]);
  w.Type_C_End = hourText(rows[2][1]);
  return w;
}

// Absent or unreadable text gives the default windows of the struct, with a warning only in the
// unreadable case.
Data_TimeLoginRewardTime Data_TimeLoginRewardTime::Read() {
  auto text = rewards::BalanceText("LoginReward_Time");
  if (!text) return {};
  try {
    return Parse(*text);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("LoginReward_Time cannot be read: ") + e.what());
    return {};
  }
}

namespace login_reward {

// A missing or unparsable entry counts as unclaimed, while a missing store refuses, as no claim
// could be recorded. The stored ticks must be local time: a claim at 23:50 then no longer blocks
// at 00:10.
bool CanGetReward(int window) {
  LocalDataManager* store = rewards::Store();
  if (!store) return false;
  auto stored = store->GetData(kKeyPrefix + std::to_string(window));
  if (!stored) return true;
  auto ticks = eng::text::ParseInt64(*stored);
  if (!ticks) return true;
  try {
    return eng::DateTime::DayOfMonth(*ticks) != eng::DateTime::DayOfMonth(eng::DateTime::LocalNow());
  } catch (const std::exception&) {
    // A number can parse and still be outside what the date conversion accepts; it is treated as
    // no claim.
    return true;
  }
}

double RewardGold() { return rewards::ScaledGold(static_cast<float>(rewards::BalanceNumber("LoginReward_Gold", 0))); }

// Returns the lowest index that is open and unclaimed, or -1. SetView searches in the same order,
// so both choose the same window where two overlap.
int OfferedWindow() {
  const Data_TimeLoginRewardTime w = Data_TimeLoginRewardTime::Read();
  const int h = hourOf(eng::DateTime::LocalNow());
  for (int i = 0; i < 3; ++i)
    if (w.Open(i, h) && CanGetReward(i)) return i;
  return -1;
}

// Gives the local time to count down to, or 0 when there is nothing to wait for. With starts at 8,
// 12 and 18, 09:30 leads to 12:00 today. At 19:00 the result is 08:00 tomorrow if the third window
// is claimed or over, and 0 otherwise. The chain of tests relies on the starts being in ascending
// order.
eng::Ticks NextTarget(const Data_TimeLoginRewardTime& w, eng::Ticks localNow) {
  const eng::CivilTime c = eng::DateTime::ToCivil(localNow);
  const eng::Ticks today = eng::DateTime::FromCivil(c.year, c.month, c.day);
  const int h = c.hour;
  if (h < w.Type_A_Start) return today + w.Type_A_Start * eng::ticks::kPerHour;
  if (h < w.Type_B_Start) return today + w.Type_B_Start * eng::ticks::kPerHour;
  if (h < w.Type_C_Start) return today + w.Type_C_Start * eng::ticks::kPerHour;
  if (!CanGetReward(2) || h >= w.Type_C_End)
    return eng::DateTime::AddDays(today, 1) + w.Type_A_Start * eng::ticks::kPerHour;
  return 0;
}

}  // namespace login_reward

// ---- the menu button ----------------------------------------------------------------------------

void LoginRewardManager::CheckLoginReward() {
  setActive(Button_LoginReward_Accent, login_reward::OfferedWindow() >= 0);
}

void LoginRewardManager::Click_Button_LoginReward() {
  Main* main = Main::Instance();
  if (main && main->uiPopUpManager) main->uiPopUpManager->Show(UIPopUpManager::PopUpType::Main_LoginReward);
}

// ---- the popup ----------------------------------------------------------------------------------

void Main_LoginReward::Show() {
  gameObject()->SetActive(true);
  SetView();
}

void Main_LoginReward::Hide() { gameObject()->SetActive(false); }

void Main_LoginReward::OnDisable() {
  // Both timers go with the popup, so no later tick rebuilds a hidden view or changes the badge.
  freeCoinTimer.Dispose();
  rebuild_.Dispose();
}

// Rebuilds the whole popup from the stored claims and the clock, which is why showing it, a
// finished countdown and a claim can all end here.
void Main_LoginReward::SetView() {
  GetType = -1;
  timeLoginRewardTime = Data_TimeLoginRewardTime::Read();
  const int h = hourOf(eng::DateTime::LocalNow());
  bool claimable[3];
  for (int i = 0; i < 3; ++i) {
    // Taken for all three windows, open or not, because the acquired marks also cover closed ones.
    claimable[i] = login_reward::CanGetReward(i);
    setActive(NotAcquired[i], claimable[i]);
    setActive(Acquired[i], !claimable[i]);
  }
  if (Text_Gold) Text_Gold->setText(rewards::Grouped(login_reward::RewardGold()));
  // Must come before the early return below, or an old countdown would go on behind the Get
  // button.
  freeCoinTimer.Dispose();
  // Stops at the first match; GetType stays -1 when no window is open and unclaimed.
  for (int i = 0; i < 3 && GetType < 0; ++i)
    if (timeLoginRewardTime.Open(i, h) && claimable[i]) GetType = i;
  if (GetType >= 0) {
    setActive(Button_Get, true);
    setActive(Button_Waiting, false);
    setBadge(true);
    return;
  }
  setBadge(false);
  setActive(Button_Get, false);
  setActive(Button_Waiting, true);
  SetTimer();
}

void Main_LoginReward::SetTimer() {
  freeCoinTimer.Dispose();
  try {
    // The target is fixed when the countdown starts; each tick takes the local clock again.
    const eng::Ticks target = login_reward::NextTarget(timeLoginRewardTime, eng::DateTime::LocalNow());
    auto remaining = [target] { return target == 0 ? eng::Ticks(0) : target - eng::DateTime::LocalNow(); };
    const eng::Ticks left = remaining();
    if (left <= 0) {
      // SetView calls this method, so calling it straight back could recurse without end; a
      // one-second delay breaks the loop.
      rebuild_ = eng::Timer::Once(
          1.0, [this] { SetView(); }, eng::TimeKind::Scaled, this);
      return;
    }
    if (Text_Timer) Text_Timer->setText(rewards::LongToTime(left));
    freeCoinTimer = eng::Timer::Interval(
        0.5,
        [this, remaining] {
          const eng::Ticks t = remaining();
          // At zero the view is rebuilt, which disposes this interval and shows either the Get
          // button or a new countdown.
          if (t <= 0) SetView();
          else if (Text_Timer) Text_Timer->setText(rewards::LongToTime(t));
        },
        eng::TimeKind::Scaled, this);
  } catch (const std::exception& e) {
    // A failure while setting up the countdown is reported and leaves the popup open without a
    // timer.
    freeCoinTimer.Dispose();
    ZarqErrorManager::Report(ZarqErrorManager::ErrorTitle::Main_LoginReward, e.what(), nullptr);
  }
}

void Main_LoginReward::Click_ButtonGet() {
  eng::Ref<Main_LoginReward> self(this);
  Protocol_TimeLoginReward::Request([self](DefineType::ResponseCode code, const std::string& text) {
    if (self) self->Protocol_TimeLoginReward_Complete(code, text);
    else Main_LoginReward::ApplyClaim(login_reward::OfferedWindow());
  });
}

double Main_LoginReward::ApplyClaim(int window) {
  LocalDataManager* store = rewards::Store();
  // The -1 that OfferedWindow gives for no window is turned away here, so nothing is stored or
  // paid.
  if (!store || window < 0 || window > 2) return 0;
  store->SetData(login_reward::kKeyPrefix + std::to_string(window), std::to_string(eng::DateTime::LocalNow()));
  const double gold = login_reward::RewardGold();
  store->SetCoin(store->GetCoin() + gold);
  if (GameStart* root = GameStart::Instance(); root && root->userDatasManager)
    root->userDatasManager->Update_FreeGold();
  return gold;
}

void Main_LoginReward::Protocol_TimeLoginReward_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_TimeLoginReward res;
  try {
    res = eng::json::read<RES_TimeLoginReward>(rDataStr);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("a login reward reply that does not read: ") + e.what());
    return;
  }
  // A successful request can still grant nothing; this flag decides, and without it the window
  // stays unclaimed.
  if (!res.IsReward) return;
  LocalDataManager* store = rewards::Store();
  if (!store || GetType < 0) return;
  // Marks the window SetView chose, which may differ from the one the clock would give now.
  store->SetData(login_reward::kKeyPrefix + std::to_string(GetType), std::to_string(eng::DateTime::LocalNow()));
  const double gold = login_reward::RewardGold();
  store->SetCoin(store->GetCoin() + gold);
  if (Main* main = Main::Instance(); main && main->main_RewardGold)
    main->main_RewardGold->Show(Main_RewardGold::GetType::Honey, gold);
  if (GameStart* root = GameStart::Instance(); root && root->userDatasManager)
    root->userDatasManager->Update_FreeGold();
  // Comes after the claim is stored, so the window now reads as taken and the popup moves to
  // another open one or to the countdown.
  SetView();
}
