#pragma once
// Typed lookups of character, mob, map-item and match-wide balance records. Held by the battle
// root. Each lookup reads one balance value afresh and returns a new record; nothing is cached.
// Every lookup answers nothing when the key is absent; a value that is not a JSON object of the
// record's shape throws BalanceDataError naming the key.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/app/CharacterBalanceData.h"

class BalanceDataManager;

class CharacterBalanceDataManager : public eng::Component {
 public:
  // The balance table read; the root's when none is set.
  void SetSource(BalanceDataManager* source) { source_ = source; }

  std::optional<BalanceData_PlayerCount> GetPlayerCount();                                         // "PlayerCount"
  std::optional<MobItemSpawnData> GetData_MobSpawn();                                              // "MobSpawn"
  std::optional<MapItemSpawnData> GetData_MapItemSpawn();                                          // "MapItemSpawn"
  std::optional<ItemBalanceData_MapItem> GetData_MapItem(int number);                              // "MapItem_" + n
  std::optional<MobBalanceData> GetData_MobBalance(int id);                                        // "Mob_" + id
  std::optional<CharacterBalanceData_CharacterBase> GetData_CharacterBase(int id);                 // "Character_" + id
  std::optional<CharacterBalanceData_CharacterStatus> GetData_CharacterStatus(int id, int level);  // + "_" + level
  std::optional<CharacterBalanceData_Dash> GetData_Dash();                                         // "Dash"
  std::optional<BalanceData_StartBuff> GetStartBuff();                                             // "StartBuff"
  std::optional<BalanceData_InGameRewardGold> GetinGameRewardGold();                               // "inGameRewardGold"

 private:
  template <class R>
  std::optional<R> lookup(const std::string& key);

  BalanceDataManager* source_ = nullptr;
};
