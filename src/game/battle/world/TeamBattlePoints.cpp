/*
 * Fills the map's points with heal kits, stars and jewels, and speeds up characters that enter a
 * dash pad. Heal and star points poll on an interval and, when empty, start a one-time wait before
 * the next item; jewel points use a slow interval to start a faster one that fills free points.
 * Heal kits are room objects made by the master client, while stars and jewels come from the local
 * pool on each copy that runs the timers. An item's presence is read from the point's children, so
 * taking an item away is what lets the next one come.
 */
#include "game/battle/world/TeamBattlePoints.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/Map_TeamBattle3vs3.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/WorldPool.h"

namespace {

// The parent is set first because the position, angles and scale that follow are relative to it.
// The item ends one local unit above the point.
void placeOn(eng::GameObject& item, eng::GameObject& point, float scale) {
  eng::Transform& t = item.transform();
  t.SetParent(&point.transform(), false);
  t.setLocalPosition({0, 1, 0});
  t.setLocalEulerAngles({0, 0, 0});
  t.setLocalScale({scale, scale, scale});
}

// Inactive children do not count, so an item that was switched off but is still attached leaves
// the point free.
bool anyActiveChild(const eng::GameObject& point) {
  for (const auto& ch : point.children())
    if (ch->activeSelf()) return true;
  return false;
}

}  // namespace

// Takes the first child away in each round, so index 0 is a new child every time. With 5 children
// and 3 rounds, 2 remain; the bound also ends the loop if a child cannot be moved.
void ClearPooledChildren(eng::GameObject& point, eng::GameObject* root, int rounds) {
  for (int i = 0; i < rounds && point.transform().childCount() > 0; ++i) {
    eng::Transform* first = point.transform().GetChild(0);
    eng::GameObject* obj = first->gameObject();
    if (WorldPool::IsSpawned(WorldPool::kGamePlayPool, obj)) WorldPool::Despawn(WorldPool::kGamePlayPool, obj);
    // The child is moved even when it was not a spawned pool object, since otherwise the next
    // round would meet it again.
    first->SetParent(root ? &root->transform() : nullptr, true);
  }
}

// ---- heal points -----------------------------------------------------------------------------------------------

TeamBattleContext& TeamBattle_HealPoint::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

void TeamBattle_HealPoint::Reset() {
  CurrentState = State::None;
  SpawnTimer.Dispose();
  spawnHealKitTimer.Dispose();
}

// The state keeps further ticks from starting a second wait while one is running. With a check
// every 1 s and a cool time of 10 s, a new kit would follow about 10 to 11 s after the point
// became empty.
void TeamBattle_HealPoint::SpawnStart() {
  SpawnTimer.Dispose();
  if (!Context().IsMasterClient()) return;
  SpawnTimer = eng::Timer::Interval(
      kCheckSeconds,
      [this] {
        if (CurrentState == State::None && !IsHealKit()) SpawnHealKit();
      },
      eng::TimeKind::Scaled, this);
}

void TeamBattle_HealPoint::SpawnHealKit() {
  CurrentState = State::Spawning;
  const double delay = Context().Balance().Team_HealCoolTime;
  spawnHealKitTimer = eng::Timer::Once(
      delay,
      [this] {
        // The state is released before the master test and the creation, so if no kit appears the
        // next check simply starts another wait.
        CurrentState = State::None;
        TeamBattleContext& ctx = Context();
        if (ctx.IsMasterClient()) ctx.CreateRoomObject(kHealKitTemplate, {rt::Value(gameObject()->name())});
      },
      eng::TimeKind::Scaled, this);
}

// Counts any child, active or not, unlike the star point's test.
bool TeamBattle_HealPoint::IsHealKit() const { return transform().childCount() > 0; }

void TeamBattle_HealPoint::OnDestroy() { Reset(); }

// ---- star points ------------------------------------------------------------------------------------------------

TeamBattleContext& TeamBattle_StarPoint::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

// Remembers the object that ChildDelete clears; until Reset has run, ChildDelete does nothing.
void TeamBattle_StarPoint::Reset() {
  tr = gameObject();
  CurrentState = State::None;
  SpawnTimer.Dispose();
  spawnHealKitTimer.Dispose();
}

// There is no master test here, as each copy spawns its own stars.
void TeamBattle_StarPoint::SpawnStart() {
  SpawnTimer.Dispose();
  SpawnTimer = eng::Timer::Interval(
      kCheckSeconds,
      [this] {
        if (CurrentState == State::None && !IsHealKit()) SpawnHealKit();
      },
      eng::TimeKind::Scaled, this);
}

void TeamBattle_StarPoint::SpawnHealKit() {
  CurrentState = State::Spawning;
  const double delay = Context().Balance().Team_StarCoolTime;
  spawnHealKitTimer = eng::Timer::Once(
      delay,
      [this] {
        // Back to None before the spawn, so a missing template leads to a new attempt after
        // another cool time and does not block the point.
        CurrentState = State::None;
        eng::GameObject* star = WorldPool::Spawn(WorldPool::kGamePlayPool, kStarTemplate, &transform());
        if (!star) {
          Context().Warn("no template " + std::string(kStarTemplate) + " in the pool " + WorldPool::kGamePlayPool);
          return;
        }
        placeOn(*star, *gameObject(), 0.5f);
        Context().ShowStar(*star);
      },
      eng::TimeKind::Scaled, this);
}

// Looks for an active child, so a star that was switched off but not yet moved away no longer
// holds the point.
bool TeamBattle_StarPoint::IsHealKit() const { return anyActiveChild(*gameObject()); }

void TeamBattle_StarPoint::ChildDelete() {
  if (!tr) return;
  ClearPooledChildren(*tr, Context().BattleRoot(), kMaxDeleteRounds);
}

void TeamBattle_StarPoint::OnDestroy() {
  CurrentState = State::None;
  SpawnTimer.Dispose();
  spawnHealKitTimer.Dispose();
}

// ---- jewel points -------------------------------------------------------------------------------------------------

TeamBattleContext& TeamBattle_JewelPoint::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

void TeamBattle_JewelPoint::Reset() {
  SpawnTimer.Dispose();
  SpawnJewelsTimer.Dispose();
}

// Every spawnTime_A seconds a new round of jewels begins; within it, one jewel is tried every
// spawnTime_B seconds.
void TeamBattle_JewelPoint::SpawnStart() {
  SpawnTimer.Dispose();
  SpawnTimer = eng::Timer::Interval(
      spawnTime_A, [this] { SpawnJewels(); }, eng::TimeKind::Scaled, this);
}

// A round still running is replaced, so two fast intervals never fill the points together.
void TeamBattle_JewelPoint::SpawnJewels() {
  SpawnJewelsTimer.Dispose();
  SpawnJewelsTimer = eng::Timer::Interval(
      spawnTime_B, [this] { SpawnJewel(); }, eng::TimeKind::Scaled, this);
}

// Places one jewel on a randomly picked free point, which need not be this object's own. True
// means a jewel was placed and the round goes on.
bool TeamBattle_JewelPoint::SpawnJewel() {
  TeamBattleContext& ctx = Context();
  Map_TeamBattle3vs3* map = ctx.Map();
  if (!map) map = gameObject()->GetComponentInParent<Map_TeamBattle3vs3>();
  const int n = map ? static_cast<int>(map->Jewels.size()) : 0;
  eng::GameObject* point = nullptr;
  for (int i = 0; i < kTries && n > 0; ++i) {
    const int pick = ctx.PickIndex(n);
    if (pick < 0 || pick >= n) continue;
    eng::GameObject* p = map->Jewels[static_cast<size_t>(pick)].get();
    if (p && !anyActiveChild(*p)) {
      point = p;
      break;
    }
  }
  if (!point) {
    // No free point was found within the allowed tries, so the round ends here. The slow interval
    // keeps running and starts the next one.
    SpawnJewelsTimer.Dispose();
    return false;
  }
  const int type = ctx.PickIndex(kJewelKinds);
  const std::string name = kJewelTemplatePrefix + std::to_string(type);
  eng::GameObject* jewel = WorldPool::Spawn(WorldPool::kGamePlayPool, name, &point->transform());
  if (!jewel) {
    ctx.Warn("no template " + name + " in the pool " + WorldPool::kGamePlayPool);
    SpawnJewelsTimer.Dispose();
    return false;
  }
  placeOn(*jewel, *point, 0.35f);
  const std::vector<std::string>& gold = ctx.Balance().jewelryGold;
  int value = 0;
  // The type is an index into the gold list. With the entries "10" and "20", type 1 is worth 20,
  // while type 2 lies past the end, warns and keeps the value 0. The jewel is shown in either
  // case.
  if (type >= 0 && static_cast<size_t>(type) < gold.size()) {
    if (auto v = eng::text::ParseInt32(gold[static_cast<size_t>(type)])) value = *v;
    else ctx.Warn("the jewel value " + gold[static_cast<size_t>(type)] + " is not an integer");
  } else {
    ctx.Warn("no jewel value for the type " + std::to_string(type));
  }
  ctx.ShowJewel(*jewel, type, value);
  return true;
}

void TeamBattle_JewelPoint::OnDestroy() { Reset(); }

// ---- dash pads ------------------------------------------------------------------------------------------------------

TeamBattleContext& TeamBattle_DashPoint::Context() const { return context ? *context : Seam<TeamBattleContext>(); }

void TeamBattle_DashPoint::OnTriggerEnter(eng::Collider* other) {
  if (!other || !other->gameObject()) return;
  GameCharacter* gc = other->gameObject()->GetComponent<GameCharacter>();
  // A character that is already sped up is left alone, so crossing another pad does not start the
  // effect a second time.
  if (gc && !gc->IsMapSpeedUp) Context().MapSpeedUp(*gc);
}
