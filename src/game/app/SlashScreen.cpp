/*
 * Both components start a frame timer and load a scene when it fires, holding the timer's
 * subscription as a member.
 */
#include "game/app/SlashScreen.h"

#include "engine/core/Engine.h"
#include "engine/timing/Timer.h"
#include "game/app/GameStart.h"
#include "game/app/Scenes.h"
#include "game/app/StartupTrace.h"
#include "game/app/StaticSet.h"

void SlashScreen::Start() {
  StartupTrace::Step("splash started");
  wait_ = eng::Timer::OnceFrames(1, [] {
    StartupTrace::Step("splash: load " + std::string(GameScenes::kStartUpScene));
    eng::Engine::current().LoadScene(GameScenes::kStartUpScene);
  });
}

void Title::Start() {
  wait_ = eng::Timer::OnceFrames(2, [] {
    GameStart* root = GameStart::Instance();
    // Without the root's constants there is no suffix to build a name from, so nothing is loaded.
    if (!root || !root->staticSet) return;
    eng::Engine::current().LoadScene("GameStart" + root->staticSet->SceneName.value());
  });
}
