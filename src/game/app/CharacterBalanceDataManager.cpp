/*
 * Answers each typed request by composing a balance key, fetching its text from the balance table
 * and decoding the JSON into a new record. The public methods differ only in key and record type
 * and leave the rest to one shared template, which also draws the line between an absent value and
 * a malformed one.
 */
#include "game/app/CharacterBalanceDataManager.h"

#include "game/app/BalanceDataManager.h"
#include "game/app/GameBalanceManager.h"
#include "game/app/GameStart.h"

// The body is visible only in this source file, so a new typed lookup has to be another method
// here. A missing table and a missing key both answer nothing; text that is present but unusable
// throws.
template <class R>
std::optional<R> CharacterBalanceDataManager::lookup(const std::string& key) {
  BalanceDataManager* data = source_;
  // The root is consulted on each call, so a table that appears there later is picked up. A source
  // given to SetSource takes precedence.
  if (!data) {
    GameStart* root = GameStart::Instance();
    data = root ? root->balanceDataManager.get() : nullptr;
  }
  if (!data) return std::nullopt;
  auto text = data->GetData(key);
  if (!text) return std::nullopt;
  try {
    auto j = eng::json::parse(*text);
    if (!j.is_object()) throw BalanceDataError("balance key " + key + " is not a JSON object");
    // Value-initialised, so numbers start at 0 and texts empty before the JSON is applied.
    R r{};
    eng::json::fromJson(j, r);
    return r;
  } catch (const eng::json::Error& e) {
    throw BalanceDataError("balance key " + key + " does not parse: " + e.what());
  }
}

std::optional<BalanceData_PlayerCount> CharacterBalanceDataManager::GetPlayerCount() {
  return lookup<BalanceData_PlayerCount>("PlayerCount");
}
std::optional<MobItemSpawnData> CharacterBalanceDataManager::GetData_MobSpawn() {
  return lookup<MobItemSpawnData>("MobSpawn");
}
std::optional<MapItemSpawnData> CharacterBalanceDataManager::GetData_MapItemSpawn() {
  return lookup<MapItemSpawnData>("MapItemSpawn");
}
std::optional<ItemBalanceData_MapItem> CharacterBalanceDataManager::GetData_MapItem(int number) {
  return lookup<ItemBalanceData_MapItem>("MapItem_" + std::to_string(number));
}
std::optional<MobBalanceData> CharacterBalanceDataManager::GetData_MobBalance(int id) {
  return lookup<MobBalanceData>("Mob_" + std::to_string(id));
}
std::optional<CharacterBalanceData_CharacterBase> CharacterBalanceDataManager::GetData_CharacterBase(int id) {
  return lookup<CharacterBalanceData_CharacterBase>("Character_" + std::to_string(id));
}
std::optional<CharacterBalanceData_CharacterStatus> CharacterBalanceDataManager::GetData_CharacterStatus(int id,
                                                                                                         int level) {
  // Id 3 at level 12 reads "Character_3_12", a separate entry from the base record "Character_3".
  return lookup<CharacterBalanceData_CharacterStatus>("Character_" + std::to_string(id) + "_" + std::to_string(level));
}
std::optional<CharacterBalanceData_Dash> CharacterBalanceDataManager::GetData_Dash() {
  return lookup<CharacterBalanceData_Dash>("Dash");
}
std::optional<BalanceData_StartBuff> CharacterBalanceDataManager::GetStartBuff() {
  return lookup<BalanceData_StartBuff>("StartBuff");
}
std::optional<BalanceData_InGameRewardGold> CharacterBalanceDataManager::GetinGameRewardGold() {
  return lookup<BalanceData_InGameRewardGold>("inGameRewardGold");
}
