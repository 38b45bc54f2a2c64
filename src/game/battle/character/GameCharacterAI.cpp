/*
 * A timer-driven decision loop for bots: Start_AI draws a personality, whose Loop method gives
 * StartLoop two danger thresholds and the step to call on each tick. A step reads the shared state
 * field, runs a search that stores its result in Enemy or StarPoint, and then steers, which turns
 * the stored target into the character's moveDir. The search therefore has to come before the
 * steering call. The Defencer and Finder steps hand some of their states to Step_Attacker, so a
 * change to its BungOff branch affects all three personalities.
 */
#include "game/battle/character/GameCharacterAI.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/WorldPool.h"

namespace {
using RoomType = RoomTypes::RoomType;

// Looks only on the collider's own object, not on its parents; a null collider or one without an
// object gives null.
GameCharacter* characterOf(eng::Collider* c) {
  if (!c || !c->gameObject()) return nullptr;
  return c->gameObject()->GetComponent<GameCharacter>();
}
}  // namespace

// ---- control -------------------------------------------------------------------------------------------

void GameCharacter_AI::Start_AI(GameCharacter* c) {
  gameCharacter = c;
  isPossibleDash = true;
  mTransform = &transform();
  // The upper bound is exclusive, so the draw gives 1, 2 or 3, and 3 falls to the default branch.
  switch (eng::Random::Range(1, 4)) {
    case 1:
      aiType = AIType::Attacker;
      Loop_Attacker();
      break;
    case 2:
      aiType = AIType::Defencer;
      Loop_Defence();
      break;
    default:
      aiType = AIType::Finder;
      Loop_Finder();
      break;
  }
}

void GameCharacter_AI::StartLoop(float newDangerPer, float newDangerFindPer, void (GameCharacter_AI::*step)()) {
  dangerPer = newDangerPer;
  dangerFindPer = newDangerFindPer;
  // The old loop has to end first, or two step methods would tick against the same state and
  // targets.
  LoopTimer.Dispose();
  LoopTimer = eng::Timer::Interval(
      checkLoopTime, [this, step] { (this->*step)(); }, eng::TimeKind::Scaled, this);
}

// These three set only the thresholds and the step. OnDamaged goes by aiType, which Start_AI sets
// separately, so the two must be changed together.
void GameCharacter_AI::Loop_Attacker() { StartLoop(0.1f, 0.5f, &GameCharacter_AI::Step_Attacker); }
void GameCharacter_AI::Loop_Defence() { StartLoop(0.3f, 0.5f, &GameCharacter_AI::Step_Defence); }
// With a danger fraction of 1.0, any loss counts: 99 of 100 energy gives 0.99 < 1.0, while full
// energy gives 1.0 and is no danger.
void GameCharacter_AI::Loop_Finder() { StartLoop(1.0f, 0.5f, &GameCharacter_AI::Step_Finder); }

void GameCharacter_AI::Stop_AI() {
  LoopTimer.Dispose();
  DashTimer.Dispose();
  DashDelayTimer.Dispose();
  AttackCancelTimer.Dispose();
  StartMove_Team10vs10Timer.Dispose();
  StartMove_Team10vs10StopTimer.Dispose();
}

// The timer callbacks capture this as a raw pointer, so they have to end before the component
// goes.
void GameCharacter_AI::OnDestroy() { Stop_AI(); }

void GameCharacter_AI::StartMove_Team10vs10() {
  StartMove_Team10vs10Timer.Dispose();
  StartMove_Team10vs10Timer = eng::Timer::EveryFrame(
      [this] {
        GameCharacter* gc = gameCharacter.get();
        // The room is tested on every frame, so outside a 10 vs 10 room the timer runs but leaves
        // the heading alone.
        if (!gc || gc->Context().JoinRoomType() != RoomType::Team10v10) return;
        if (gc->CurrentTeam == RoomTypes::Team::Red) gc->moveDir = {1, 0, 1};
        if (gc->CurrentTeam == RoomTypes::Team::Blue) gc->moveDir = {-1, 0, -1};
      },
      this);
  // Calling this again during a run restarts the full time, because the earlier stop timer is
  // dropped before it can end the new run.
  StartMove_Team10vs10StopTimer.Dispose();
  StartMove_Team10vs10StopTimer = eng::Timer::Once(
      kOpeningRunSeconds, [this] { StartMove_Team10vs10Timer.Dispose(); }, eng::TimeKind::Scaled, this);
}

void GameCharacter_AI::OnDamaged(eng::GameObject* attacker) {
  if (aiType != AIType::Defencer || !attacker) return;
  // No distance is checked here. The next Combat tick does that through IsSameEnemy, and an
  // attacker beyond searchArea is dropped again with a return to None.
  Enemy = attacker;
  state = State::Combat;
}

// ---- tests and searches ----------------------------------------------------------------------------------

eng::Vector3 GameCharacter_AI::Position() const { return (mTransform ? *mTransform : transform()).position(); }

bool GameCharacter_AI::IsDanger() {
  GameCharacter* gc = gameCharacter.get();
  if (!gc) return false;
  const float f = static_cast<float>(gc->currentEnergy) / static_cast<float>(gc->maxEnergy);
  // Written as a negated comparison so that 0 / 0, which is not a number, counts as no danger. An
  // Attacker with 9 of 100 energy has 0.09 < 0.1 and goes on to the draw; with 10 of 100 it
  // normally does not.
  if (!(f < dangerPer)) return false;
  return eng::Random::Value() < dangerFindPer;
}

void GameCharacter_AI::Dash() {
  // The draw is made before isPossibleDash is tested, so each call uses up one random number even
  // while a dash is barred. Swapping the two would shift the later draws of a seeded run.
  const float r = eng::Random::Value();
  if (r > dashPer || !isPossibleDash) return;
  GameCharacter* gc = gameCharacter.get();
  isPossibleDash = false;
  DashTimer.Dispose();
  DashDelayTimer.Dispose();
  isRun = true;
  const double dashTime = gc ? gc->dashTime : 0.0;
  const double dashDelayTime = gc ? gc->dashDelayTime : 0.0;
  DashTimer = eng::Timer::Once(
      dashTime, [this] { isRun = false; }, eng::TimeKind::Scaled, this);
  // Both delays count from the start of the dash, so dashDelayTime includes the dash itself and is
  // not added after it.
  DashDelayTimer = eng::Timer::Once(
      dashDelayTime, [this] { isPossibleDash = true; }, eng::TimeKind::Scaled, this);
}

eng::GameObject* GameCharacter_AI::FindAroundEnemy() {
  // Cleared first, so a search that finds nobody also forgets the previous enemy. Rooms other than
  // free-for-all and 10 vs 10 leave it null.
  Enemy = nullptr;
  GameCharacter* self = gameCharacter.get();
  if (!self) return nullptr;
  const RoomType room = self->Context().JoinRoomType();
  for (eng::Collider* c : eng::Physics::OverlapSphere(Position(), attackArea)) {
    GameCharacter* other = characterOf(c);
    if (!other || other == self) continue;
    // The first character met decides.
    if (room == RoomType::FFA) Enemy = other->gameObject();
    else if (room == RoomType::Team10v10 && other->CurrentTeam != self->CurrentTeam) Enemy = other->gameObject();
    break;
  }
  return Enemy.get();
}

bool GameCharacter_AI::IsSameEnemy() {
  eng::GameObject* enemy = Enemy.get();
  if (!enemy) return false;
  // searchArea (7) is wider than attackArea (5), so an enemy picked up at 5 units is still held at
  // 6. With equal radii a bot at the edge would keep switching between fight and search.
  for (eng::Collider* c : eng::Physics::OverlapSphere(Position(), searchArea))
    if (c && c->gameObject() == enemy) return true;
  return false;
}

GroundItemManager* GameCharacter_AI::Items() const {
  if (groundItems) return groundItems.get();
  GamePlay* root = GamePlay::Instance();
  return root ? root->groundItemManager.get() : nullptr;
}

void GameCharacter_AI::CandidateItems(std::vector<eng::GameObject*>& out) const {
  GroundItemManager* items = Items();
  GameCharacter* self = gameCharacter.get();
  if (!items || !self) return;
  auto addChildren = [&out](const eng::Ref<eng::GameObject>& container) {
    if (!container) return;
    for (const auto& child : container->children())
      if (child && child->activeSelf()) out.push_back(child.get());
  };
  switch (self->Context().JoinRoomType()) {
    case RoomType::FFA: addChildren(items->StarPointPos); break;
    case RoomType::Team10v10:
      // One draw picks jewels or stars for the whole search. If the chosen kind has no active item
      // the list stays empty, and the other kind is not tried until a later search draws again.
      if (eng::Random::Range(0, 2) == 1) {
        for (const auto& jewels : items->JewelPos) addChildren(jewels);
      } else {
        addChildren(items->StarPointPos);
      }
      break;
    default: break;
  }
}

eng::GameObject* GameCharacter_AI::FindAroundStarPoint() {
  std::vector<eng::GameObject*> candidates;
  CandidateItems(candidates);
  const eng::Vector3 here = Position();
  eng::GameObject* best = nullptr;
  float bestDistance = 0;
  for (eng::GameObject* c : candidates) {
    const float d = eng::Vector3::Distance(here, c->transform().position());
    // The strict comparison keeps the first of two equally near items. With no candidates
    // StarPoint becomes null, which IsGetStarPoint reports as reached, so the next Search tick
    // returns to None and the one after that searches again.
    if (!best || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  StarPoint = best;
  return best;
}

bool GameCharacter_AI::IsGetStarPoint() {
  eng::GameObject* target = StarPoint.get();
  if (!target) return true;
  if (WorldPool::IsSpawned(WorldPool::kGamePlayPool, target)) return false;
  StarPoint = nullptr;
  return true;
}

// ---- steering ----------------------------------------------------------------------------------------------

eng::Vector3 GameCharacter_AI::Heading(eng::Vector3 from, eng::Vector3 to) {
  // Flattening after normalising shortens the heading toward higher or lower targets: from (0,0,0)
  // to (3,4,0) gives (0.6,0.8,0) and then (0.6,0,0).
  eng::Vector3 d = (to - from).normalized();
  d.y = 0;
  return d;
}

void GameCharacter_AI::Steer(eng::GameObject* target, float sign) {
  GameCharacter* gc = gameCharacter.get();
  // During a knock-back moveDir holds the push, and CollisionOther puts the earlier heading back
  // when it ends; steering now would overwrite the push.
  if (!gc || !target || gc->currentStateType == GameCharacter::StateType::Collision) return;
  const eng::Vector3 own = Position();
  const eng::Vector3 other = target->transform().position();
  gc->moveDir = sign > 0 ? Heading(own, other) : Heading(other, own);
}

void GameCharacter_AI::ControlDirToEnemy() { Steer(Enemy.get(), 1); }
void GameCharacter_AI::ControlDirToEnemy_Invert() { Steer(Enemy.get(), -1); }
void GameCharacter_AI::ControlDirToStarPoint() { Steer(StarPoint.get(), 1); }

void GameCharacter_AI::CancelCombat() {
  Enemy = nullptr;
  state = State::None;
}

void GameCharacter_AI::AttackCancel() {
  AttackCancelTimer.Dispose();
  AttackCancelTimer = eng::Timer::Once(
      attackCancelTime,
      [this] {
        // The state is tested when the time is up, not when the timer starts, because the bot may
        // have begun to flee or search meanwhile and that should go on undisturbed.
        if (state != State::Combat) return;
        Enemy = nullptr;
        state = State::None;
        if (GameCharacter* gc = gameCharacter.get()) gc->moveDir = {0, 0, 0};
      },
      eng::TimeKind::Scaled, this);
}

void GameCharacter_AI::Move() {
  if (GameCharacter* gc = gameCharacter.get()) gc->Move_Start();
}

// ---- the decision steps ------------------------------------------------------------------------------------

void GameCharacter_AI::Step_Attacker() {
  // An enemy in reach: turn to it, dash and fight.
  auto engage = [this] {
    ControlDirToEnemy();
    Dash();
    Move();
    state = State::Combat;
  };
  switch (state) {
    case State::None:
      if (!FindAroundEnemy()) {
        FindAroundStarPoint();
        ControlDirToStarPoint();
        Move();
        state = State::Search;
      } else {
        engage();
      }
      break;
    case State::Combat:
      if (IsSameEnemy()) {
        if (!IsDanger()) {
          ControlDirToEnemy();
          Dash();
        } else {
          // The turn and the dash happen in this same tick; waiting for the BungOff branch would
          // keep the bot heading at its enemy for another half second.
          ControlDirToEnemy_Invert();
          Dash();
          state = State::BungOff;
        }
      } else {
        Enemy = nullptr;
        state = State::None;
      }
      break;
    case State::Search:
      if (!FindAroundEnemy()) {
        if (!IsGetStarPoint()) ControlDirToStarPoint();
        else state = State::None;
      } else {
        engage();
      }
      break;
    case State::BungOff:
      // Energy is not looked at again here: once fleeing, the bot keeps running until the enemy
      // has left searchArea.
      if (IsSameEnemy()) {
        ControlDirToEnemy_Invert();
        Dash();
      } else {
        Enemy = nullptr;
        state = State::None;
      }
      break;
  }
}

void GameCharacter_AI::Step_Defence() {
  switch (state) {
    case State::None:
      // Nearby enemies are not searched for in this step; only OnDamaged brings a Defencer into
      // Combat.
      FindAroundStarPoint();
      ControlDirToStarPoint();
      Move();
      state = State::Search;
      break;
    case State::Search:
      if (!IsGetStarPoint()) ControlDirToStarPoint();
      else state = State::None;
      break;
    case State::Combat:
    // Both branches of Step_Attacker fall back to None when the enemy is lost, and None is handled
    // above, so the bot returns to collecting.
    case State::BungOff: Step_Attacker(); break;
  }
}

void GameCharacter_AI::Step_Finder() {
  switch (state) {
    case State::None:
      if (!FindAroundEnemy()) {
        FindAroundStarPoint();
        ControlDirToStarPoint();
        Move();
        state = State::Search;
      } else if (IsDanger()) {
        ControlDirToEnemy_Invert();
        Dash();
        state = State::BungOff;
      }
      break;
    case State::Combat: break;
    case State::Search:
      if (!FindAroundEnemy()) {
        if (!IsGetStarPoint()) ControlDirToStarPoint();
        else state = State::None;
      } else if (IsDanger()) {
        ControlDirToEnemy_Invert();
        Dash();
        state = State::BungOff;
      }
      break;
    // FindAroundEnemy has already stored the enemy before this state is entered, which the BungOff
    // branch of Step_Attacker relies on.
    case State::BungOff: Step_Attacker(); break;
  }
}
