#pragma once
// The drift runner of an earlier game on this framework: it runs forward along a track of square
// tiles, a press swings its model into the next corner (drift), a release turns the body after
// the model and boosts. Nothing in the arena game spawns it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

class DriftCharacter : public eng::Component {
 public:
  enum class State { None = 0, Move = 1, Drift = 2, Boost = 3 };
  enum class TurnDir { None = 0, Left = 1, Right = 2 };
  static const char* Name(State s);
  static const char* Name(TurnDir d);

  State CurrentState = State::None;
  TurnDir CurrentTurnDir = TurnDir::None;
  bool IsTurn = false;
  float CurrentSpeed = 0;
  float MoveSpeed = 1;
  float AccSpeed = 0.1f;
  float DriftSpeed = 0.8f;
  float BoostSpeed = 2;
  float CurrentBoostGauge = 0;
  float AddBoostGauge = 10;
  float SubBoostGauge = 50;
  float MaxBoostGauge = 100;
  eng::Ref<eng::GameObject> Character3D;
  eng::Ref<eng::GameObject> Human3D;
  eng::Subscription moveTimer;
  eng::Tweener DriftTweener;
  bool driftTweenerSet = false;  // a swing was ever started
  eng::Ref<eng::GameObject> dirCubePos;
  eng::Vector3 dirCubeSize{};
  eng::Ref<eng::GameObject> deadCubePos;
  eng::Vector3 deadCubeSize{};

  void Move();
  void Drift();
  void Boost();
  void CheckDir();
  bool CheckDead();
  // One step of the per-frame movement (what `Move` subscribes), for dt seconds.
  void Step(float dt);

  // The debug lines written so far, oldest first (at most kMaxLog).
  static constexpr size_t kMaxLog = 64;
  const std::vector<std::string>& Log() const { return log_; }

 private:
  void WriteLog(const std::string& line);
  std::vector<std::string> log_;
};

// Every track tile: the direction of the next corner ahead of it.
class MapItem : public eng::Component {
 public:
  DriftCharacter::TurnDir Dir = DriftCharacter::TurnDir::None;
};
