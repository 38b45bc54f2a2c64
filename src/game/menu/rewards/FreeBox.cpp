/*
 * Runs the timed free chest of the menu. CheckFreeBox derives the state from the stored claim time
 * and sets the buttons; while the state is Waiting, a timer counts down and switches the buttons
 * itself. A click looks at the clock again and asks the backend, and a good reply opens the
 * chests, stores the new claim time and goes back through CheckFreeBox. The claim time is read
 * from the store at each step, so it is the one source for every decision.
 */
#include "game/menu/rewards/FreeBox.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/app/LocalDataManager.h"
#include "game/backend/ProtocolRequests.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"
#include "game/menu/rewards/RewardCommon.h"

namespace {
void setActive(const eng::Ref<eng::GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
eng::Ticks minutes(int m) { return static_cast<eng::Ticks>(m) * eng::ticks::kPerMinute; }
}  // namespace

int FreeBoxManager::PeriodMinutes() {
  const double t = rewards::BalanceNumber("freeChestTime", 240);
  return t > 0 ? static_cast<int>(t) : 240;
}

// Each bound belongs to the later state: with a period of 240 minutes, 239 minutes after the claim
// is Waiting, 240 is Ready_1 and 480 is Ready_2.
FreeBoxManager::State FreeBoxManager::StateAt(eng::Ticks lastClaim, int period, eng::Ticks utcNow) {
  if (utcNow < lastClaim + minutes(period)) return State::Waiting;
  if (utcNow < lastClaim + minutes(2 * period)) return State::Ready_1;
  return State::Ready_2;
}

// An absent or unparsable value is replaced by now, so the first period starts running instead of
// a chest being ready at once. Without a store, now is returned and nothing is saved.
eng::Ticks FreeBoxManager::GetTimeData() {
  LocalDataManager* store = rewards::Store();
  const eng::Ticks now = eng::DateTime::UtcNow();
  if (!store) return now;
  if (auto stored = store->GetData(kKey))
    if (auto ticks = eng::text::ParseInt64(*stored)) return *ticks;
  SetTimeData(now);
  return now;
}

void FreeBoxManager::SetTimeData(eng::Ticks ticks) {
  if (LocalDataManager* store = rewards::Store()) store->SetData(kKey, std::to_string(ticks));
}

void FreeBoxManager::CheckFreeBox() {
  if (pendingChests > 0) {
    const int count = pendingChests;
    // Cleared before opening because OpenChests adds the count back when the menu cannot take it
    // yet; clearing afterwards would lose those chests.
    pendingChests = 0;
    OpenChests(count);
  }
  state_ = StateAt(GetTimeData(), PeriodMinutes(), eng::DateTime::UtcNow());
  if (state_ == State::Waiting) {
    setActive(Button_FreeBox_On, false);
    setActive(Button_FreeBox_Off, true);
    SetTimer();
    return;
  }
  setActive(Box_1, state_ == State::Ready_1);
  setActive(Box_2, state_ == State::Ready_2);
  setActive(Button_FreeBox_On, true);
  setActive(Button_FreeBox_Off, false);
}

void FreeBoxManager::SetTimer() {
  freeCoinTimer.Dispose();
  // Reads the claim time and the period on each call, so a new claim moves a countdown that
  // already runs.
  auto remaining = [this] { return GetTimeData() + minutes(PeriodMinutes()) - eng::DateTime::UtcNow(); };
  const eng::Ticks left = remaining();
  if (left <= 0) {
    // The period can end between the caller's check and this reading; one more look a second later
    // then shows the ready button.
    recheck_ = eng::Timer::Once(
        1.0, [this] { CheckFreeBox(); }, eng::TimeKind::Scaled, this);
    return;
  }
  if (Button_FreeBox_Off_Time) Button_FreeBox_Off_Time->setText(rewards::LongToTime(left));
  // Not stopped at zero: from then on it takes the state every 0.5 s until a new countdown.
  freeCoinTimer = eng::Timer::Interval(
      0.5,
      [this, remaining] {
        const eng::Ticks t = remaining();
        if (t <= 0) {
          // Taking the state again on each tick lets the picture go from Ready_1 to Ready_2 while
          // the menu stays open.
          state_ = StateAt(GetTimeData(), PeriodMinutes(), eng::DateTime::UtcNow());
          setActive(Box_1, state_ == State::Ready_1);
          setActive(Box_2, state_ == State::Ready_2);
          setActive(Button_FreeBox_On, true);
          setActive(Button_FreeBox_Off, false);
        } else if (Button_FreeBox_Off_Time) {
          Button_FreeBox_Off_Time->setText(rewards::LongToTime(t));
        }
      },
      eng::TimeKind::Scaled, this);
}

void FreeBoxManager::Click_Box() {
  // The clock decides here, not state_, which is only as recent as the last look.
  if (StateAt(GetTimeData(), PeriodMinutes(), eng::DateTime::UtcNow()) == State::Waiting) return;
  eng::Ref<FreeBoxManager> self(this);
  Protocol_FreeBox::Request([self](DefineType::ResponseCode code, const std::string& text) {
    if (self) self->Protocol_FreeBox_Complete(code, text);
  });
}

void FreeBoxManager::OpenChests(int count) {
  if (count <= 0) return;
  Main* main = Main::Instance();
  UIPopUp* screen =
      main && main->uiPopUpManager ? main->uiPopUpManager->Show(UIPopUpManager::PopUpType::Result_Chest_Shop) : nullptr;
  GamePlay* battle = GamePlay::Instance();
  GameScoreManager* score = battle ? battle->gameScoreManager.get() : nullptr;
  if (score) {
    score->ChestBoxList.clear();
    for (int i = 0; i < count; ++i) score->ChestBoxList.push_back(kChestId);
  }
  if (screen && score) {
    screen->Show();
    return;
  }
  // Added to what already waits, not assigned: 1 pending and a count of 2 make 3.
  if (!main || !main->Started()) {
    pendingChests += count;
    return;
  }
  eng::LogNotice("rewards", "the chest-opening screen would open " + std::to_string(count) + " chest(s) " +
                                std::to_string(kChestId));
}

void FreeBoxManager::Protocol_FreeBox_Complete(DefineType::ResponseCode rCode, const std::string& rDataStr) {
  if (rCode != DefineType::ResponseCode::Success) return;
  RES_FreeBox res;
  try {
    res = eng::json::read<RES_FreeBox>(rDataStr);
  } catch (const std::exception& e) {
    eng::LogWarning("rewards", std::string("a free chest reply that does not read: ") + e.what());
    return;
  }
  OpenChests(res.RewardCount);
  // Stored only after a readable success, so a failed claim leaves the chest ready. It must
  // precede CheckFreeBox, which reads it.
  SetTimeData(eng::DateTime::UtcNow());
  CheckFreeBox();
}
