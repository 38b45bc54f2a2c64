/*
 * Keeps one current climb point and replaces it on request. Each step plays the old point's off
 * state and schedules its return to the pool, then spawns the next point on the other wall, lifts
 * it above the climber and makes it current. Pool objects are reused, so the delayed removal
 * checks what it holds before acting.
 */
#include "game/legacy/ClimbPoints.h"

#include "engine/core/Transform.h"
#include "engine/pool/Pool.h"
#include "engine/random/Random.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/battle/world/BattleEffects.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/legacy/DriftCharacter.h"

namespace {

GamePlay* Root() { return GamePlay::Instance(); }

void PlayOnFirstChild(eng::GameObject* point, const char* state) {
  eng::Transform& t = point->transform();
  if (t.childCount() == 0) return;
  if (auto* anim = t.GetChild(0)->gameObject()->GetComponent<eng::Animator>()) anim->Play(state, -1, 0);
}

}  // namespace

// The current point is forgotten, not despawned, so the next NextClimbPoint retires nothing and
// starts on the left wall.
void ClimbPointManager::Reset() {
  climbPoint = nullptr;
  CurrentDirType = DirType::Left;
  deleteTimer.Dispose();
}

void ClimbPointManager::NextClimbPoint() {
  GamePlay* root = Root();
  GamePlayManager* play = root ? root->gamePlayManager.get() : nullptr;
  eng::Pool& pool = eng::PoolManager::Pools(kPool);

  if (eng::GameObject* old = climbPoint.get()) {
    PlayOnFirstChild(old, "ClimbPoint_OFF");
    // A removal still pending from an earlier call runs on, no longer held.
    deleteTimer.Detach();
    eng::Ref<eng::GameObject> retired = old;
    eng::Ref<ClimbPointManager> self = this;
    deleteTimer = eng::Timer::Once(kRemoveSeconds, [retired, self] {
      eng::Pool& p = eng::PoolManager::Pools(kPool);
      eng::GameObject* g = retired.get();
      // Despawned by someone else meanwhile (and perhaps handed out again as the current point):
      // left alone.
      if (!g || !p.IsSpawned(g)) return;
      if (ClimbPointManager* m = self.get(); m && m->climbPoint.get() == g) return;
      p.Despawn(g);
    });
  }

  // Without a climber the height counts from 0.
  float climberY = 0;
  if (play && play->gameCharacter) climberY = play->gameCharacter->transform().position().y;
  eng::GameObject* point = nullptr;
  float h = 0;
  if (CurrentDirType == DirType::Left) {
    // CurrentDirType names the wall of the coming point, so it flips before the spawn and stays
    // flipped even if the spawn fails.
    CurrentDirType = DirType::Right;
    point = pool.Spawn(kTemplate, LeftWallPos.get());
    if (point) point->transform().setLocalPosition({0.32f, 0, -2});
    const int level = play ? play->PlayLevel.value() : 1;
    // At level 1 a left-wall point sits exactly 1.5 above the climber; right-wall points use the
    // random distance at every level.
    h = level == 1 ? climberY + 1.5f : climberY + eng::Random::Range(DistanceMin, DistanceMax);
  } else {
    CurrentDirType = DirType::Left;
    point = pool.Spawn(kTemplate, RightWallPos.get());
    if (point) point->transform().setLocalPosition({-0.32f, 0, -2});
    h = climberY + eng::Random::Range(DistanceMin, DistanceMax);
  }
  if (!point) {
    climbPoint = nullptr;
    return;
  }
  // The local offset from the wall has fixed x and z, so just the world height is replaced. This
  // must precede the move to ClimbPos, while the wall is still the parent.
  eng::Vector3 world = point->transform().position();
  world.y = h;
  point->transform().setPosition(world);
  point->transform().SetParent(ClimbPos ? &ClimbPos->transform() : nullptr, true);
  climbPoint = point;
  PlayOnFirstChild(point, "ClimbPoint_ON");
  if (play) play->ColorChange();
}

void ClimbPointManager::PlayEffect_Hit(eng::Vector3 pos) {
  GamePlay* root = Root();
  if (root && root->gameEffectManager) root->gameEffectManager->Play_fx_Hit(pos + eng::Vector3{0, 0, -5});
}

void ClimbPointManager::PlayEffect_Arrival() {
  GamePlay* root = Root();
  eng::GameObject* point = climbPoint.get();
  // Does nothing when no point is current, as after Reset or a failed spawn.
  if (root && root->gameEffectManager && point)
    root->gameEffectManager->Play_fx_Arrival(point->transform().position() + eng::Vector3{0, 0, -5});
}
