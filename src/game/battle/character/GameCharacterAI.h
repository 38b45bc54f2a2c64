#pragma once
// The brain of a computer-controlled spinner. It never moves the body itself: twice a second it
// decides where the bot should head, writes that heading into the character's moveDir, switches
// the dash on and off through isRun (the movement step adds the dash power while it is set) and
// makes sure the character's movement runs.
//
// Three personalities share one four-state machine:
//   Attacker  looks for enemies within 5 units and chases them, dashing now and then;
//   Defencer  only collects items, and fights back once it has been hit;
//   Finder    only collects items, and flees from a near enemy once it has lost energy.
// Any of them flees (BungOff) when its energy falls below its danger fraction and it notices the
// danger (a coin toss per check). In a 10 vs 10 room a bot first runs 3 s along its team's
// diagonal. Every random draw comes from the engine's one generator (eng::Random), so a seeded
// run decides the same way every time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"

class GameCharacter;
class GroundItemManager;

class GameCharacter_AI : public eng::Component {
 public:
  enum class AIType { None = 0, Attacker = 1, Defencer = 2, Finder = 3 };
  enum class State { None = 0, Combat = 1, Search = 2, BungOff = 3 };

  static constexpr double kOpeningRunSeconds = 3.0;

  // ---- the record, in declaration order ----
  eng::Ref<GameCharacter> gameCharacter;
  // A dash is running; the movement step adds the dash power while it is set.
  bool isRun = false;
  AIType aiType = AIType::None;
  State state = State::None;
  double checkLoopTime = 0.5;
  double attackCancelTime = 3.0;
  float attackArea = 5;
  float searchArea = 7;
  float dangerPer = 0.1f;
  float dangerFindPer = 0.5f;
  float dashPer = 0.1f;
  bool isPossibleDash = true;
  eng::Transform* mTransform = nullptr;
  eng::Subscription LoopTimer;
  eng::Subscription DashTimer;
  eng::Subscription DashDelayTimer;
  eng::Ref<eng::GameObject> Enemy;
  eng::Subscription StartMove_Team10vs10Timer;
  eng::Subscription StartMove_Team10vs10StopTimer;
  eng::Subscription AttackCancelTimer;
  eng::Ref<eng::GameObject> StarPoint;

  // The ground item spawner whose containers the item search looks through; the battle root's
  // when unset.
  eng::Ref<GroundItemManager> groundItems;

  // ---- control ----
  // Binds the character, allows a dash, draws a personality (1 to 3) and starts its loop. State,
  // enemy, target and the dash flag are kept from before.
  void Start_AI(GameCharacter* c);
  void Loop_Attacker();
  void Loop_Defence();
  void Loop_Finder();
  // Ends every timer of the brain; nothing else is reset.
  void Stop_AI();
  // 10 vs 10: 3 s of running along the team's diagonal, overwriting the heading every frame.
  void StartMove_Team10vs10();
  // The reaction to a hit, for the damage step: a Defencer takes the attacker as its enemy and
  // turns to combat. Other personalities do not change.
  void OnDamaged(eng::GameObject* attacker);

  // ---- the steps of the decision machine ----
  void Step_Attacker();
  void Step_Defence();
  void Step_Finder();
  void Dash();
  bool IsDanger();
  // True when there is no target, or the target has gone back to its pool (then it is cleared).
  bool IsGetStarPoint();
  bool IsSameEnemy();
  eng::GameObject* FindAroundEnemy();
  eng::GameObject* FindAroundStarPoint();
  void ControlDirToEnemy();
  void ControlDirToEnemy_Invert();
  void ControlDirToStarPoint();
  void CancelCombat();
  void AttackCancel();
  void Move();

  void OnDestroy() override;

  // The heading of the steering steps: d normalised in three dimensions, then its height set to 0
  // without normalising again.
  static eng::Vector3 Heading(eng::Vector3 from, eng::Vector3 to);

 private:
  void StartLoop(float newDangerPer, float newDangerFindPer, void (GameCharacter_AI::*step)());
  // Steers toward (sign 1) or away from (sign -1) the target; nothing while being knocked back.
  void Steer(eng::GameObject* target, float sign);
  eng::Vector3 Position() const;
  GroundItemManager* Items() const;
  void CandidateItems(std::vector<eng::GameObject*>& out) const;
};
