#pragma once
// The local player's counters of the current match: ladder score, score, gold, honey, star points,
// kills and the ids of the chests collected. Gold is the player's whole coin total during the
// match: the stored coins at match start plus the gold picked up.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/values/Masked.h"

class TextLabel;

class GameScoreManager : public eng::Component {
 public:
  eng::MaskedInt LadderScore = 0;
  eng::MaskedInt currentClimbCount = 0;
  eng::MaskedInt currentScore = 0;
  eng::MaskedDouble currentGold = 0.0;
  eng::MaskedInt currentHoney = 0;
  eng::MaskedInt currentLevel = 1;
  eng::MaskedInt currentStarPoint = 0;
  eng::MaskedInt currentKillCount = 0;
  std::vector<int> ChestBoxList;
  eng::Ref<TextLabel> Var_Star;
  eng::Ref<TextLabel> Var_BestScore;
  eng::Ref<TextLabel> Var_ClimbCount;
  eng::Ref<TextLabel> Var_Gold;
  eng::Ref<TextLabel> Var_Chest;
  bool isHighScore = false;

  // Where the counters' inputs come from: the stored coins, the per-level gold bonus (LvUpStatus of
  // stat row 3) and the own character's gold level. Unset: the root's local store and balance
  // cache, and the gold level from the battle links.
  std::function<double()> storedCoins;
  std::function<float()> goldBonusPerLevel;
  std::function<int()> goldLevel;

  // Start values of a match; the ladder score, the climb count and the honey count keep theirs.
  void ResetScore();
  // Shows the climb count, the gold and the chest count.
  void SetText();
  // Adds the gold of a pickup with the gold bonus: coin x (bonus x (gold level - 1) + 1), worked
  // in single precision and cut toward zero; shows the gold. Returns the gain.
  int AddGold(int coin);
  void AddStarPoint();
  void AddStarPoint(int count);
  void AddKillCount() { currentKillCount += 1; }
  void AddScore(int num) { currentScore += num; }
  void AddScore() { currentScore += 1; }
  void AddHoney() { currentHoney += 1; }
  void SubClimbCount();
  // Intended no-ops, kept for the earlier mini-games' callers.
  void SetTextDiamond() {}
  void SetBallCount(int) {}

  // The gain of a pickup worth `coin` (the formula of AddGold, nothing changed).
  static int GoldGain(int coin, float bonusPerLevel, int goldLevel);

 private:
  void ShowStar();
  void ShowGold();
  void ShowChest();
  void ShowClimb();
  double StoredCoins() const;
  float GoldBonusPerLevel() const;
  int GoldLevel() const;
};
