#pragma once
// The in-match upkeep (`GamePlay.masterClientManager`): tops up the ground items, fills the room
// with bots, keeps the room's attack average and level up to date, closes a 10 vs 10 room shortly
// before its clock runs out, and hands the master role on at the local player's game over.
//
// Every client arms the upkeep when it joins a room and again when it becomes the master client;
// the timers tick everywhere and the steps that change shared state test the master role
// themselves (the ground item operations test it inside).
//
// A bot is a room object from the template "GameCharacter_AI" at (1000, 0, 0) with the bot layout
// of the character data: levels, rank, grade and spinner level drawn from the averages of the
// players in the room times the balance value "AI_Level", a skin chosen by the rank through
// "SkinOpenLv", and the stats of "Spinner_80000" at the average spinner level.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "engine/random/Random.h"
#include "engine/timing/Routine.h"
#include "engine/tween/Tween.h"
#include "game/app/GameBalanceData.h"
#include "game/battle/character/CharacterData.h"

class GroundItemManager;
class MasterClientManager_FFAMode;
class GameCharacter;
class TextLabel;

// The sums over the players' characters that the bot levels come from.
struct BotPlayerSums {
  int count = 0;
  // attack, life, move, defence, ignore-defence, dash time, healing, dash attack, spinner grade,
  // spinner level, rank
  long long attack = 0, life = 0, move = 0, defence = 0, ignoreDefence = 0, dashTime = 0, healing = 0, dashAttack = 0,
            spinnerGrade = 0, spinnerLevel = 0, rank = 0;
  void Add(const GameCharacter& gc);
};

// The averages the rolls draw from: sum / count x AI_Level in single precision, cut toward zero.
struct BotAverages {
  int attack = 0, life = 0, move = 0, defence = 0, ignoreDefence = 0, dashTime = 0, healing = 0, dashAttack = 0,
      spinnerGrade = 0, spinnerLevel = 0, rank = 0;
  static BotAverages From(const BotPlayerSums& sums, float aiLevel);
};

class MasterClientManager : public eng::Component {
 public:
  static constexpr const char* kRoutineMakeAIs = "MakeAIs_Timer";
  static constexpr double kBotStepSeconds = 0.5;
  static constexpr double kFFATickSeconds = 7.0;
  static constexpr double kTeam10vs10TickSeconds = 10.0;
  static constexpr int kFFABotCount = 10;
  static constexpr int kMaxBotRank = 17;
  static constexpr int kLateCloseSeconds = 30;

  // ---- the record, in declared order ----
  eng::Ref<GroundItemManager> groundItemManager;
  eng::Ref<MasterClientManager_FFAMode> masterClientManager_FFAMode;
  eng::Ref<eng::GameObject> WaitGuideText;
  eng::Ref<TextLabel> WaitText;
  eng::Ref<TextLabel> GameInPlayerText;
  int AICount = 15;
  eng::Subscription CheckObjectsTimer;
  eng::Subscription CheckChestBoxTimer;
  int RoomAttackAverage = 0;
  int aiIndex = 0;
  eng::Tweener mapScaleTweener;

  // A head count that replaces the room type's at every arming (0: the room type's). For
  // benchmarks and tests that want a fuller room.
  int aiCountOverride = 0;
  // Bots this client has made, and a hook told of each one (with its creation data).
  int botsMade = 0;
  std::function<void(GameCharacter&, const rt::ValueArray& data)> onBotMade;

  // The 10 vs 10 clock's remaining seconds (`Team10vs10Manager.GetRemainTime`); the late close
  // does nothing while unset.
  std::function<int()> team10vs10RemainTime;

  // ---- operations ----
  void CheckObjects_Start();
  void CheckObjects_Stop();
  void MakeAIs();
  eng::Routine MakeAIs_Timer();
  void CheckMapLevel();
  void ChangeMasterClient();
  void ResetMapSize();
  void RefeshAIType();

  // One bot's data: every roll of the bot fill, in its order, from the averages. Throws
  // BalanceDataError (or std::exception) for a "SkinOpenLv" that cannot be read.
  static CharacterData::BotInput RollBot(const BotAverages& a, const std::vector<int>& skinOpenLv,
                                         const GameBalanceData_Spinner& spinner80000, eng::Vector3 position,
                                         const std::string& nickName, eng::Rng& rng);
  // The skin range of a rank: the index of the last "SkinOpenLv" entry not above rank + 1 (0 when
  // the first is already above).
  static int SkinRange(const std::vector<int>& skinOpenLv, int rank);
  // The next bot nickname; advances aiIndex.
  std::string NextNickName(bool offline);

  void OnDestroy() override;

 private:
  bool IsMasterClient() const;
  bool MakeOneBot();
  void UpkeepTick();
  void LateClose();
};
