#pragma once
// What the menu's reward screens share: the bold grouped amount, the upgrade level sum that
// scales the menu's gold rewards, balance and localised texts of the persistent root, the
// countdown text and the links to screens of higher folders (the chat manager).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/timing/Clock.h"
#include "game/seams/SeamRegistry.h"

class LocalDataManager;
class GameBalanceManager;
struct GameBalanceData_Status;

namespace rewards {

// "<b>" + the amount with thousands separators and no decimals + "</b>".
std::string Bold(double amount);
// The amount with thousands separators and no decimals.
std::string Grouped(double amount);

// The sum of the out-game upgrade levels 0, 1, 2, 5, 6, 7, 8 and 9 (a level never bought counts 1).
int UpgradeLevelSum();
// trunc(G × (S ÷ R)) with G single precision, S the level sum and R the balance's
// `outRewardGoldRatio`; the division and the product in double precision.
double ScaledGold(float g);

// A balance value as stored (nothing when absent).
std::optional<std::string> BalanceText(const std::string& key);
// A balance value read as a number; `fallback` when absent or not a number.
double BalanceNumber(const std::string& key, double fallback);
// Row `index` of the out-game upgrade table; a zero row when the table has none.
GameBalanceData_Status UpgradeRow(int index);
int UpgradeLevel(int index);

// The text of a localisation key in the current language; the key itself when it has none.
std::string LocalText(const std::string& key);

// The local store of the persistent root (null before the start-up scene).
LocalDataManager* Store();

// "HH:MM:SS" of a remaining time in ticks: hours not wrapped at 24, each part two digits at least.
std::string LongToTime(eng::Ticks t);

}  // namespace rewards

// What the reward screens ask of screens in higher folders; each has a default that works
// without them.
struct RewardLinks {
  // `Zarq_ChatManager.CheckConnect` and `DisConnect` of the menu's chat manager.
  std::function<void()> checkChatConnect;
  std::function<void()> disconnectChat;

  void CheckChatConnect() const;
  void DisconnectChat() const;
};

// The links of the running game: Seam<RewardLinks>() (one set per process; ResetSeams puts the defaults back).
