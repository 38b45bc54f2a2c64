#pragma once
// What the upgrade page's parts read of the persistent root: the stores, the balance cache, the
// texts, the click cue and the user-data synchroniser. Each answer is null (or a default) while
// the root has no such manager.
#include <optional>
#include <set>
#include <string>

#include "protocol/PData_Localization.h"

namespace eng {
class Label;
}
class LocalDataManager;
class GameLocalDataManager;
class GameBalanceManager;
class UserDatasManager;
struct GameBalanceData_Status;

namespace upgrade_access {
LocalDataManager* Local();
GameLocalDataManager* GameLocal();
GameBalanceManager* Balance();
UserDatasManager* UserDatas();
void PlayClick();
double Coins();
// The upgrade level of a stat (1 without a store).
int Level(int stat);
// The balance row of a stat, or none.
const GameBalanceData_Status* StatusRow(int stat);
// The text of a key in the current language.
std::optional<PData_LocalizationItem> Text(const std::string& key);
// Writes the text of `key` into the label with its font and size, "{0}" replaced when given;
// `fontKey` names the item whose font the label takes (the key itself when empty). False when the
// key has no text.
bool SetText(eng::Label* label, const std::string& key, const std::optional<std::string>& arg = std::nullopt,
             const std::string& fontKey = "");
// A warning logged the first time `what` is reported in this run.
void ReportOnce(const std::string& tag, const std::string& what);
}  // namespace upgrade_access
