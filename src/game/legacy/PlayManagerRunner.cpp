// The play manager's drift-runner steps: its first setting and the relayed touches. They live
// with the runner they drive; the arena game calls none of them.
#include "engine/math/Quaternion.h"
#include "engine/pool/Pool.h"
#include "engine/ui/Widgets.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/legacy/DriftCharacter.h"

namespace {
// Null when there is no battle root or the root holds no timeline, so callers test the result
// before use.
GameTimelineManager* Timeline() {
  GamePlay* root = GamePlay::Instance();
  return root ? root->gameTimelineManager.get() : nullptr;
}
}  // namespace

// Puts the timeline in Ready before the runner exists, which makes the first release of a touch
// start the race. Position, scale and rotation are written after the spawn, so a pooled object's
// earlier pose cannot carry over.
void GamePlayManager::FirstSetting() {
  if (GameTimelineManager* t = Timeline()) t->SetGamePlayState(GameTimelineManager::GamePlayState::Ready);
  eng::GameObject* runner = eng::PoolManager::Pools("GamePlayPoolManager").Spawn("DriftCharacter", CharacterPos.get());
  runner->transform().setLocalPosition({0, 0, 0});
  runner->transform().setLocalScale({1, 1, 1});
  runner->transform().setLocalRotation(eng::Quaternion::identity());
  gameCharacter = runner->GetComponent<DriftCharacter>();
}

// The flag is set before the state checks: a second press without a release between them is
// dropped, even if the first came outside the race.
void GamePlayManager::On_TouchDown() {
  if (isTouchDown) return;
  isTouchDown = true;
  GameTimelineManager* t = Timeline();
  if (!t || t->CurrentState() != GameTimelineManager::State::GamePlay) return;
  if (t->CurrentGamePlayState() != GameTimelineManager::GamePlayState::Race) return;
  if (DriftCharacter* runner = gameCharacter.get()) runner->Drift();
}

// The flag is cleared first, so a release in the wrong state still frees the next press. The
// release that turns Ready into Race moves the runner; later ones boost.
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

// Needs both lists filled, colorCount ascending and backGroundColors at least as long. With stops
// 10 and 20, a count of 15 gives t = 0.5, halfway between their colours.
eng::Color GamePlayManager::BackGroundColor() const {
  const int c = climbCount;
  if (c <= colorCount.front()) return backGroundColors.front();
  for (size_t i = 0; i + 1 < colorCount.size(); ++i) {
    const int lo = colorCount[i], hi = colorCount[i + 1];
    // A count equal to a stop moves to the next segment with t = 0, which gives that stop's own
    // colour.
    if (c >= hi) continue;
    const float t = hi > lo ? static_cast<float>(c - lo) / static_cast<float>(hi - lo) : 1.0f;
    const eng::Color a = backGroundColors[i], b = backGroundColors[i + 1];
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  return backGroundColors.back();
}

void GamePlayManager::ColorChange() {
  if (eng::TintedSprite* bg = BackGround.get()) bg->setColor(BackGroundColor());
}
