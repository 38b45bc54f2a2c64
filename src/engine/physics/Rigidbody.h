#pragma once
// Rigid bodies: objects moved by the physics step. A dynamic body is moved by gravity, forces
// and contacts and its transform follows it after every fixed step; a kinematic body follows its
// transform (game code moves it) and pushes dynamic bodies without being pushed.
//
// Forces added between two steps are applied at the start of the next fixed step.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace eng {

namespace physics_detail {
struct BodyData;
}

enum class ForceMode {
  Force,           // newtons over the step: dv = F / m * dt
  Acceleration,    // over the step, mass ignored: dv = a * dt
  Impulse,         // at once: dv = I / m
  VelocityChange,  // at once, mass ignored: dv = v
};

// Axes that the physics may not move or turn (world axes).
enum RigidbodyConstraints : unsigned {
  FreezeNone = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float v) { maxAngularVelocity_ = v < 0 ? 0 : v; }

  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on) { useGravity_ = on; }

  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned c);
  bool freezeRotation() const { return (constraints_ & FreezeRotation) == FreezeRotation; }
  void setFreezeRotation(bool on) {
    setConstraints(on ? (constraints_ | FreezeRotation) : (constraints_ & ~unsigned(FreezeRotation)));
  }

  // World velocity in units per second; angular velocity in radians per second.
  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);

  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body at the next step (kinematic bodies get the velocity of the move).
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // Push away from `position`, full strength at the centre falling off linearly to nothing at
  // `radius` (radius 0: full strength at any distance). A non-zero upwards modifier lowers the
  // centre by that much, which lifts the push.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Bodies never sleep here; these exist for callers that ask.
  bool IsSleeping() const { return false; }
  void Sleep() {}
  void WakeUp() {}

  void OnEnable() override;
  void OnDisable() override;

  // Internal.
  physics_detail::BodyData& data() { return *data_; }
  const physics_detail::BodyData& data() const { return *data_; }

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  unsigned constraints_ = FreezeNone;
  std::unique_ptr<physics_detail::BodyData> data_;
};

}  // namespace eng
