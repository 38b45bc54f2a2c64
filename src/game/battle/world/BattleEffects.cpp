/*
 * Hands out short effects and arranges their return. Pooled effects carry a use counter that goes
 * up at every hand-out here; the delayed return of Play and of PlayArrowHit compares the number it
 * was given with the current one before despawning. Shields bypass the pool: they are plain
 * instances under the given parent, with no timer. The templates must be registered before a spawn
 * can find them.
 */
#include "game/battle/world/BattleEffects.h"

#include "engine/core/Transform.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/battle/world/WorldPool.h"

namespace {

// Counts the times a pooled effect was handed out, so that a timer only returns the use it was
// armed for.
class EffectUse : public eng::Component {
 public:
  int serial = 0;
};

// The counter stays on the pooled object between uses. If use 1 goes back after 0.4 s and the
// object is handed out again as use 2, the first timer finds 2 instead of 1 at 1.0 s and leaves it
// alone; the second returns it at 1.4 s.
int MarkUse(eng::GameObject& fx) {
  auto* use = fx.GetComponent<EffectUse>();
  if (!use) use = fx.AddComponent<EffectUse>();
  return ++use->serial;
}

bool SameUse(eng::GameObject& fx, int serial) {
  auto* use = fx.GetComponent<EffectUse>();
  return use && use->serial == serial;
}

eng::GameObject* makeShield(const eng::Prefab& src, eng::Transform* p) {
  eng::GameObject* obj = src.Instantiate(p ? p->gameObject() : nullptr);
  if (obj) obj->transform().setLocalPosition(eng::Vector3::zero());
  return obj;
}

}  // namespace

eng::GameObject* GameEffectManager::Play(const std::string& effect, eng::Vector3 pos) {
  eng::GameObject* fx =
      WorldPool::Spawn(WorldPool::kGamePlayPool, effect, EffectPos ? &EffectPos->transform() : nullptr);
  if (!fx) return nullptr;
  eng::Transform& t = fx->transform();
  t.setPosition(pos);
  // A pooled object can come back with the scale and rotation of an earlier use, so both are reset
  // here.
  t.setLocalScale({1, 1, 1});
  t.setLocalRotation(eng::Quaternion::identity());
  const int serial = MarkUse(*fx);
  eng::Ref<EffectUse> ref(fx->GetComponent<EffectUse>());
  // Not kept: every effect runs its own second. An effect that went back early and was handed out
  // again belongs to its new use.
  eng::Timer::Once(
      kLifeSeconds,
      [ref, serial] {
        if (!ref || ref->serial != serial) return;
        eng::GameObject* obj = ref->gameObject();
        // The serial changes on a hand-out, not on a return, so an effect already back and idle
        // still matches; this test keeps it from being despawned twice.
        if (WorldPool::IsSpawned(WorldPool::kGamePlayPool, obj)) WorldPool::Despawn(WorldPool::kGamePlayPool, obj);
      },
      eng::TimeKind::Scaled, this)
      .Detach();
  return fx;
}

eng::GameObject* EffectManager::ShowEffect_Shield(eng::Transform* p) { return makeShield(Src_Effect_Shield, p); }

eng::GameObject* EffectManager::ShowEffect_Shield_End(eng::Transform* p) {
  return makeShield(Src_Effect_Shield_End, p);
}

eng::GameObject* EffectManager::PlayArrowHit(eng::Transform* src) {
  eng::GameObject* fx = WorldPool::Spawn(kPool, kArrowHit, nullptr);
  if (!fx) return nullptr;
  if (src) fx->transform().setPosition(src->position());
  eng::StartRoutine(this, Timer(fx, MarkUse(*fx)), kTimerRoutine);
  return fx;
}

eng::Routine EffectManager::Timer(eng::Ref<eng::GameObject> src, int use) {
  co_await eng::WaitSeconds{kLifeSeconds};
  // The same three conditions as in Play's timer: the object still exists, is in the same use and
  // is still out of the pool.
  if (!src || !SameUse(*src, use) || !WorldPool::IsSpawned(kPool, src.get())) co_return;
  src->transform().SetParent(nullptr);
  WorldPool::Despawn(kPool, src.get());
}

void RegisterBattleEffectTemplates() {
  for (const char* name :
       {GameEffectManager::kHit, GameEffectManager::kMove, GameEffectManager::kArrival, EffectManager::kArrowHit}) {
    // A name that already has a template keeps it, so repeated calls change nothing.
    if (WorldPool::HasTemplate(name)) continue;
    WorldPool::RegisterTemplate(name, [](eng::GameObject& root) {
      auto* ps = root.AddComponent<eng::ParticleSystem>();
      ps->setLoop(false);
      ps->setDuration(1.0f);
      // Neither Play nor PlayArrowHit starts the particles, so the template has to do it itself.
      ps->setPlayOnAwake(true);
    });
  }
}
