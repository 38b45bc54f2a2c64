/*
 * Looks up the running GameStart, or Main for the popups, afresh on each call, so no manager
 * pointer is kept here and a manager that appears later is found by the next call. Balance values
 * travel as text: Balance fetches it, BalanceArray splits it and ParseInt turns it into a number.
 * An absent value comes back as nothing without a log line, while a malformed one is also passed
 * to ReportOnce.
 */
#include "game/shop/ShopAccess.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/json/Record.h"
#include "game/app/AnalyticsEventsManager.h"
#include "game/app/BalanceDataManager.h"
#include "game/app/GameSoundManager.h"
#include "game/app/GameStart.h"
#include "game/app/LocalDataManager.h"
#include "game/app/LocalizationDataManager.h"
#include "game/app/ReachabilityManager.h"
#include "game/app/StaticSet.h"
#include "game/backend/UserDatasManager.h"
#include "game/menu/Main.h"
#include "game/menu/UIPopUpManager.h"

namespace shop_access {

namespace {
GameStart* root() { return GameStart::Instance(); }
}  // namespace

LocalDataManager* Local() { return root() ? root()->localDataManager.get() : nullptr; }
UserDatasManager* UserDatas() { return root() ? root()->userDatasManager.get() : nullptr; }
UIPopUpManager* Popups() {
  Main* m = Main::Instance();
  return m ? m->uiPopUpManager.get() : nullptr;
}

int Jewels() { return Local() ? Local()->GetJewel() : 0; }
// Without the local data manager the write is dropped, in step with Jewels, which then reads 0.
void SetJewels(int jewels) {
  if (Local()) Local()->SetJewel(jewels);
}
double Coins() { return Local() ? Local()->GetCoin() : 0; }
void SetCoins(double coins) {
  if (Local()) Local()->SetCoin(coins);
}

std::optional<std::string> Balance(const std::string& key) {
  BalanceDataManager* b = root() ? root()->balanceDataManager.get() : nullptr;
  if (!b) return std::nullopt;
  return b->GetData(key);
}

std::optional<std::vector<std::string>> BalanceArray(const std::string& key) {
  auto text = Balance(key);
  if (!text) return std::nullopt;
  try {
    return eng::json::read<std::vector<std::string>>(*text);
  } catch (const std::exception&) {
    ReportOnce("balance value " + key + " is not an array of texts");
    return std::nullopt;
  }
}

std::optional<int> BalanceElementInt(const std::string& key, size_t index) {
  auto a = BalanceArray(key);
  // Silent here because BalanceArray has already reported an unreadable array. The index counts
  // from zero, so index 64 needs at least 65 elements; a shorter array is reported below.
  if (!a) return std::nullopt;
  if (index >= a->size()) {
    ReportOnce("balance value " + key + " has no element " + std::to_string(index));
    return std::nullopt;
  }
  auto v = ParseInt((*a)[index]);
  if (!v) ReportOnce("balance value " + key + " element " + std::to_string(index) + " is not a whole number");
  return v;
}

std::optional<int> BalanceInt(const std::string& key) {
  auto text = Balance(key);
  if (!text) return std::nullopt;
  auto v = ParseInt(*text);
  if (!v) ReportOnce("balance value " + key + " is not a whole number");
  return v;
}

bool Reachable() { return root() && root()->reachabilityManager && root()->reachabilityManager->IsConnected(); }

void LogEvent(const std::string& eventName) {
  if (root() && root()->analyticsEventsManager) root()->analyticsEventsManager->LogEvent(eventName);
}

void LogName(const std::string& line) {
  if (root() && root()->staticSet && root()->staticSet->IsLog) eng::LogDebug("Shop", line);
}

void PlayClick() {
  if (root() && root()->gameSoundManager) root()->gameSoundManager->PlayClick();
}

void ReportOnce(const std::string& what) {
  static std::set<std::string> reported;
  // The whole message is the key of the set, so the same problem on another balance key or element
  // is still logged.
  if (reported.insert(what).second) eng::LogWarning("Shop", what);
}

std::string Grouped(double v) { return LocalizationDataManager::NumberToCommaNumber(v); }
std::string Grouped(const std::string& number) {
  try {
    return LocalizationDataManager::NumberToCommaNumber(number);
  } catch (const std::exception&) {
    ReportOnce("price " + number + " is not a whole number");
    return number;
  }
}

std::optional<int> ParseInt(const std::string& text) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+12" gives 12.
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // Parsing must reach the end of the text: "12a" stops at the letter and "3.0" at the point, so
  // both give nothing. A value too large for int sets ec and gives nothing too, not a clipped
  // number.
  if (ec != std::errc() || p != e || b == e) return std::nullopt;
  return v;
}

std::optional<double> ParseNumber(const std::string& text) {
  double v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, v);
  // from_chars also reads "inf" and "nan", hence the separate finiteness check; "1e3" passes and
  // gives 1000.
  if (ec != std::errc() || p != e || b == e || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace shop_access

namespace shop_access {
std::string LocalText(const std::string& key) {
  GameStart* r = root();
  if (!r || !r->localizationDataManager) return key;
  LocalizationDataManager& texts = *r->localizationDataManager;
  // The language is read at call time, so a caller that stores the result keeps that wording after
  // a language change.
  auto item = texts.GetData(LocalizationDataManager::LanguageName(texts.language), key);
  return item ? item->Localization_Data : key;
}
}  // namespace shop_access
