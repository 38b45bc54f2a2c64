// The movement subscriptions of a character. The movement code arms MoveTimer and SpinTimer; a
// character whose movement is not armed stands still.
#include "game/battle/character/GameCharacter.h"

void GameCharacter::Move_Start() {}

void GameCharacter::Move_End() { MoveTimer.Dispose(); }

void GameCharacter::Spin_End() { SpinTimer.Dispose(); }
