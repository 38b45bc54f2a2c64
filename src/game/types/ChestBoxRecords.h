#pragma once
// One chest reward, which is also one stack of the material inventory: the stored user-data
// category Material is a JSON array of these records, keys in the declared order. The chest
// roll, the chest-opening screen, the upgrade page's material tab and the sale popups share it.
#include <cstdint>
#include <string>

#include "engine/json/Record.h"

// The reward types a chest row names (`ChestBoxManager.MaterialType`); the values are stored.
enum class ChestMaterialType : int32_t {
  Cash = 0,       // jewels
  Gold = 1,       // coins
  Trophy = 2,     // never rolled
  Material = 3,   // the material inventory
  Parts = 4,      // never rolled
  AuraParts = 5,  // auras (Character_B)
  Spinner = 6,    // spinners (Character_A)
  ItemBox = 7,    // never rolled
  Star = 8,       // never rolled
  Parts_1 = 9,
  Parts_2 = 10,
  Parts_3 = 11,
};

struct ChestBox_ReturnItemData {
  int32_t grade = 0;      // 0-based; screens show grade + 1
  double count = 0;       // jewels, coins or copies
  int32_t itemID = 0;     // the item number within its type (0 for jewels and coins)
  int32_t cType = 0;      // a ChestMaterialType value
  std::string ImageName;  // empty for jewels and coins
  int32_t statsType = 0;  // never set by a roll
  GB_RECORD(ChestBox_ReturnItemData, grade, count, itemID, cType, ImageName, statsType)
};
