/*
 * Gives the JSON text of balance values a typed shape for CharacterBalanceDataManager, which
 * decodes one stored value into one outer record. Each struct hands its own name and all its
 * members to GB_RECORD, so a new field has to be added in both places. Member names double as the
 * JSON field names, which ties their spelling to the stored data sets.
 */
#pragma once
// Balance records of characters, mobs, map items and a few match-wide values, read by field name
// from JSON objects stored as balance values. Text fields hold numbers as text; readers parse them.
#include <string>
#include <vector>

#include "engine/json/Record.h"

// Read from the key "PlayerCount": {"User": 1, "AI": 9} decodes to User 1 and AI 9.
struct BalanceData_PlayerCount {
  int User = 0;
  int AI = 0;
  GB_RECORD(BalanceData_PlayerCount, User, AI)
};

struct BalanceData_StartBuff {
  double Shield = 0;
  float SpeedUp = 0;
  GB_RECORD(BalanceData_StartBuff, Shield, SpeedUp)
};

struct BalanceData_InGameRewardGold {
  // The elements are texts, so a reader has to parse each one before calculating with it.
  std::vector<std::string> count;
  GB_RECORD(BalanceData_InGameRewardGold, count)
};

// Every field is text, so a successful decode does not prove that a field such as MOV_Start holds
// a number; that shows only when a reader parses it.
struct CharacterBalanceData_CharacterBase_Item {
  std::string Grade;
  std::string OutGameMaxLv;
  std::string InGameMaxLv;
  std::string InLvExp1;
  std::string InLvExp2;
  std::string InLvExp3;
  std::string MOV_Start;
  std::string MOV_Acceleration;
  std::string View_Range;
  std::string Attack_Angle;
  std::string Attack_Range;
  std::string Move_Delay;
  std::string Attack_Push;
  std::string PrefabName;
  std::string BuyGold;
  GB_RECORD(CharacterBalanceData_CharacterBase_Item, Grade, OutGameMaxLv, InGameMaxLv, InLvExp1, InLvExp2, InLvExp3,
            MOV_Start, MOV_Acceleration, View_Range, Attack_Angle, Attack_Range, Move_Delay, Attack_Push, PrefabName,
            BuyGold)
};

// The stored object nests its fields one level down, as in {"Character_Base": {"Grade": "1"}}, so
// this outer record is what the key "Character_" plus id decodes to.
struct CharacterBalanceData_CharacterBase {
  CharacterBalanceData_CharacterBase_Item Character_Base;
  GB_RECORD(CharacterBalanceData_CharacterBase, Character_Base)
};

struct CharacterBalanceData_CharacterStatus_Item {
  std::string Lv;
  std::string ATK_Base;
  std::string ATK_LvUp;
  std::string ATK_MaxLv;
  std::string DEF_Base;
  std::string DEF_LvUp;
  std::string DEF_MaxLv;
  std::string HP_Base;
  std::string HP_LvUp;
  std::string HP_MaxLv;
  std::string MOV_Base;
  std::string MOV_LvUp;
  std::string MOV_MaxLv;
  std::string SPIN_Base;
  std::string SPIN_LvUp;
  std::string SPIN_MaxLv;
  std::string Attack_Delay_Base;
  std::string Attack_Delay_LvUp;
  std::string Attack_Delay_MaxLv;
  std::string DashGauge_Base;
  std::string DashGauge_LvUp;
  std::string DashGauge_MaxLv;
  std::string DashRecovery_Base;
  std::string DashRecovery_LvUp;
  std::string DashRecovery_MaxLv;
  // The spelling is part of the data format: records are read by field name, so renaming this
  // member alone would cut it off from the values in stored sets.
  std::string LvUpGpld;
  std::string GetUserLvExp;
  GB_RECORD(CharacterBalanceData_CharacterStatus_Item, Lv, ATK_Base, ATK_LvUp, ATK_MaxLv, DEF_Base, DEF_LvUp, DEF_MaxLv,
            HP_Base, HP_LvUp, HP_MaxLv, MOV_Base, MOV_LvUp, MOV_MaxLv, SPIN_Base, SPIN_LvUp, SPIN_MaxLv,
            Attack_Delay_Base, Attack_Delay_LvUp, Attack_Delay_MaxLv, DashGauge_Base, DashGauge_LvUp, DashGauge_MaxLv,
            DashRecovery_Base, DashRecovery_LvUp, DashRecovery_MaxLv, LvUpGpld, GetUserLvExp)
};

// Holds a list although its key already names one id and one level, so a reader has to allow for
// an empty list as well as several rows.
struct CharacterBalanceData_CharacterStatus {
  std::vector<CharacterBalanceData_CharacterStatus_Item> Character_Status;
  GB_RECORD(CharacterBalanceData_CharacterStatus, Character_Status)
};

struct CharacterBalanceData_Dash {
  std::string DashSpeed;
  std::string DashGauge_Down;
  std::string DashOverHitTime;
  GB_RECORD(CharacterBalanceData_Dash, DashSpeed, DashGauge_Down, DashOverHitTime)
};

// Apart from PrefabName the fields are real numbers, usable without parsing, whereas the character
// records keep theirs as text.
struct MobBalanceData {
  int CountMin = 0;
  int CountMax = 0;
  float View_Range = 0;
  int Attack_Angle = 0;
  float Attack_Range = 0;
  double Attack_Delay = 0;
  float Move_Delay = 0;
  float Attack_Push = 0;
  int ATK_Base = 0;
  int DEF_Base = 0;
  int HP_Base = 0;
  float MOV_Base = 0;
  int SPIN_Base = 0;
  int GetExp = 0;
  std::string PrefabName;
  GB_RECORD(MobBalanceData, CountMin, CountMax, View_Range, Attack_Angle, Attack_Range, Attack_Delay, Move_Delay,
            Attack_Push, ATK_Base, DEF_Base, HP_Base, MOV_Base, SPIN_Base, GetExp, PrefabName)
};

struct MobItemSpawnData_Item {
  std::string Mob_Key;
  float RegenerationTime = 0;
  int Count = 0;
  GB_RECORD(MobItemSpawnData_Item, Mob_Key, RegenerationTime, Count)
};

struct MobItemSpawnData {
  std::vector<MobItemSpawnData_Item> MobSpawn;
  GB_RECORD(MobItemSpawnData, MobSpawn)
};

struct MapItemSpawnData_Item {
  std::string MapItem_Key;
  float RegenerationTime = 0;
  int Count = 0;
  GB_RECORD(MapItemSpawnData_Item, MapItem_Key, RegenerationTime, Count)
};

// The map-item spawn list; no game code uses its content.
struct MapItemSpawnData {
  // The list still has to be present and decodable: CheckBalanceCandidate refuses a set when
  // "MapItemSpawn" is found neither in it nor in the stored layers.
  std::vector<MapItemSpawnData_Item> MapItemSpawn;
  GB_RECORD(MapItemSpawnData, MapItemSpawn)
};

// One record per key, so number 3 is read from "MapItem_3".
struct ItemBalanceData_MapItem {
  std::string PrefabName;
  int Get_Point = 0;
  int HP_Heal = 0;
  GB_RECORD(ItemBalanceData_MapItem, PrefabName, Get_Point, HP_Heal)
};
