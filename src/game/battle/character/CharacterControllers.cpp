#include "game/battle/character/CharacterControllers.h"

#include "game/battle/character/GameCharacter.h"

void GameCharacterMovements::Init() { ++initCount; }
void GameCharacterPhysics::Init() { ++initCount; }
void GameCharacterLavaController::Init() { ++initCount; }
void GameCharacterTransformationController::Init() { ++initCount; }
