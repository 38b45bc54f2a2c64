#pragma once
// Ends the local player's match, once per match (`GamePlay.gameClearManager`): it hands the master
// role of the room over while the match is still in play, marks the match state, and after a
// short delay clears the battle ground, leaves the room, saves the players met, tells the friends
// over chat that the player has left, and opens either the chest screen or the rating prompt and
// the result panel. It also decides what happens when only one character is left.
//
// The delay's timer is kept: the match reset disposes it, so a reset before it fires leaves
// nothing behind for the next match.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"

class Result_Panel;

class GameClearManager : public eng::Component {
 public:
  static constexpr double kDefaultDelay = 3.0;

  eng::Ref<eng::GameObject> main;
  eng::Ref<eng::GameObject> main_Panel;
  eng::Ref<Result_Panel> result_Panel;
  bool onlyOneGameOver = false;
  bool IsGameClear = false;
  bool isCheckOnePlayer = false;
  // The pending clean-up of this match's game over.
  eng::Subscription GameOverTimer;

  // Each step of the clean-up as it runs, for the trace ("CleanUp: ..."); optional.
  std::function<void(const std::string& step)> onStep;

  void GameOver() { GameOver(kDefaultDelay); }
  void GameOver_Force() { GameOver(0.0); }
  void GameOver(double time);
  void CheckOnePlayer(int count);
  // Clears the three flags and cancels a pending clean-up.
  void Reset();
  // The clean-up after the delay.
  void CleanUp();
  // Game over with collected chests while no chest-opening screen is installed (the chest slot of
  // the match links is unset): says so in the log, then the rating prompt and the result panel,
  // which store the match as after any other game over.
  void ShowResultWithoutChestScreen();

  void OnDestroy() override;

 private:
  void Step(const std::string& what);
  void ShowRatingAndResult();
};
