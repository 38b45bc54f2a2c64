/*
 * Stores what game code asks of a body in its BodyData until the physics step takes it: forces add
 * up there, and moves wait as flagged targets. Velocities also go straight to the Bullet body when
 * there is one, while changes of mass, kinematic state or constraints mark the body dirty in its
 * world. The world is held weakly and locked for each notice sent to it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/EngineLocal.h"

namespace eng {

using physics_detail::fromBt;
using physics_detail::toBt;

Rigidbody::Rigidbody() : data_(std::make_unique<physics_detail::BodyData>(this)) {}

Rigidbody::~Rigidbody() {
  if (data_->registered)
    if (auto w = data_->world.lock()) w->removeBody(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld& w = PhysicsWorld::current();
  // Taken after current(), which makes the world on first use, so that there is a world to point
  // to.
  data_->world = EngineLocal<PhysicsWorld>::weak();
  w.addBody(this);
}

void Rigidbody::OnDisable() {
  if (auto w = data_->world.lock()) w->removeBody(this);
}

static void markDirty(Rigidbody* b, physics_detail::BodyData& d) {
  if (!d.registered) return;
  if (auto w = d.world.lock()) w->markBodyDirty(b);
}

void Rigidbody::setMass(float m) {
  // Zero and negative masses become 1e-7, so a later division by the mass never meets a zero.
  mass_ = m < 1e-7f ? 1e-7f : m;
  markDirty(this, *data_);
}

void Rigidbody::setIsKinematic(bool on) {
  // Setting the value it already has must end here, or the calls below would wipe the velocities
  // of a moving body.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  // A body let go from kinematic control starts at rest.
  setVelocity(Vector3{});
  setAngularVelocity(Vector3{});
  markDirty(this, *data_);
}

void Rigidbody::setConstraints(unsigned c) {
  constraints_ = c;
  markDirty(this, *data_);
}

Vector3 Rigidbody::velocity() const {
  // A step changes the velocity inside Bullet, so that value counts while the body is in the
  // world; otherwise the stored one answers.
  if (data_->rb && data_->inWorld) return fromBt(data_->rb->getLinearVelocity());
  return data_->velocity;
}

void Rigidbody::setVelocity(Vector3 v) {
  data_->velocity = v;
  if (data_->rb) data_->rb->setLinearVelocity(toBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
  if (data_->rb && data_->inWorld) return fromBt(data_->rb->getAngularVelocity());
  return data_->angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  data_->angularVelocity = w;
  if (data_->rb) data_->rb->setAngularVelocity(toBt(w));
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MovePosition(Vector3 p) {
  // Only a note for the next step: a second call before it replaces the target. Position and
  // rotation have separate flags, so either can be moved alone.
  data_->hasMovePos = true;
  data_->movePos = p;
  if (data_->registered)
    if (auto w = data_->world.lock()) w->markBodyMoving();
}

void Rigidbody::MoveRotation(Quaternion q) {
  data_->hasMoveRot = true;
  data_->moveRot = q.normalized();
  if (data_->registered)
    if (auto w = data_->world.lock()) w->markBodyMoving();
}

// The mass-free modes are multiplied by the mass now, so that one division by it later serves both
// sums. With mass 2, an acceleration of 3 is stored as a force of 6, and 6 / 2 gives 3 again. The
// mass used is the one at the time of the call.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  auto& d = *data_;
  switch (mode) {
    case ForceMode::Force: d.pendingForce += f; break;
    case ForceMode::Acceleration: d.pendingForce += f * mass_; break;
    case ForceMode::Impulse: d.pendingImpulse += f; break;
    case ForceMode::VelocityChange: d.pendingImpulse += f * mass_; break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(transform().TransformDirection(f), mode); }

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  auto& d = *data_;
  // Acceleration and velocity-change torques ignore the inertia; approximate with the mass.
  switch (mode) {
    case ForceMode::Force: d.pendingTorque += t; break;
    case ForceMode::Acceleration: d.pendingTorque += t * mass_; break;
    case ForceMode::Impulse: d.pendingAngularImpulse += t; break;
    case ForceMode::VelocityChange: d.pendingAngularImpulse += t * mass_; break;
  }
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
  AddForce(f, mode);
  // The lever arm runs from the transform's position: an arm of (1, 0, 0) and a force of (0, 2, 0)
  // add a torque of (0, 0, 2).
  AddTorque(Vector3::Cross(worldPoint - position(), f), mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
  Vector3 from = center;
  from.y -= upwardsModifier;
  Vector3 d = position() - from;
  float dist = d.magnitude();
  if (radius > 0 && dist > radius) return;
  // With force 10 and radius 4, a body at distance 1 gets scale 0.75 and a push of 7.5. The
  // distance is measured from the lowered centre, so the upwards modifier changes the strength as
  // well as the direction.
  float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
  Vector3 dir = dist > 1e-6f ? d / dist : Vector3::up();
  AddForce(dir * (force * scale), mode);
}

}  // namespace eng
