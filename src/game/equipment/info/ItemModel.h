#pragma once
// The owned-item model the equipment screens share: the stored lists of spinners, auras and parts
// (JSON arrays of {"Datas": [six texts]} in the local store), their stored order, the equipped
// selection of each kind, the commit of a changed list and the ten stat values with their shown
// texts. The kinds table itself is protocol/ItemKinds.h, shared with the local backend.
//
// Everything here reads the store and the balance set anew at each call, through EquipmentReads,
// which the running game answers from its root (GameStart) and a test may replace.
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/app/LocalDataManager.h"
#include "protocol/ItemKinds.h"
#include "protocol/ProtocolRecords.h"

using ItemRecord = RES_UserDatas_CharacterA;
using ItemList = std::vector<ItemRecord>;

// What the equipment rules read. The default answers through GameStart's stores.
class EquipmentReads {
 public:
  virtual ~EquipmentReads() = default;
  // A balance value by key, or nothing when the set has no such key.
  virtual std::optional<std::string> Balance(const std::string& key);
  virtual double Coins();
  // The kind's stored list text, or nothing when none is stored.
  virtual std::optional<std::string> StoredList(ItemKind kind);
  virtual int PlayerLevel();

  // The reads in use: the game's, or the object installed (null puts the game's back).
  static EquipmentReads& Current();
  static void Install(EquipmentReads* reads);
};

// ---- lists --------------------------------------------------------------------------------------
// The stored list of a kind; empty when none is stored or the text is not a list of item rows.
ItemList ReadList(ItemKind kind);
// A list text parsed; nothing when it is not a JSON array of {"Datas": [texts]}.
std::optional<ItemList> ParseList(const std::string& json);
// The synchroniser's compact JSON.
std::string WriteList(const ItemList& list);
// The stored order: two exchange passes, grade descending, then level descending within a grade.
// Numbers that do not parse compare as 0.
void SortStored(ItemList& list);
// The first entry with the same id and grade texts, or null.
ItemRecord* FindEntry(ItemList& list, const std::string& id, const std::string& grade);

// Element i of a record ("" when the record is shorter).
const std::string& Field(const ItemRecord& r, size_t i);
// Element i parsed as a 32-bit integer, or nothing.
std::optional<int> FieldInt(const ItemRecord& r, size_t i);

// An image name from a record, safe to join to a resource folder: not empty, no separators, no
// "." or "..", no control characters.
bool SafeImageName(const std::string& name);
// The sprite at folder + name, or the empty sprite for a name that is not safe (reported once).
eng::Sprite ItemSprite(const std::string& folder, const std::string& name);

// ---- selections and commits ---------------------------------------------------------------------
LocalData_SelectdSpinner GetSelected(ItemKind kind);
void SetSelected(ItemKind kind, const LocalData_SelectdSpinner& selection);
bool IsSelected(ItemKind kind, const ItemRecord& r);
// Stores the kind's list and queues it for the backend (spinners through Update_Spinner, the
// others as their argument of Update_ResultChest).
void CommitList(ItemKind kind, const ItemList& list);

// ---- stats --------------------------------------------------------------------------------------
inline constexpr int kStatCount = 10;
bool IsPercentStat(int index);  // 3, 7, 8, 9
// Status + (L - 1) * Status_LvUp in single precision.
float StatValue(float status, float perLevel, int level);
// The shown number of a value: x100 (percent: x100 x100), rounded half to even, /100, all in
// single precision.
float ShownNumber(float value, bool percent);
// The shown text: at most 7 significant digits, "." as decimal point, "%" for a percent stat.
std::string ShownText(float value, bool percent);
// The gain text of the next level: "+" and d(v(L + 1)) - d(v(L)) (not rounded again).
std::string GainText(float status, float perLevel, int level, bool percent);
// The gain number itself.
float GainNumber(float status, float perLevel, int level, bool percent);

// The values at level 1 and the gains per level of an item's ten stats, from the balance row
// under its id (elements 9 + 2i and 10 + 2i); nothing when the row is missing or malformed.
struct ItemStats {
  float status[kStatCount] = {};
  float perLevel[kStatCount] = {};
};
std::optional<ItemStats> StatsOf(const std::string& id);

// The localised text of a key in the current language, or nothing when there is none.
std::optional<std::string> LocalTextOf(const std::string& key);
// The same, or the key itself.
std::string LocalText(const std::string& key);
// "{0:n0}".
std::string CommaNumber(double v);
