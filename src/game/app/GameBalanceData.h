#pragma once
// The typed balance records: plain records read from balance values by field name (or, for the
// item row, decoded from a JSON array of strings by GameBalanceManager::GetData_Spinner).
#include <string>
#include <vector>

#include "engine/json/Record.h"

// One out-game upgrade row ("Status_" + row). Value at level L = BaseStatus + (L - 1) * LvUpStatus.
// A MaxLv of -1 in the data means no cap; the typed cache stores it as the largest int.
struct GameBalanceData_Status {
  int StartLv = 0;
  int MaxLv = 0;
  float BaseStatus = 0;
  float LvUpStatus = 0;
  float Gold_Var0 = 0;
  float Gold_Var1 = 0;
  float Gold_Var2 = 0;
  float Gold_Var3 = 0;
  GB_RECORD(GameBalanceData_Status, StartLv, MaxLv, BaseStatus, LvUpStatus, Gold_Var0, Gold_Var1, Gold_Var2, Gold_Var3)
};

// One decoded item row (spinners, auras and parts alike); Status and Status_LvUp hold
// StaticSet::MaxStatusCount entries each.
struct GameBalanceData_Spinner {
  int Spinner_Type = 0;
  int Spinner_Grade = 0;
  double Spinner_SellCost = 0;
  std::string Spinner_ImageName;
  std::string Spinner_PrefabName;
  int MaxLv = 0;
  int LvUpCount = 0;
  double LvUpGold = 0;
  double GradeUpGold = 0;
  std::vector<float> Status;
  std::vector<float> Status_LvUp;
};

struct GameBalanceData_LadderScore {
  int NearbyScore_Min = 0;
  int NearbyScore_Max = 0;
  int Kill_Down = 0;
  int Kill_Middle = 0;
  int Kill_Up = 0;
  int Death_Down = 0;
  int Death_Middle = 0;
  int Death_Up = 0;
};

// The stored form of the ladder score values: arrays of decimal texts.
struct GameBalanceData_LadderScore_JSON {
  std::vector<std::string> NearbyScore;
  std::vector<std::string> KillScore;
  std::vector<std::string> DeathScore;
  GB_RECORD(GameBalanceData_LadderScore_JSON, NearbyScore, KillScore, DeathScore)
};

struct GameBalanceData_PlayerCount {
  int User = 0;
  int AI = 0;
  GB_RECORD(GameBalanceData_PlayerCount, User, AI)
};

struct GameBalanceData_ResultCoinBox {
  std::vector<std::string> ResultCoinBox;
  GB_RECORD(GameBalanceData_ResultCoinBox, ResultCoinBox)
};

struct GameBalanceData_ChestPer {
  std::string ChestID;
  std::string CheckRate;
  GB_RECORD(GameBalanceData_ChestPer, ChestID, CheckRate)
};

// The contents record of a chest, stored under "Chest_" + chest id.
struct GameBalanceData_ChestOpen {
  std::vector<std::string> chestBase;
  std::vector<std::vector<std::string>> appear;
  GB_RECORD(GameBalanceData_ChestOpen, chestBase, appear)
};

struct GameBalanceData_CharacterSize {
  int LvCount = 0;
  float SizeMeasure = 0;
  float MaxSize = 0;
  GB_RECORD(GameBalanceData_CharacterSize, LvCount, SizeMeasure, MaxSize)
};

struct GameBalanceData_StageBalance_Item {
  int Stage = 0;
  int Count = 0;
  float SafeZone = 0;
  float DistanceMin = 0;
  float DistanceMax = 0;
  int Gold = 0;
  GB_RECORD(GameBalanceData_StageBalance_Item, Stage, Count, SafeZone, DistanceMin, DistanceMax, Gold)
};

struct GameBalanceData_StageBalance {
  std::vector<GameBalanceData_StageBalance_Item> Balance;
  GB_RECORD(GameBalanceData_StageBalance, Balance)
};

struct GameBalanceData_CrashPush {
  float Push = 0;
  float PushTime = 0;
  GB_RECORD(GameBalanceData_CrashPush, Push, PushTime)
};

struct GameBalanceData_CharacterBalance_Item {
  int Id = 0;
  int BuyGold = 0;
  float GL_RotationSpeed = 0;
  float GL_Length = 0;
  float SafeZoneChange = 0;
  int r = 0;
  int g = 0;
  int b = 0;
  GB_RECORD(GameBalanceData_CharacterBalance_Item, Id, BuyGold, GL_RotationSpeed, GL_Length, SafeZoneChange, r, g, b)
};

struct GameBalanceData_CharacterBalance {
  std::vector<GameBalanceData_CharacterBalance_Item> Character;
  GB_RECORD(GameBalanceData_CharacterBalance, Character)
};
