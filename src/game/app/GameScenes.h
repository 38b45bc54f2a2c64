#pragma once
// The game's three scenes, built as code: the splash, the start-up scene with the persistent root
// object "GameStart" and its managers, and the main scene with the menu root "Main" and the battle
// root's place.
namespace eng {
class Engine;
}
class LocalStorage;

namespace GameScenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kStartUpScene = "GameStart_TX417";
inline constexpr const char* kMainScene = "Main_TX417";

// The storage that the start-up scene's stores use: the one set here, else the process's
// (LocalStorage::instance(), on the settings' data folder). Tests give each run its own folder.
void SetStorage(LocalStorage* storage);
LocalStorage& Storage();

// Registers the three scenes with the engine.
void Register(eng::Engine& engine);
// Registers the scenes and asks for the splash, the application's first scene (built at the start
// of the next frame).
void Boot(eng::Engine& engine);

}  // namespace GameScenes
