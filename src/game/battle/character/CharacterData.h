#pragma once
// The character data: the 25 values that travel with a character's creation to every copy in the
// room, from which each copy builds its model, levels, stats and labels. Two layouts share the
// array: the player layout written by a player's own client and the bot layout written by the
// master client. Item 0 tells them apart (2 player, 1 bot).
//
//   index  player                           bot
//   0      2                                1
//   1      skin number (int)                start position (three floats)
//   2      attack level                     nickname (text)
//   3      life level                       attack level
//   4      move level                       life level
//   5      defence level                    move level
//   6      ignore-defence level             defence level
//   7      dash-time level                  ignore-defence level
//   8      rank (player level)              dash-time level
//   9      nickname (text)                  skin number
//   10     clan name (text)                 rank
//   11     healing level                    healing level
//   12     dash-attack level                dash-attack level
//   13     spinner grade                    spinner grade
//   14     spinner level                    spinner level
//   15     ladder score                     0
//   16     spinner id (text)                "Spinner_80000"
//   17-23  equipment: damage, energy (ints), speed (float), defence (int), dash time, healing,
//          dash attack (floats)
//   24     aura model name or "NoData"      "NoData"
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "game/app/GameBalanceData.h"
#include "realtime/Value.h"

class CharacterData {
 public:
  static constexpr int kCount = 25;
  static constexpr int kPlayerType = 2;
  static constexpr int kBotType = 1;
  static constexpr const char* kNoData = "NoData";
  static constexpr const char* kDefaultSpinnerID = "Spinner_80000";
  static constexpr int kDefaultSkin = 80000;

  // Item indices.
  enum : int {
    Type = 0,
    // player layout
    P_Skin = 1,
    P_Attack = 2,
    P_Life = 3,
    P_Move = 4,
    P_Defence = 5,
    P_IgnoreDefence = 6,
    P_DashTime = 7,
    P_Rank = 8,
    P_NickName = 9,
    P_ClanName = 10,
    // bot layout
    B_Position = 1,
    B_NickName = 2,
    B_Attack = 3,
    B_Life = 4,
    B_Move = 5,
    B_Defence = 6,
    B_IgnoreDefence = 7,
    B_DashTime = 8,
    B_Skin = 9,
    B_Rank = 10,
    // both
    Healing = 11,
    DashAttack = 12,
    SpinnerGrade = 13,
    SpinnerLevel = 14,
    LadderScore = 15,
    SpinnerID = 16,
    EquipDamage = 17,
    EquipEnergy = 18,
    EquipSpeed = 19,
    EquipDefence = 20,
    EquipDashTime = 21,
    EquipHealing = 22,
    EquipDashAttack = 23,
    AuraName = 24,
  };

  // The stat numbers of the item rows that reach the battle, in the order of items 17 to 23.
  static constexpr int kEquipStats[7] = {0, 1, 2, 5, 7, 8, 9};
  // The out-game upgrade level indices of the player layout's levels.
  enum : int {
    Up_Attack = 0,
    Up_Life = 1,
    Up_Move = 2,
    Up_Gold = 3,
    Up_Defence = 5,
    Up_IgnoreDefence = 6,
    Up_DashTime = 7,
    Up_Healing = 8,
    Up_DashAttack = 9,
  };

  // Items 17 to 23.
  struct Equipment {
    int damage = 0;
    int energy = 0;
    float speed = 0;
    int defence = 0;
    float dashTime = 0;
    float healing = 0;
    float dashAttack = 0;
    bool operator==(const Equipment&) const = default;
  };

  struct Levels {
    int attack = 1, life = 1, move = 1, defence = 1, ignoreDefence = 1, dashTime = 1, healing = 1, dashAttack = 1;
  };

  struct PlayerInput {
    int skin = kDefaultSkin;
    Levels levels;
    int rank = 0;
    std::string nickName;
    std::string clanName;
    int spinnerGrade = 0;
    int spinnerLevel = 1;
    int ladderScore = 0;
    std::string spinnerID = kDefaultSpinnerID;
    Equipment equipment;
    std::string auraName = kNoData;
  };

  struct BotInput {
    eng::Vector3 position;
    std::string nickName;
    Levels levels;
    int skin = kDefaultSkin;
    int rank = 0;
    int spinnerGrade = 0;
    int spinnerLevel = 1;
    Equipment equipment;
  };

  static rt::ValueArray MakePlayer(const PlayerInput& in);
  static rt::ValueArray MakeBot(const BotInput& in);

  // Stat k of an item row at a level: Status[k] + (level - 1) x Status_LvUp[k], in floats. A row
  // without stat k counts 0.
  static float ItemStat(const GameBalanceData_Spinner& row, int k, int level);
  // The equipment items of a spinner and an optional aura: each int item is the spinner's part
  // cut toward zero plus the aura's part cut toward zero; each float item is the plain sum.
  static Equipment ComputeEquipment(const GameBalanceData_Spinner& spinner, int spinnerLevel,
                                    const GameBalanceData_Spinner* aura, int auraLevel);
  // The skin number of a spinner model name ("Skin_80003" -> 80003); nothing when the rest is not
  // a decimal number.
  static std::optional<int> SkinNumber(const std::string& prefabName);
  // A model name that can stand in a resource path: not empty, no separator, not "." or "..".
  static bool IsPlainName(const std::string& name);
};
