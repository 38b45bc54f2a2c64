#pragma once
// What the breakable objects, the pause panels, the exit button and the team and survivor results
// ask of the parts of the game around them. Each link has a default that goes through the root
// objects (GameStart::Instance(), GamePlay::Instance(), Main::Instance()) or, where the part that
// answers is not there, does nothing with a console line. The parts that bring the answers set
// the links when they come up; tests set them to fakes.
#include <functional>
#include <string>

#include "engine/math/Vector.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/seams/SeamRegistry.h"
#include "game/types/RoomTypes.h"

namespace eng {
class GameObject;
}
class GameCharacter;
class GamePlayRank;

enum class ExtrasSound { Click, Crash, ScreamMan, ScreamGoat, ScreamHorse, ScreamPig };

struct ExtrasLinks {
  // ---- sound ----
  // The sound cues (`GameSoundManager`); the root's sound manager when unset.
  std::function<void(ExtrasSound)> playSound;

  // ---- the own character ----
  // `GamePlay.gameCharacterManager.gameCharacter`.
  std::function<GameCharacter*()> ownCharacter;
  // Whether the own character is in the Battle movement state (`GameCharacterMovements.CurrentState`).
  std::function<bool()> ownCharacterInBattle;

  // ---- the character's contact and death code ----
  // `GameCharacter.Play_Spark`, `GameCharacter.CollisionOther` (a bounce along a normalised
  // direction) and `GameCharacter.Dead`; the character's own when unset.
  std::function<void(GameCharacter&)> playSpark;
  std::function<void(GameCharacter&, eng::Vector3 direction)> collisionOther;
  std::function<void(GameCharacter&)> dead;

  // ---- the match ----
  // The match state; the battle root's timeline when unset.
  std::function<void(GameTimelineManager::State)> setMatchState;
  // `GameStartManager.ResetGame`, `GameStartManager.CallGameStart`, `GameClearManager.GameOver_Force`
  // and `Result_Panel.Click_Main`; the battle root's and the menu root's when unset.
  std::function<void()> resetGame;
  std::function<void()> callGameStart;
  std::function<void()> gameOverForce;
  std::function<void()> resultClickMain;
  // `AdNetworkManager.ShowInterstitial`; the match links' interstitial count when unset. A failure
  // is reported under the ad manager's title.
  std::function<void()> showInterstitial;
  // `GameStartManager.gamePlay_2D`, `main_UI`, `main_Panel`: the battle's 2D layer, the menu frame
  // and the menu's main panel; the match start manager's, else the menu's, when unset.
  std::function<eng::GameObject*()> gamePlay2D;
  std::function<eng::GameObject*()> mainUI;
  std::function<eng::GameObject*()> mainPanel;
  // The battle's on-screen stick (`GamePlay.Joystick`).
  std::function<eng::GameObject*()> joystick;

  // ---- stores and counters ----
  // `GameLocalDataManager.SaveLocalData` and `ResetGameDatas` of the root.
  std::function<void()> saveLocalData;
  std::function<void()> resetGameDatas;
  // `GameScoreManager.AddStarPoint(count)` of the battle root.
  std::function<void(int)> addMatchStarPoints;
  // `GameBalanceManager.Team_Reward`; 0 when there is no balance cache.
  std::function<int()> teamReward;
  // The stored MVP count (`LocalDataManager.GetMVPCount` / `SetMVPCount`).
  std::function<int()> getMVPCount;
  std::function<void(int)> setMVPCount;
  // A number that changes with every match start: the stored play count
  // (`LocalDataManager.GetPlayCount`), which every match start raises.
  std::function<int()> matchNumber;
  // The leaderboard (`GamePlay.gamePlayRank`).
  std::function<GamePlayRank*()> leaderboard;

  // Reads and calls through the links with their defaults.
  void PlaySound(ExtrasSound s) const;
  GameCharacter* OwnCharacter() const;
  bool OwnCharacterInBattle() const;
  void PlaySpark(GameCharacter& gc) const;
  void CollisionOther(GameCharacter& gc, eng::Vector3 direction) const;
  void Dead(GameCharacter& gc) const;
  void SetMatchState(GameTimelineManager::State s) const;
  void ResetGame() const;
  void CallGameStart() const;
  void GameOverForce() const;
  void ResultClickMain() const;
  // Calls the interstitial opportunity; a failure is reported and swallowed.
  void ShowInterstitialGuarded() const;
  eng::GameObject* GamePlay2D() const;
  eng::GameObject* MainUI() const;
  eng::GameObject* MainPanel() const;
  eng::GameObject* Joystick() const;
  void SaveLocalData() const;
  void ResetGameDatas() const;
  void AddMatchStarPoints(int count) const;
  int TeamReward() const;
  int GetMVPCount() const;
  void SetMVPCount(int count) const;
  int MatchNumber() const;
  GamePlayRank* Leaderboard() const;
};

// The links of the running game: Seam<ExtrasLinks>() (one set per process; ResetSeams puts the defaults back).
