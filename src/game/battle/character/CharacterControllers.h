#pragma once
// The character's part components that its creation prepares: movement, physics, orb combos,
// breaking objects, lava, the golem transformation and, for bots, the bot controller. Each is reset
// for its character by Init when the character's copy is created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameCharacter;

class GameCharacterMovements : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  int initCount = 0;
  void Init();
};

class GameCharacterPhysics : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  int initCount = 0;
  void Init();
};

class GameCharacterComboController : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  int initCount = 0;
  void Init();
};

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

// The bot controller on the bot template.
class GameCharacter_AI : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  bool running = false;
  bool openingRun = false;
  void Start_AI(GameCharacter* gc);
  void Stop_AI();
  // The opening run of a 10 vs 10 bot.
  void StartMove_Team10vs10();
};
