#pragma once
// The drift runner's camera carrier, its touch area and its boost gauge.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/input/TouchGesture.h"
#include "engine/ui/Widgets.h"

// Placed on the object that carries the runner; no fields, no behaviour.
class CharacterMover : public eng::Component {};

// Carries the camera along the diagonal of the runner's carrier.
class CameraUpMove : public eng::Component {
 public:
  eng::Ref<::CharacterMover> CharacterMover;
  eng::Ref<eng::GameObject> Camera_0;
  eng::Ref<eng::GameObject> Gameplay_3D;
  float calc = 0;

  void StartFollow();
  void Follow();
  void StopFollow();
};

// The touch area: relays touches that pick its own object to the battle root's play manager.
class TouchDrag : public eng::Component {
 public:
  int fingerIndex = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Handle(const eng::Gesture& g, bool down);
  eng::Subscription down_, up_, cancel_;
};

class BoosterUI : public eng::Component {
 public:
  eng::Ref<eng::Image> Gauge;

  void Reset();
  // per: 0..1.
  void SetGauge(float per);
};
