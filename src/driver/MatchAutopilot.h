#pragma once
// A scripted pilot for the own spinner, for headless runs and tests: it steers through the input
// layer the way a player's thumb would. Every frame it picks a target (an enemy spinner that comes
// within reach; without one the nearest chest on the ground when seekChests is set, then the
// nearest star, then the arena's centre), turns the world direction into stick coordinates (the free-for-all screen is
// turned by 225 degrees against the arena) and holds the scripted stick there; at a near enemy it
// presses the dash button.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

class GameCharacter;

class MatchAutopilot : public eng::Component {
 public:
  // How near an enemy must be to be chased and dashed at.
  float chaseRange = 4.0f;
  float dashRange = 4.0f;
  // The screen's turn against the arena.
  static constexpr float kScreenTurnDegrees = 225.0f;

  int dashPresses = 0;

  void Update() override;
  void OnDisable() override;

  // The stick reading that moves the own spinner along a world direction (unit length or zero).
  static eng::Vector2 StickFor(eng::Vector3 worldDirection);
  // The chest on the ground nearest to a position (null when there is none).
  static eng::GameObject* NearestChest(const eng::Vector3& here);

  // Go for chests on the ground before stars (the online run's --seek-chests).
  bool seekChests = false;

 private:
  GameCharacter* Own() const;
  bool pressedLastFrame_ = false;
};
