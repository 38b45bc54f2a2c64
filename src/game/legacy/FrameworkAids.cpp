/*
 * Pulses an object's scale when its motion reverses, draws cast results as gizmos, and wraps pool
 * spawning and a random colour pick. SpringTween carries state between physics steps: it compares
 * the latest displacement with the previous one, then stores position and displacement for the
 * next step. The other components work from their inputs at the moment of the call.
 */
#include "game/legacy/FrameworkAids.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pool.h"
#include "engine/tween/ScalePulse.h"

namespace {
// Strictly opposite signs: a zero sample is neither above nor below 0.
bool flips(float before, float now) { return (before > 0 && now < 0) || (before < 0 && now > 0); }
}  // namespace

// Without this the first step would measure from the field's initial value, not from where the
// object stands.
void SpringTween::Start() { beforePos = transform().position(); }

void SpringTween::FixedUpdate() {
  const double now = eng::Time::state().fixedTime;
  if (pending_ && now >= pendingUntil_) pending_ = false;
  const eng::Vector3 pos = transform().position();
  // Points back along the motion: moving x from 1.0 to 1.2 gives -2, then back to 1.1 gives +1,
  // which counts as a reversal.
  currentAcc = (beforePos - pos) * 10.0f;
  const bool reversed =
      flips(beforeAcc.x, currentAcc.x) || flips(beforeAcc.y, currentAcc.y) || flips(beforeAcc.z, currentAcc.z);
  // A reversal during the 0.5 s wait is dropped, not queued, as beforeAcc still moves on below.
  if (reversed && !pending_) {
    pending_ = true;
    pendingUntil_ = now + kPendingSeconds;
    eng::LogDebug("SpringTween", "Test");
    eng::ScalePulse::Stop(*gameObject());
    transform().setLocalScale({0.26f, 0.26f, 0.26f});
    xPow = std::min(std::fabs(currentAcc.x), maxPower);
    yPow = std::min(std::fabs(currentAcc.y), maxPower);
    zPow = std::min(std::fabs(currentAcc.z), maxPower);
    eng::ScalePulse::PunchScale(*gameObject(), {{"x", xPow}, {"y", yPower}, {"z", zPow}, {"time", time}});
  }
  beforeAcc = currentAcc;
  beforePos = pos;
}

void BoxCaster::OnDrawGizmos() {
  eng::Transform& t = transform();
  const eng::Vector3 pos = t.position();
  const eng::Vector3 forward = t.forward();
  const eng::Vector3 scale = t.lossyScale();
  eng::Gizmos::setColor(eng::Color::red());
  eng::RaycastHit hit;
  if (eng::Physics::BoxCast(pos, scale * (1.0f / 6.0f), forward, hit, t.rotation(), kMaxDistance)) {
    eng::Gizmos::DrawRay(pos, forward * hit.distance);
    eng::Gizmos::DrawWireCube(pos + forward * hit.distance, scale);
  } else {
    eng::Gizmos::DrawRay(pos, forward * kMaxDistance);
  }
}

void SphereCaster::OnDrawGizmos() {
  eng::Transform& t = transform();
  const eng::Vector3 pos = t.position();
  // Only the x scale counts: 6 gives a radius of 0.5.
  const float radius = t.lossyScale().x / 12.0f;
  eng::Gizmos::setColor(eng::Color::red());
  eng::RaycastHit hit;
  if (eng::Physics::SphereCast(pos, radius, dir, hit, maxDistance)) {
    eng::Gizmos::DrawRay(pos, dir * hit.distance);
    eng::Gizmos::DrawWireSphere(pos + dir * hit.distance, radius);
  } else {
    eng::Gizmos::DrawRay(pos, dir * maxDistance);
  }
}

eng::GameObject* GameFSMManager::Spawn(const std::string& templateName) {
  return eng::PoolManager::Pools(kPool).Spawn(templateName);
}

void GameFSMManager::Despawn(eng::Transform* tr) {
  eng::Pool& pool = eng::PoolManager::Pools(kPool);
  // A transform this pool does not hold as spawned is ignored.
  if (pool.IsSpawned(tr)) pool.Despawn(tr);
}

void UnitColorSetting::SetColor(eng::Rng* rng) {
  // The cast needs a draw from 0 to 3, so the bound must follow the number of ColorType values.
  const int drawn = rng ? rng->Range(0, 4) : eng::Random::Range(0, 4);
  currentColorType = static_cast<ColorType>(drawn);
}
