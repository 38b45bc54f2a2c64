#pragma once
// Short-lived effects of the battle scene.
//
// GameEffectManager (`GamePlay.gameEffectManager`) spawns the pooled hit, move and arrival effects
// of the pool "GamePlayPoolManager" at a world position under EffectPos and returns each to the
// pool one second later, unless it went back before. EffectManager makes shield effects under a
// given parent and spawns the pooled arrow hit of "PoolManager_Game", returned by its timed routine
// after one second. GameCameraEffectManager is the hook of a full-screen camera effect.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Routine.h"

class GameEffectManager : public eng::Component {
 public:
  static constexpr const char* kHit = "fx_Hit";
  static constexpr const char* kMove = "fx_Move";
  static constexpr const char* kArrival = "fx_Arrival";
  static constexpr double kLifeSeconds = 1.0;

  eng::Ref<eng::GameObject> EffectPos;

  eng::GameObject* Play_fx_Hit(eng::Vector3 pos) { return Play(kHit, pos); }
  eng::GameObject* Play_fx_Move(eng::Vector3 pos) { return Play(kMove, pos); }
  eng::GameObject* Play_fx_Arrival(eng::Vector3 pos) { return Play(kArrival, pos); }

  // The spawned effect, or null when the pool has no such template.
  eng::GameObject* Play(const std::string& effect, eng::Vector3 pos);
};

class EffectManager : public eng::Component {
 public:
  static constexpr const char* kPool = "PoolManager_Game";
  static constexpr const char* kArrowHit = "ArrowHit";
  static constexpr const char* kTimerRoutine = "Timer";
  static constexpr double kLifeSeconds = 1.0;

  eng::Prefab Src_Effect_Shield;
  eng::Prefab Src_Effect_Shield_End;

  // A new shield object under p at its local origin; this component never removes it.
  eng::GameObject* ShowEffect_Shield(eng::Transform* p);
  eng::GameObject* ShowEffect_Shield_End(eng::Transform* p);
  // The arrow hit at src's world position, returned to its pool by Timer after a second.
  eng::GameObject* PlayArrowHit(eng::Transform* src);
  // Returns src to its pool a second later, unless it went back and was handed out again (a use
  // other than `use`).
  eng::Routine Timer(eng::Ref<eng::GameObject> src, int use);
};

// The hook for a full-screen camera effect; switching it does nothing on this build.
class GameCameraEffectManager : public eng::Component {
 public:
  eng::Material sephia3;
  // Intended no-ops: the camera effect itself is content, not code.
  void EffectOn() {}
  void EffectOff() {}
};

// Registers the effect templates "fx_Hit", "fx_Move", "fx_Arrival" and "ArrowHit" (a particle
// effect each) where none is registered yet.
void RegisterBattleEffectTemplates();
