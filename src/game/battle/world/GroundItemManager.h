#pragma once
// The ground item spawner's containers: every item standing on the ground is a child of its
// kind's container, so the containers also record which item points are taken. A star point or
// jewel returned to its pool stays, inactive, under its container until the pool hands it out
// again. The spawning routines build on this.
//
// The spawner keeps the caps and counts of each kind and runs one routine per kind, each started
// and stopped by its name; a start runs a new instance beside one still running, and every
// creation tests the caps again. Networked items (heal kits, chests, breakable objects, combo
// orbs) are created by the master client only, as room objects at (2000, 0, 0) with their real
// position as item [0] of the creation data; star points are spawned by every client for itself.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/timing/Routine.h"
#include "game/app/GameBalanceData.h"
#include "game/battle/world/Map_X.h"
#include "realtime/Value.h"

class GroundItemContext;

class GroundItemManager : public eng::Component {
 public:
  static constexpr int kJewelKinds = 6;
  static constexpr int kDestroyObjectKinds = 20;
  static constexpr int kDestroyObjectFirstId = 1000;

  enum class GroundItemType {
    None = 0,
    Jewel_0 = 1,
    Jewel_1,
    Jewel_2,
    Jewel_3,
    Jewel_4,
    Jewel_5,
    HealKit = 7,
    Star = 8
  };

  static constexpr const char* kRoutineCounts = "SetGroundItem_Timer";
  static constexpr const char* kRoutineStarPoint = "SetGroundItem_StarPoint_Timer";
  static constexpr const char* kRoutineHealKit = "SetGroundItem_HealKit_Timer";
  static constexpr const char* kRoutineChestBox = "SetChestBox_Timer";
  static constexpr const char* kRoutineCombo = "SetCombo_Timer";
  static constexpr const char* kRoutineDestroyObjects = "SetDestroyObjects_Timer";

  static constexpr const char* kMakedChestCount = "makedChestCount";
  static constexpr const char* kGolemTime = "GolemTime";
  static constexpr const char* kDefaultChestID = "1000";

  std::vector<eng::Ref<eng::GameObject>> JewelPos;  // one container per jewel kind 0..5
  int MaxStarPointCount = 100;
  // When above 0, the star cap instead of the balance's "StarPointCount" (benchmarks).
  int starPointCountOverride = 0;
  int CurrentStarPointCount = 0;
  eng::Ref<eng::GameObject> StarPointPos;
  int MaxHealKitCount = 100;
  int CurrentHealKitCount = 0;
  eng::Ref<eng::GameObject> HealKitPos;
  int makedChestCount = 0;
  int maxCheckCount = 0;
  eng::Ref<eng::GameObject> ChestBoxPos;
  eng::Ref<eng::GameObject> DestroyObjectPos;
  std::array<int, kDestroyObjectKinds> MaxDestroyObjectCount{};
  std::array<int, kDestroyObjectKinds> CurrentDestroyObjectcount{};
  eng::Ref<eng::GameObject> ComboPos;
  int MaxComboCount = 50;
  int CurrentComboCount = 0;

  // The game this spawner belongs to; the default context when unset.
  GroundItemContext* context = nullptr;
  GroundItemContext& Context() const;

  // Registers the ground item templates.
  void Awake() override;

  // The container of an item-point type (null for an unknown type or an unset container).
  eng::GameObject* ContainerOf(Map_X::ItemType type) const;

  // ---- control ----
  // Stops the routines of StopGroundItem, recounts the star points, heal kits and combo orbs that
  // stand, clears the chest counters and reads the breakable caps ("CrashObjectCount").
  void Reset();
  // Stops every instance of the count, star-point, heal-kit, chest and orb routines (not the
  // breakable routine).
  void StopGroundItem();
  // Starts the count, star-point and heal-kit routines.
  void SetGroundItem();
  void SetChestBox();
  void SetCombo();
  void StopCombo();
  void SetDestroyObjects();
  void StopDestroyObjects();
  // On the master client: the idle check of every bot under the bot container, and the bots left
  // with no energy are removed from the room.
  void CheckTrashGO();

  // ---- placement of dropped items (every client, no cap, not counted) ----
  // Spawns "StarPoint" under StarPointPos at the world position and shows it.
  eng::GameObject* Make_StarPoint(eng::Vector3 pos);
  // Spawns "Jewel_<index>" under JewelPos[index] at the world position, with no local rotation and
  // unit scale, shows it and gives it the gold of its kind ("JewelryGold"). Null for an index
  // outside 0..5 or when the pool has no such template.
  eng::GameObject* Make_Jewel(int index, eng::Vector3 pos);

  // ---- counts, lowered by the pickups ----
  void SubCount_StarPoint() { CurrentStarPointCount -= 1; }
  void SubCount_HealKit() { CurrentHealKitCount -= 1; }

  // ---- single creations (each tests its own conditions) ----
  // The master client's heal kit at a free heal-kit point, below the cap.
  void Make_HealKit();
  // A star point of this client at a free star point, below the cap; counted.
  void Make_StarPoint();
  // The master client's orb of a random colour at a free orb point, in free-for-all rooms, below
  // the cap, while the room has no "GolemTime".
  void Make_Combo();
  // The master client's breakable object of kind idx (id 1000 + idx) at a free point, in
  // free-for-all rooms outside FightTime, below the kind's cap, with the room's attack average
  // times the kind's factor as its energy.
  void Make_DestroyObjects(int idx);
  // The master client's chest: position and weighted chest id by room type.
  void Make_ChestBox();

  // The weighted chest draw: r in [0, sum of the rates); the first row whose running total
  // exceeds r gives the id; "1000" when none does (a sum of 0, an empty table). Rates that are not
  // integers, or are negative, count as 0.
  static std::string DrawChestID(const std::vector<GameBalanceData_ChestPer>& rows);

  // ---- the routines ----
  eng::Routine SetGroundItem_Timer();
  eng::Routine SetGroundItem_StarPoint_Timer();
  eng::Routine SetGroundItem_HealKit_Timer();
  eng::Routine SetChestBox_Timer();
  eng::Routine SetCombo_Timer();
  eng::Routine SetDestroyObjects_Timer();

  // Active children of a container (0 for an unset one).
  static int ActiveChildren(const eng::Ref<eng::GameObject>& container);

 private:
  // Reads an integer balance text; a missing or malformed value is warned about and gives nothing.
  std::optional<int> BalanceInt(const std::string& key, const std::optional<std::string>& text);
  // Element [i] of a balance value holding a JSON array of texts, read as an integer / a float.
  std::optional<int> BalanceArrayInt(const std::string& key, size_t i);
  std::optional<float> BalanceArrayFloat(const std::string& key, size_t i);
  // Creates a room object at (2000, 0, 0) with the data; false when the room refused it.
  bool CreateRoomObject(const std::string& templateName, rt::ValueArray data);
  int ChestCountPerPlayer();
};
