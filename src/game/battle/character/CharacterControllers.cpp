/*
 * Each Init only counts its calls in initCount; the gameCharacter reference stays untouched.
 */
#include "game/battle/character/CharacterControllers.h"

#include "game/battle/character/GameCharacter.h"

void GameCharacterLavaController::Init() { ++initCount; }
void GameCharacterTransformationController::Init() { ++initCount; }
