/*
 * Reports changes of the match's two state properties to the log and keeps a bounded list of the
 * latest lines. Start sets up two polls that compare the current value with the last one reported,
 * and OnDestroy ends them. A value that changes and returns between two polls leaves no line.
 */
#include "game/battle/world/GameTimelineManager.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/timing/Timer.h"
#include "game/battle/world/BattleLinks.h"

const char* GameTimelineManager::Name(State s) {
  switch (s) {
    case State::None: return "None";
    case State::GameStart: return "GameStart";
    case State::GamePlay: return "GamePlay";
    case State::GameClear_GameOver: return "GameClear_GameOver";
    case State::GamePause: return "GamePause";
  }
  return "Unknown";
}

const char* GameTimelineManager::Name(GamePlayState s) {
  switch (s) {
    case GamePlayState::None: return "None";
    case GamePlayState::Ready: return "Ready";
    case GamePlayState::Race: return "Race";
  }
  return "Unknown";
}

void GameTimelineManager::Start() {
  // The optional starts empty, which equals no state, so the first poll reports even an unchanged
  // starting value. The shared pointer keeps the remembered value alive between calls.
  auto lastState = std::make_shared<std::optional<State>>();
  statePoll_ = eng::Timer::EveryFrame(
      [this, lastState] {
        State now = rxPropertyState.Value();
        if (*lastState == now) return;
        *lastState = now;
        Report(std::string("GameTimelineManager / State / ") + Name(now));
      },
      this);
  auto lastPlay = std::make_shared<std::optional<GamePlayState>>();
  playStatePoll_ = eng::Timer::EveryFrame(
      [this, lastPlay] {
        GamePlayState now = rxPropertyGamePlayState.Value();
        if (*lastPlay == now) return;
        *lastPlay = now;
        Report(std::string("GameTimelineManager / GamePlayState / ") + Name(now));
      },
      this);
}

void GameTimelineManager::OnDestroy() {
  // The callbacks capture this, so the polls must not outlive the component.
  statePoll_.Dispose();
  playStatePoll_.Dispose();
}

void GameTimelineManager::Report(const std::string& line) {
  // At the limit the oldest line is dropped first, so the list stays in order of time and holds at
  // most kMaxReports lines.
  if (reports_.size() >= kMaxReports) reports_.erase(reports_.begin());
  reports_.push_back(line);
  eng::LogInfo("battle", line);
}
