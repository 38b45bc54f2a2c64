#pragma once
// Small framework components the earlier games on this framework used: a springy scale pulse on
// reversal, two drawing aids for a box cast and a sphere cast, a front for the "PoolManager" pool,
// a demo-mode switch, colour-type records and empty markers. Nothing in the game makes them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/debug/Gizmos.h"
#include "engine/math/Vector.h"
#include "engine/random/Random.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// Pulses the object's scale when its motion reverses on an axis, at most once per 0.5 s.
class SpringTween : public eng::Component {
 public:
  float maxPower = 1;  // cap of a pulse amount
  float yPower = 1;    // vertical pulse amount
  float time = 1;      // pulse duration, seconds
  eng::Vector3 beforePos;
  eng::Vector3 beforeAcc;
  eng::Vector3 currentAcc;
  float xPow = 0, yPow = 0, zPow = 0;  // the capped amounts of the last pulse

  static constexpr float kPendingSeconds = 0.5f;

  bool pending() const { return pending_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  bool pending_ = false;
  double pendingUntil_ = 0;
};

// Draws, in gizmo passes, the box cast along the object's forward axis.
class BoxCaster : public eng::Component, public eng::GizmoDrawer {
 public:
  static constexpr float kMaxDistance = 100;
  void OnDrawGizmos() override;
};

// Draws, in gizmo passes, the sphere cast along `dir`.
class SphereCaster : public eng::Component, public eng::GizmoDrawer {
 public:
  float maxDistance = 1;
  eng::Vector3 dir;
  void OnDrawGizmos() override;
};

// Spawns and despawns by template name through the pool "PoolManager".
class GameFSMManager : public eng::Component {
 public:
  static constexpr const char* kPool = "PoolManager";
  eng::GameObject* Spawn(const std::string& templateName);
  void Despawn(eng::Transform* tr);
};

class DemoPlayManager : public eng::Component {
 public:
  enum class State { None = 0, Demo = 1 };
  State currentState = State::None;
  void Start() override { currentState = State::None; }
  void Play() {
    if (currentState == State::None) currentState = State::Demo;
  }
  void Stop() {
    if (currentState == State::Demo) currentState = State::None;
  }
};

class UIColorSwitcher : public eng::Component {
 public:
  enum class ColorType { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
  std::vector<std::string> tags;
  std::vector<ColorType> colorTypes;
  std::vector<eng::Color> colors;
};

class UnitColorSetting : public eng::Component {
 public:
  enum class ColorType { Blue = 0, Green = 1, Red = 2, Yellow = 3 };
  ColorType currentColorType = ColorType::Blue;
  // Draws the colour type from the given generator, or the shared one.
  void SetColor(eng::Rng* rng = nullptr);
};

class UIColorChangeAdapter : public eng::Component {};
class TouchEvent : public eng::Component {};
