#pragma once
// The match clock of a 3 vs 3 match (`GamePlay.text_EndTime`). Every client counts the match
// time down on its own clock and shows it as M:SS; near the end it enters the boost phase (faster
// crowns, harder hits) and shows a guide message. When the time is up the master client decides
// the crown race: the side with more crowns wins, equal counts go to overtime, and equal counts
// at the end of overtime are a draw.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "engine/timing/Clock.h"
#include "engine/values/Masked.h"

class TeamBattleContext;
class TextLabel;

class Text_EndTime : public eng::Component {
 public:
  enum class Mode { Normal = 0, Boost = 1, Overtime = 2 };
  static constexpr double kTickSeconds = 0.1;
  static constexpr const char* kZero = "0:00";

  Mode CurrentMode = Mode::Normal;
  eng::MaskedInt CurrentTime = 180;
  eng::Ref<TextLabel> endTimeText;
  // When the current phase's time is up (UTC ticks).
  eng::Ticks EndTime = 0;
  bool isBoost = false;
  bool isGuide = false;
  eng::Subscription EndTimeTimer;
  eng::Subscription OverTimeTimer;

  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  // The normal time: `Team_Time_Base` + `Team_Time_Boost` seconds from now.
  void TimeStart();
  // Overtime: `Team_Time_Add` seconds from now.
  void TimeStart_OverTime();
  // Stops both ticks; the mode stays.
  void TimeStop();
  void BoostTime();
  void GuideTime();
  // The remote call "PunRPC_OverTime": overtime on this copy.
  void OverTime();
  // Time is up: "0:00", and the master client decides the race.
  void GameEnd();
  void TestCall() { GameEnd(); }
  // Seconds as minutes without a leading zero, ":" and two-digit seconds.
  static std::string LongToStringTime(long long second);

  void OnDestroy() override;

 private:
  void NormalTick();
  void OverTimeTick();
  void Show(const std::string& text);
};
