#pragma once
// The item points of the 3 vs 3 map that refill themselves during a match. An item belongs to a
// point while it is a child object of the point.
//
//   TeamBattle_HealPoint   a heal kit for everybody, made by the master client
//                          (`Team_HealCoolTime` s after the point became free)
//   TeamBattle_StarPoint   a local pooled star point (`Team_StarCoolTime` s after it became free)
//   TeamBattle_JewelPoint  local pooled jewels on all the map's jewel points: every 5 s a cycle
//                          places one every 0.2 s while a free point is found
//   TeamBattle_DashPoint   the pad that speeds up a character driving onto it
//
// Every stop replaces a subscription by the empty one, so a stop can run any number of times, and
// every start stops what ran before, so two starts leave one timer.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"

namespace eng {
class Collider;
}
class TeamBattleContext;

class TeamBattle_HealPoint : public eng::Component {
 public:
  enum class State { None = 0, Spawning = 1 };
  static constexpr double kCheckSeconds = 0.1;
  static constexpr const char* kHealKitTemplate = "HealKit";

  State CurrentState = State::None;
  double spawnTime = 5.0;
  eng::Subscription SpawnTimer;
  eng::Subscription spawnHealKitTimer;
  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  void Reset();
  // Master client: checks every 0.1 s whether the point is free.
  void SpawnStart();
  // The kit is on its way: `Team_HealCoolTime` s.
  void SpawnHealKit();
  // The point has a child.
  bool IsHealKit() const;
  void OnDestroy() override;
};

class TeamBattle_StarPoint : public eng::Component {
 public:
  enum class State { None = 0, Spawning = 1 };
  static constexpr double kCheckSeconds = 0.1;
  static constexpr int kMaxDeleteRounds = 501;
  static constexpr const char* kStarTemplate = "StarPoint";

  State CurrentState = State::None;
  double spawnTime = 5.0;
  eng::Subscription SpawnTimer;
  // The point itself, taken at Reset.
  eng::Ref<eng::GameObject> tr;
  eng::Subscription spawnHealKitTimer;
  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  void Reset();
  // Every client: checks every 0.1 s whether the point is free.
  void SpawnStart();
  // The star is on its way: `Team_StarCoolTime` s.
  void SpawnHealKit();
  // The point has an active child.
  bool IsHealKit() const;
  // Returns the point's pooled children to the pool and moves every child under the battle root.
  void ChildDelete();
  void OnDestroy() override;
};

class TeamBattle_JewelPoint : public eng::Component {
 public:
  static constexpr int kTries = 100;
  static constexpr int kJewelKinds = 6;
  static constexpr const char* kJewelTemplatePrefix = "Jewel_";

  double spawnTime_A = 5.0;
  double spawnTime_B = 0.2;
  eng::Subscription SpawnTimer;
  eng::Subscription SpawnJewelsTimer;
  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  void Reset();
  // Every client: a refill cycle every `spawnTime_A` s.
  void SpawnStart();
  // (Re)starts the cycle's jewel ticks, one every `spawnTime_B` s.
  void SpawnJewels();
  // One jewel tick: up to 100 tries for a free jewel point; the cycle ends when none is found.
  // True when a jewel was placed.
  bool SpawnJewel();
  void OnDestroy() override;
};

class TeamBattle_DashPoint : public eng::Component {
 public:
  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;
  void OnTriggerEnter(eng::Collider* other) override;
};

// Returns every child of `point` to the pool "GamePlayPoolManager" when the pool has it out, and
// moves it under `root`, at most `rounds` times.
void ClearPooledChildren(eng::GameObject& point, eng::GameObject* root, int rounds);
