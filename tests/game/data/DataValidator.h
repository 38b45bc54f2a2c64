#pragma once
// Checks an installed data set against data/keys.manifest.json: every balance key is read through
// the game's own readers (the typed cache, the per-item getters, the character tables, the chest
// and status records) and through the shape the manifest gives it; every text key is looked up in
// both languages and checked for its placeholders. The result names each key that is missing or
// malformed, once.
#include <map>
#include <string>

#include "engine/json/Record.h"

class BalanceDataManager;
class GameBalanceManager;
class CharacterBalanceDataManager;
class LocalizationDataManager;

class DataValidator {
 public:
  // key -> what is wrong with it (the first problem found)
  using Problems = std::map<std::string, std::string>;

  explicit DataValidator(eng::json::Json manifest) : manifest_(std::move(manifest)) {}

  Problems CheckBalance(BalanceDataManager& balance, GameBalanceManager& cache,
                        CharacterBalanceDataManager& characters);
  // The shop's rules across keys: the chest offer records, the skin arrays and their spinner
  // rows, the spinner offers' prices and the two service prices.
  static Problems CheckShopRules(BalanceDataManager& balance);
  // Text keys are named "<Language>:<key>". fontCount bounds Localization_FontIndex.
  Problems CheckLocalization(LocalizationDataManager& texts, size_t fontCount);

  static std::string Describe(const Problems& p);

 private:
  eng::json::Json manifest_;
};
