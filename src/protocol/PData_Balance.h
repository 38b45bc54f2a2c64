#pragma once
// The balance data set as it travels: the built-in resource and the login reply's `BalanceData`
// carry the same JSON form. Values are text; the readers parse what they need.
#include <string>
#include <vector>

#include "engine/json/Record.h"

// One balance entry: a case-sensitive key and its value text (a bare number, a JSON array of
// strings or a JSON object, by key).
struct PData_BalanceItem {
  std::string KeyData;
  std::string ValueData;
  GB_RECORD(PData_BalanceItem, KeyData, ValueData)
};

// One versioned balance set.
struct PData_Balance {
  int BalanceDataVersion = 0;
  std::vector<PData_BalanceItem> BalanceDataList;
  GB_RECORD(PData_Balance, BalanceDataVersion, BalanceDataList)
};

// An item list kept in the local store under "ItemDataList" (same family, not a balance entry).
struct PData_Item {
  int ItemID = 0;
  int Count = 0;
  GB_RECORD(PData_Item, ItemID, Count)
};

struct PData_ItemList {
  std::vector<PData_Item> ItemList;
  GB_RECORD(PData_ItemList, ItemList)
};
