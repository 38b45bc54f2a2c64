/*
 * Gives the reward screens one place to read balance values, upgrade levels and texts from the
 * managers on the persistent GameStart root. The lookups test for the root and the manager they
 * need and otherwise return a neutral value, so they can be called before start-up has finished.
 * Gold amounts are scaled by ScaledGold, which joins the level sum with the balance ratio.
 */
#include "game/menu/rewards/RewardCommon.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/text/Number.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceData.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameLocalDataManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/types/CountdownText.h"

namespace rewards {

std::string Grouped(double amount) { return LocalizationDataManager::NumberToCommaNumber(amount); }
std::string Bold(double amount) { return "<b>" + Grouped(amount) + "</b>"; }

int UpgradeLevel(int index) {
  GameStart* root = GameStart::Instance();
  return root && root->gameLocalDataManager ? root->gameLocalDataManager->GetUpgradeLevel(index) : 1;
}

int UpgradeLevelSum() {
  int sum = 0;
  // Levels 3 and 4 do not count. With nothing bought the eight others are 1 each, so the sum is 8,
  // not 0.
  for (int i : {0, 1, 2, 5, 6, 7, 8, 9}) sum += UpgradeLevel(i);
  return sum;
}

// For example, g = 50 with a level sum of 9 and a ratio of 8 gives 56.25, paid as 56.
double ScaledGold(float g) {
  GameStart* root = GameStart::Instance();
  const double ratio = root && root->gameBalanceManager ? root->gameBalanceManager->outRewardGoldRatio : 1.0;
  const float s = static_cast<float>(UpgradeLevelSum());
  // A zero ratio pays nothing instead of dividing by zero.
  if (ratio == 0) return 0;
  return std::trunc(static_cast<double>(g) * (static_cast<double>(s) / ratio));
}

std::optional<std::string> BalanceText(const std::string& key) {
  GameStart* root = GameStart::Instance();
  if (!root || !root->balanceDataManager) return std::nullopt;
  return root->balanceDataManager->GetData(key);
}

double BalanceNumber(const std::string& key, double fallback) {
  auto text = BalanceText(key);
  if (!text) return fallback;
  auto v = eng::text::ParseDouble(*text);
  return v ? *v : fallback;
}

GameBalanceData_Status UpgradeRow(int index) {
  GameStart* root = GameStart::Instance();
  if (root && root->gameBalanceManager) {
    // The table is loaded before its size is checked, so an early call does not mistake an
    // unloaded table for a missing row.
    root->gameBalanceManager->LoadData();
    const auto& rows = root->gameBalanceManager->outGameUpgradeStatus;
    if (index >= 0 && static_cast<size_t>(index) < rows.size()) return rows[index];
  }
  return GameBalanceData_Status{};
}

std::string LocalText(const std::string& key) {
  GameStart* root = GameStart::Instance();
  if (!root || !root->localizationDataManager) return key;
  LocalizationDataManager& texts = *root->localizationDataManager;
  auto item = texts.GetData(LocalizationDataManager::LanguageName(texts.language), key);
  return item ? item->Localization_Data : key;
}

LocalDataManager* Store() {
  GameStart* root = GameStart::Instance();
  return root ? root->localDataManager.get() : nullptr;
}

// The leading :: is needed, since a plain LongToTime here would call this function itself without
// end.
std::string LongToTime(eng::Ticks t) { return ::LongToTime(t); }

}  // namespace rewards

void RewardLinks::CheckChatConnect() const {
  if (checkChatConnect) checkChatConnect();
  else eng::LogInfo("rewards", "Zarq_ChatManager.CheckConnect: no chat manager");
}

void RewardLinks::DisconnectChat() const {
  if (disconnectChat) disconnectChat();
  else eng::LogInfo("rewards", "Zarq_ChatManager.DisConnect: no chat manager");
}
