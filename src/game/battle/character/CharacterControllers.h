#pragma once
// The character's part components that its creation prepares: movement, physics, orb combos,
// breaking objects, lava and the golem transformation; bots also carry their controller
// (GameCharacter_AI). Each is reset for its character by Init when the character's copy is
// created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/character/GameCharacterAI.h"     // the bot controller on the bot template
#include "game/battle/character/GameCharacterCombo.h"  // the orb combo counter
#include "game/battle/character/GameCharacterMovements.h"

class GameCharacter;

class GameCharacterDestroyObjectController : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
};

class GameCharacterLavaController : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  int initCount = 0;
  void Init();
};

class GameCharacterTransformationController : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  int initCount = 0;
  void Init();
};
