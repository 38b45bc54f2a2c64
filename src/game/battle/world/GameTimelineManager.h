#pragma once
// The match state and the play state of the battle, as observable properties. Every set stores the
// value and notifies the subscribers, also when the value does not change. Readers read the
// current value directly. Nothing moves the match state back to None: it keeps its last value
// between matches.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Observable.h"
#include "engine/core/Subscription.h"

class GameTimelineManager : public eng::Component {
 public:
  enum class State { None = 0, GameStart = 1, GamePlay = 2, GameClear_GameOver = 3, GamePause = 4 };
  enum class GamePlayState { None = 0, Ready = 1, Race = 2 };
  static const char* Name(State s);
  static const char* Name(GamePlayState s);

  eng::Observable<State> rxPropertyState{State::None};
  eng::Observable<GamePlayState> rxPropertyGamePlayState{GamePlayState::None};

  void SetState(State state) { rxPropertyState.Set(state); }
  void SetGamePlayState(GamePlayState state) { rxPropertyGamePlayState.Set(state); }

  State CurrentState() const { return rxPropertyState.Value(); }
  GamePlayState CurrentGamePlayState() const { return rxPropertyGamePlayState.Value(); }

  // Attaches the console observers: once a frame each property is polled and its value printed
  // (with logging on) when it differs from the value seen at the previous poll.
  void Start() override;
  void OnDestroy() override;

  // The latest console reports, oldest first (at most kMaxReports; for the trace and the tests).
  static constexpr size_t kMaxReports = 64;
  const std::vector<std::string>& Reports() const { return reports_; }

 private:
  void Report(const std::string& line);

  eng::Subscription statePoll_;
  eng::Subscription playStatePoll_;
  std::vector<std::string> reports_;
};
