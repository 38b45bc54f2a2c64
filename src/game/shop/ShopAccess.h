#pragma once
// What the shop's screens read of the persistent root and the menu root: the balances, the
// balance set's raw values, the reachability, the analytics, the console log, the click cue, the
// popup manager and the user-data synchroniser. Each answer is null (or a default) while the root
// has no such manager.
#include <optional>
#include <string>
#include <vector>

class LocalDataManager;
class UserDatasManager;
class UIPopUpManager;

namespace shop_access {

LocalDataManager* Local();
UserDatasManager* UserDatas();
UIPopUpManager* Popups();

int Jewels();
void SetJewels(int jewels);
double Coins();
void SetCoins(double coins);

// A balance value as stored, or nothing.
std::optional<std::string> Balance(const std::string& key);
// A balance value read as a JSON array of texts, or nothing (absent or not such an array).
std::optional<std::vector<std::string>> BalanceArray(const std::string& key);
// Element `index` of a balance array read as a whole decimal integer, or nothing.
std::optional<int> BalanceElementInt(const std::string& key, size_t index);
// A balance value that is a plain decimal integer, or nothing.
std::optional<int> BalanceInt(const std::string& key);

// Whether the internet is reachable (false without the root's reachability manager).
bool Reachable();
void LogEvent(const std::string& eventName);
// Writes a handler's name to the console while console logging is on.
void LogName(const std::string& line);
void PlayClick();
// A problem with the shop's data, reported once per run.
void ReportOnce(const std::string& what);

// "{0:n0}" of a number, and of a number text (a text that is not a number is returned as it is).
std::string Grouped(double v);
std::string Grouped(const std::string& number);

// Whole decimal integer text (optional sign, digits only) to int; nothing otherwise.
std::optional<int> ParseInt(const std::string& text);
// A number text (decimal, with an optional fraction) to double; nothing otherwise.
std::optional<double> ParseNumber(const std::string& text);

}  // namespace shop_access

namespace shop_access {
// The text of a localisation key in the current language; the key itself when it has none.
std::string LocalText(const std::string& key);
}  // namespace shop_access
