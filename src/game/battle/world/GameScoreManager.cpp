/*
 * Keeps the local player's match counters and writes them to their labels as they change.
 * ResetScore sets the starting values, and the Add and Sub methods change a counter and then call
 * the matching Show method. A Show method does nothing when its label is unset, so counting also
 * works without a display. The outside inputs come from a replaceable function when one is set,
 * otherwise from the game's own managers.
 */
#include "game/battle/world/GameScoreManager.h"

#include <string>

#include "engine/text/Number.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/battle/world/BattleLinks.h"
#include "game/battle/world/WorldWidgets.h"

namespace {
constexpr size_t kGoldStatusRow = 3;
}

double GameScoreManager::StoredCoins() const {
  if (storedCoins) return storedCoins();
  GameStart* root = GameStart::Instance();
  return root && root->localDataManager ? root->localDataManager->GetCoin() : 0.0;
}

float GameScoreManager::GoldBonusPerLevel() const {
  if (goldBonusPerLevel) return goldBonusPerLevel();
  GameStart* root = GameStart::Instance();
  if (!root || !root->gameBalanceManager) return 0.0f;
  const auto& rows = root->gameBalanceManager->outGameUpgradeStatus;
  // Row 3 exists only when the table has at least four rows. A shorter table gives a bonus of 0,
  // and the gain is then the plain coin value.
  return rows.size() > kGoldStatusRow ? rows[kGoldStatusRow].LvUpStatus : 0.0f;
}

int GameScoreManager::GoldLevel() const { return goldLevel ? goldLevel() : Seam<BattleLinks>().OwnGoldLevel(); }

// Level 1 makes the factor 0, so the gain equals the coin. For coin 7, bonus 0.25 and level 2 the
// scale is 1.25 and the product 8.75, which is cut to 8.
int GameScoreManager::GoldGain(int coin, float bonusPerLevel, int level) {
  // Single precision throughout, as the balance values are floats; volatile keeps every step a
  // rounded 32-bit value.
  volatile float factor = bonusPerLevel * static_cast<float>(level - 1);
  volatile float scale = factor + 1.0f;
  volatile float gain = static_cast<float>(coin) * scale;
  return eng::text::TruncToInt32(gain);
}

void GameScoreManager::ResetScore() {
  isHighScore = false;
  currentKillCount = 0;
  currentScore = 0;
  currentGold = StoredCoins();
  currentLevel = 1;
  currentStarPoint = 0;
  ShowStar();
  ShowGold();
  // Cleared before ShowChest, which displays the size of this list.
  ChestBoxList.clear();
  ShowChest();
}

void GameScoreManager::SetText() {
  ShowClimb();
  ShowGold();
  ShowChest();
}

int GameScoreManager::AddGold(int coin) {
  const int gain = GoldGain(coin, GoldBonusPerLevel(), GoldLevel());
  currentGold = currentGold.value() + static_cast<double>(gain);
  ShowGold();
  return gain;
}

void GameScoreManager::AddStarPoint() { AddStarPoint(1); }

void GameScoreManager::AddStarPoint(int count) {
  currentStarPoint += count;
  ShowStar();
}

void GameScoreManager::SubClimbCount() {
  currentClimbCount -= 1;
  ShowClimb();
}

void GameScoreManager::ShowStar() {
  if (Var_Star) Var_Star->setText(eng::text::FormatN0(static_cast<double>(currentStarPoint.value())));
}
void GameScoreManager::ShowGold() {
  if (Var_Gold) Var_Gold->setText(eng::text::FormatN0(currentGold.value()));
}
void GameScoreManager::ShowChest() {
  if (Var_Chest) Var_Chest->setText(std::to_string(ChestBoxList.size()));
}
void GameScoreManager::ShowClimb() {
  if (Var_ClimbCount) Var_ClimbCount->setText(std::to_string(currentClimbCount.value()));
}
