// The play manager's drift-runner steps: its first setting and the relayed touches. They live
// with the runner they drive; the arena game calls none of them.
#include "engine/math/Quaternion.h"
#include "engine/pool/Pool.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/legacy/DriftCharacter.h"

namespace {
GameTimelineManager* Timeline() {
  GamePlay* root = GamePlay::Instance();
  return root ? root->gameTimelineManager.get() : nullptr;
}
}  // namespace

void GamePlayManager::FirstSetting() {
  if (GameTimelineManager* t = Timeline()) t->SetGamePlayState(GameTimelineManager::GamePlayState::Ready);
  eng::GameObject* runner = eng::PoolManager::Pools("GamePlayPoolManager").Spawn("DriftCharacter", CharacterPos.get());
  runner->transform().setLocalPosition({0, 0, 0});
  runner->transform().setLocalScale({1, 1, 1});
  runner->transform().setLocalRotation(eng::Quaternion::identity());
  gameCharacter = runner->GetComponent<DriftCharacter>();
}

void GamePlayManager::On_TouchDown() {
  if (isTouchDown) return;
  isTouchDown = true;
  GameTimelineManager* t = Timeline();
  if (!t || t->CurrentState() != GameTimelineManager::State::GamePlay) return;
  if (t->CurrentGamePlayState() != GameTimelineManager::GamePlayState::Race) return;
  if (DriftCharacter* runner = gameCharacter.get()) runner->Drift();
}

void GamePlayManager::On_TouchUp() {
  isTouchDown = false;
  GameTimelineManager* t = Timeline();
  if (!t || t->CurrentState() != GameTimelineManager::State::GamePlay) return;
  DriftCharacter* runner = gameCharacter.get();
  if (t->CurrentGamePlayState() == GameTimelineManager::GamePlayState::Ready) {
    t->SetGamePlayState(GameTimelineManager::GamePlayState::Race);
    if (runner) runner->Move();
  } else if (t->CurrentGamePlayState() == GameTimelineManager::GamePlayState::Race) {
    if (runner) runner->Boost();
  }
}
