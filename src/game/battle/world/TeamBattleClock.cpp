/*
 * Counts a match down by comparing a UTC deadline with the current time ten times a second.
 * TimeStart arms the normal tick, which enters the boost and guide phases on its way down and ends
 * in GameEnd. OverTime arms a second tick with a fresh deadline that ends in the same GameEnd,
 * where CurrentMode decides what a tie means. The tick callbacks capture this object, so OnDestroy
 * disposes both.
 */
#include "game/battle/world/TeamBattleClock.h"

#include "engine/timing/Timer.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/world/BattleMessages.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/WorldWidgets.h"

TeamBattleContext& Text_EndTime::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

// Negative input counts as zero. 65 gives 1 minute and rest 5, so the padded separator yields
// "1:05"; 130 yields "2:10".
std::string Text_EndTime::LongToStringTime(long long second) {
  if (second < 0) second = 0;
  const long long minutes = second / 60;
  const long long rest = second % 60;
  return std::to_string(minutes) + (rest > 9 ? ":" : ":0") + std::to_string(rest);
}

void Text_EndTime::Show(const std::string& text) {
  if (endTimeText) endTimeText->setText(text);
}

void Text_EndTime::TimeStart() {
  isBoost = false;
  isGuide = false;
  CurrentMode = Mode::Normal;
  const GameBalanceManager& b = Context().Balance();
  // The deadline is absolute, so late or missed ticks delay only the display and do not lengthen
  // the match.
  EndTime =
      eng::DateTime::UtcNow() + static_cast<eng::Ticks>(b.Team_Time_Base + b.Team_Time_Boost) * eng::ticks::kPerSecond;
  EndTimeTimer = eng::Timer::Interval(
      kTickSeconds, [this] { NormalTick(); }, eng::TimeKind::Scaled, this);
}

void Text_EndTime::NormalTick() {
  const eng::Ticks remaining = EndTime - eng::DateTime::UtcNow();
  // Ends once less than a full second is left, so the display goes from "0:01" to "0:00". The
  // timer is disposed first, or the next tick would run GameEnd again.
  if (remaining < eng::ticks::kPerSecond) {
    EndTimeTimer.Dispose();
    GameEnd();
    return;
  }
  const long long seconds = remaining / eng::ticks::kPerSecond;
  Show(LongToStringTime(seconds));
  const GameBalanceManager& b = Context().Balance();
  // A late tick can skip a second, so this tests for at or below the threshold; the flag keeps the
  // phase from starting again on each later tick.
  if (seconds <= b.Team_Time_Boost && !isBoost) {
    isBoost = true;
    BoostTime();
  }
  if (seconds <= b.Team_Time_TimeGuide && !isGuide) {
    isGuide = true;
    GuideTime();
  }
}

void Text_EndTime::TimeStart_OverTime() {
  TeamBattleContext& ctx = Context();
  if (ctx.LogOn()) ctx.Log("TimeStart_OverTime ()");
  isBoost = true;
  isGuide = true;
  CurrentMode = Mode::Overtime;
  EndTime = eng::DateTime::UtcNow() + static_cast<eng::Ticks>(ctx.Balance().Team_Time_Add) * eng::ticks::kPerSecond;
  OverTimeTimer = eng::Timer::Interval(
      kTickSeconds, [this] { OverTimeTick(); }, eng::TimeKind::Scaled, this);
}

void Text_EndTime::OverTimeTick() {
  const eng::Ticks remaining = EndTime - eng::DateTime::UtcNow();
  if (remaining < eng::ticks::kPerSecond) {
    OverTimeTimer.Dispose();
    GameEnd();
    return;
  }
  Show(LongToStringTime(remaining / eng::ticks::kPerSecond));
}

void Text_EndTime::TimeStop() {
  EndTimeTimer.Dispose();
  OverTimeTimer.Dispose();
}

void Text_EndTime::BoostTime() {
  CurrentMode = Mode::Boost;
  TeamBattleContext& ctx = Context();
  if (Map_TeamBattle3vs3* map = ctx.Map(); map && map->teamBattle_CrownPoint) {
    map->teamBattle_CrownPoint->Reset();
    map->teamBattle_CrownPoint->SpawnStart();
  }
  if (GameMessageText* msg = ctx.Messages()) msg->Show_GameStart_TeamBattle_BoosterTime();
}

void Text_EndTime::GuideTime() {
  if (GameMessageText* msg = Context().Messages()) msg->Show_GameStart_TeamBattle_RemainingTime();
}

void Text_EndTime::OverTime() {
  CurrentMode = Mode::Overtime;
  if (GameMessageText* msg = Context().Messages()) msg->Show_GameStart_TeamBattle_AdditionalTime();
  TimeStart_OverTime();
}

void Text_EndTime::GameEnd() {
  Show(kZero);
  TeamBattleContext& ctx = Context();
  // Other clients stop after showing zero, so a single client compares the crowns.
  if (!ctx.IsMasterClient()) return;
  CrownUI* crowns = ctx.Crowns();
  if (!crowns) {
    ctx.Warn("the clock ran out, but there is no crown display to decide the race");
    return;
  }
  const int red = crowns->RedCount;
  const int blue = crowns->BlueCount;
  if (red == blue) {
    // A tie at 3 to 3 asks for overtime in Normal or Boost mode, but is a draw once the mode is
    // Overtime.
    if (CurrentMode == Mode::Overtime) crowns->Draw();
    else crowns->OverTime();
  } else if (red > blue) {
    crowns->WinRed();
  } else {
    crowns->WinBlue();
  }
}

void Text_EndTime::OnDestroy() { TimeStop(); }
