/*
 * Tests build a scene from boxes and balls, hang a ContactLog on the objects they watch, advance
 * with steps and compare the counts. A box is a collider alone, while a ball also carries a
 * Rigidbody.
 */
#pragma once
// Small scene helpers for the physics tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using namespace eng;

// Counts the contact callbacks its object receives.
class ContactLog : public Component {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  Vector3 lastNormal;
  Collider* lastOther = nullptr;
  // Enters and exits only; stays repeat on every step of a contact and are just counted.
  std::vector<std::string> order;

  void OnTriggerEnter(Collider* o) override {
    ++triggerEnter;
    lastOther = o;
    order.push_back("TE");
  }
  void OnTriggerStay(Collider* o) override {
    ++triggerStay;
    lastOther = o;
  }
  void OnTriggerExit(Collider* o) override {
    ++triggerExit;
    lastOther = o;
    order.push_back("TX");
  }
  void OnCollisionEnter(const Collision& c) override {
    ++collisionEnter;
    // Points from the other collider toward this object: a ball resting on the ground reads y = 1,
    // the ground reads -1.
    lastNormal = c.normal;
    lastOther = c.collider;
    order.push_back("CE");
  }
  void OnCollisionStay(const Collision& c) override {
    ++collisionStay;
    lastNormal = c.normal;
    lastOther = c.collider;
  }
  void OnCollisionExit(const Collision& c) override {
    ++collisionExit;
    lastOther = c.collider;
    order.push_back("CX");
  }
};

// size is the full edge length: a height of 1 centred at y = -0.5 puts the top at 0.
inline GameObject* makeBox(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
  auto* g = GameObject::Create(name);
  g->transform().setPosition(pos);
  auto* c = g->AddComponent<BoxCollider>(size);
  c->setIsTrigger(trigger);
  return g;
}

inline GameObject* makeBall(const std::string& name, Vector3 pos, float radius, bool kinematic = false) {
  auto* g = GameObject::Create(name);
  g->transform().setPosition(pos);
  g->AddComponent<SphereCollider>(radius);
  auto* rb = g->AddComponent<Rigidbody>();
  rb->setIsKinematic(kinematic);
  return g;
}

// One frame per fixed step.
inline void steps(Engine& e, int n) {
  // The frame time equals the fixed step, so a contact lasting through n calls gives n stays.
  for (int i = 0; i < n; ++i) e.Step(0.02);
}

}  // namespace physics_test
