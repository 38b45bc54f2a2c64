#pragma once
// Behaviour components and their life cycle callbacks.
//
// Life cycle (see docs/frame-order.md): Awake once, when the component first is on an object that
// is active in the hierarchy (for a scene being built: after the whole scene is built, in
// execution order); OnEnable after Awake and whenever it becomes enabled and active; Start once
// before its first Update; Update / FixedUpdate / LateUpdate while enabled and active; OnDisable
// when it stops being enabled and active; OnDestroy when it is destroyed after having awoken.
#include <string>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  // Behaviour switch. A disabled component receives no Update and no contact callbacks.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Creation and update order: lower runs first; equal orders run in creation order.
  virtual int executionOrder() const { return 0; }

  // The frame loop calls Update, FixedUpdate and LateUpdate only on components that have them: the
  // base versions do nothing and mark the component, so that the loop leaves it out from then on.
  // An override therefore never calls the base version (nor does one of the contact callbacks).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { lacks_ |= kLacksUpdate; }
  virtual void FixedUpdate() { lacks_ |= kLacksFixedUpdate; }
  virtual void LateUpdate() { lacks_ |= kLacksLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}

  // Contacts, dispatched after each fixed step; like the per-frame callbacks, the base versions
  // mark the component, which then is left out of that callback's deliveries.
  virtual void OnTriggerEnter(Collider* other) { lacksContact_ |= kLacksTriggerEnter; }
  virtual void OnTriggerStay(Collider* other) { lacksContact_ |= kLacksTriggerStay; }
  virtual void OnTriggerExit(Collider* other) { lacksContact_ |= kLacksTriggerExit; }
  virtual void OnCollisionEnter(const Collision& c) { lacksContact_ |= kLacksCollisionEnter; }
  virtual void OnCollisionStay(const Collision& c) { lacksContact_ |= kLacksCollisionStay; }
  virtual void OnCollisionExit(const Collision& c) { lacksContact_ |= kLacksCollisionExit; }
  // The marks, one bit a callback in this order.
  enum : std::uint8_t {
    kLacksTriggerEnter = 1,
    kLacksTriggerStay = 2,
    kLacksTriggerExit = 4,
    kLacksCollisionEnter = 8,
    kLacksCollisionStay = 16,
    kLacksCollisionExit = 32
  };
  // Contacts of the 2D layer, dispatched after each fixed step.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnCollisionStay2D(const Collision2D& c) {}

  // Destroyed at the end of this frame; look-ups no longer find it.
  bool destroyPending() const { return destroyPending_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  std::uint64_t creationSeq() const { return seq_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class PhysicsWorld;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
  bool awakePending_ = false;
  bool destroyPending_ = false;
  enum : std::uint8_t { kLacksUpdate = 1, kLacksFixedUpdate = 2, kLacksLateUpdate = 4 };
  std::uint8_t lacks_ = 0;         // per-frame callbacks found to be the base's
  std::uint8_t listed_ = 0;        // per-frame lists of the engine that hold it (the same bits)
  std::uint8_t lacksContact_ = 0;  // contact callbacks found to be the base's
  std::uint64_t seq_ = 0;
};

}  // namespace eng
