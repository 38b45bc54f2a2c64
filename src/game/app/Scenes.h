#pragma once
// The names of the game's three scenes and the storage the start-up scene's stores use. The scenes
// themselves are built in compose/GameScenes.
class LocalStorage;

namespace GameScenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kStartUpScene = "GameStart_TX417";
inline constexpr const char* kMainScene = "Main_TX417";

// The storage that the start-up scene's stores use: the one set here, else the process's
// (LocalStorage::instance(), on the settings' data folder). Tests give each run its own folder.
void SetStorage(LocalStorage* storage);
LocalStorage& Storage();

}  // namespace GameScenes
