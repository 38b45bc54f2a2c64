/*
 * Moves a runner forward each frame and switches it between running, drifting and boosting. Move
 * subscribes Step, which sets speed and gauge from CurrentState, translates the body and ends the
 * run once no tile lies in the dead probe. Drift reads the coming corner through CheckDir and
 * swings only the model; Boost then hands that rotation to the body and spends the gauge filled
 * while drifting.
 */
#include "game/legacy/DriftCharacter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/timing/Timer.h"

namespace {

// The probe box of a reference point, turned with the runner.
std::vector<eng::Collider*> Probe(const eng::GameObject* point, eng::Vector3 size, eng::Quaternion rotation) {
  if (!point) return {};
  return eng::Physics::OverlapBox(point->transform().position(), size * 0.5f, rotation);
}

MapItem* TileOf(const eng::Collider* c) {
  return c && c->gameObject() ? c->gameObject()->GetComponent<MapItem>() : nullptr;
}

}  // namespace

const char* DriftCharacter::Name(State s) {
  switch (s) {
    case State::None: return "None";
    case State::Move: return "Move";
    case State::Drift: return "Drift";
    case State::Boost: return "Boost";
  }
  return "?";
}

const char* DriftCharacter::Name(TurnDir d) {
  switch (d) {
    case TurnDir::None: return "None";
    case TurnDir::Left: return "Left";
    case TurnDir::Right: return "Right";
  }
  return "?";
}

void DriftCharacter::WriteLog(const std::string& line) {
  if (log_.size() >= kMaxLog) log_.erase(log_.begin());
  log_.push_back(line);
  eng::LogDebug("runner", line);
}

void DriftCharacter::Move() {
  WriteLog("Move ()");
  CurrentState = State::Move;
  // Dropping the old subscription first keeps one Step per frame when Move is called again.
  moveTimer.Dispose();
  moveTimer = eng::Timer::EveryFrame([this] { Step(static_cast<float>(eng::Time::deltaTime())); }, this);
}

void DriftCharacter::Drift() {
  WriteLog("Drift ()");
  CheckDir();
  // CheckDir raises IsTurn only when the direction differs from the last one seen, so a second
  // press under the same direction leaves state and model alone.
  if (!IsTurn) return;
  IsTurn = false;
  float angle = 0;
  if (CurrentTurnDir == TurnDir::Right) angle = 90;
  else if (CurrentTurnDir == TurnDir::Left) angle = -90;
  else return;
  CurrentState = State::Drift;
  eng::GameObject* model = Character3D.get();
  if (driftTweenerSet) {
    // Killing the old tween keeps two swings from writing the same rotation, and the reset makes
    // the new one start from straight.
    DriftTweener.Kill();
    if (model) model->transform().setLocalRotation(eng::Quaternion::identity());
  }
  if (!model) return;
  eng::Ref<eng::GameObject> ref(model);
  const eng::Quaternion from = model->transform().localRotation();
  const eng::Quaternion to = eng::Quaternion::Euler(0, angle, 0);
  DriftTweener = eng::Tweens::To(0.0f, 1.0f, 0.1f, [ref, from, to](float t) {
                   if (eng::GameObject* m = ref.get())
                     m->transform().setLocalRotation(eng::Quaternion::Slerp(from, to, t));
                 }).SetTarget(model);
  driftTweenerSet = true;
}

void DriftCharacter::Boost() {
  WriteLog("Boost ()");
  CurrentState = State::Boost;
  // The body must copy the model's world rotation before the model is reset below, or the swing
  // would be lost.
  if (eng::GameObject* model = Character3D.get()) transform().setRotation(model->transform().rotation());
  if (driftTweenerSet) {
    DriftTweener.Kill();
    if (eng::GameObject* model = Character3D.get()) model->transform().setLocalRotation(eng::Quaternion::identity());
  }
}

void DriftCharacter::CheckDir() {
  for (eng::Collider* c : Probe(dirCubePos.get(), dirCubeSize, transform().rotation())) {
    MapItem* tile = TileOf(c);
    if (!tile) continue;
    if (tile->Dir != CurrentTurnDir) {
      CurrentTurnDir = tile->Dir;
      IsTurn = true;
    }
    return;
  }
}

// An empty probe counts as dead, so an unset deadCubePos ends the run on the first step.
bool DriftCharacter::CheckDead() {
  for (eng::Collider* c : Probe(deadCubePos.get(), deadCubeSize, transform().rotation()))
    if (TileOf(c)) return false;
  return true;
}

void DriftCharacter::Step(float dt) {
  switch (CurrentState) {
    case State::Move: CurrentSpeed = std::min(CurrentSpeed + AccSpeed * dt, MoveSpeed); break;
    case State::Drift:
      CurrentSpeed = std::min(CurrentSpeed + AccSpeed * dt, DriftSpeed);
      CurrentBoostGauge = std::min(CurrentBoostGauge + AddBoostGauge * dt, MaxBoostGauge);
      break;
    // At the default rates a full gauge of 100 lasts 2 s here, while filling it takes 10 s of
    // drifting.
    case State::Boost:
      CurrentSpeed = BoostSpeed;
      CurrentBoostGauge -= SubBoostGauge * dt;
      // This step still moves at BoostSpeed; the next Move step caps the speed to MoveSpeed at
      // once.
      if (CurrentBoostGauge < 0) {
        CurrentBoostGauge = 0;
        CurrentState = State::Move;
      }
      break;
    case State::None: break;
  }
  transform().Translate(eng::Vector3::forward() * (CurrentSpeed * dt));
  if (CheckDead()) {
    WriteLog("Game Over!!");
    moveTimer.Dispose();
  }
}
