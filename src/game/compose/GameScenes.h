#pragma once
// The game's three scenes, built as code: the splash, the start-up scene with the persistent root
// object "GameStart" and its managers, and the main scene with the menu root "Main" and the battle
// root's place.
#include "game/app/Scenes.h"

namespace eng {
class Engine;
}

namespace GameScenes {

// Registers the three scenes with the engine.
void Register(eng::Engine& engine);
// Registers the scenes and asks for the splash, the application's first scene (built at the start
// of the next frame).
void Boot(eng::Engine& engine);

}  // namespace GameScenes
