#include "game/battle/character/CharacterControllers.h"

#include "game/battle/character/GameCharacter.h"

void GameCharacterMovements::Init() { ++initCount; }
void GameCharacterPhysics::Init() { ++initCount; }
void GameCharacterComboController::Init() { ++initCount; }
void GameCharacterLavaController::Init() { ++initCount; }
void GameCharacterTransformationController::Init() { ++initCount; }

void GameCharacter_AI::Start_AI(GameCharacter* gc) {
  gameCharacter = gc;
  running = true;
}

void GameCharacter_AI::Stop_AI() {
  running = false;
  openingRun = false;
}

void GameCharacter_AI::StartMove_Team10vs10() { openingRun = true; }
