/*
 * Spawns a pooled effect object, lays it over the menu canvas and leaves a detached timer to hand
 * it back to the same pool.
 */
#include "game/equipment/rankup/MainMenuEffectManager.h"

#include "engine/pool/Pool.h"
#include "engine/resources/Resources.h"
#include "engine/timing/Timer.h"
#include "engine/ui/Widgets.h"

void MainMenuEffectManager::ShowRankUpEffect() {
  eng::Pool& pool = eng::PoolManager::Pools(kPool);
  eng::GameObject* fx = pool.Spawn(kEffect);
  if (!fx) return;
  if (Main_UI_Canvas) fx->transform().SetParent(&Main_UI_Canvas->transform(), true);
  fx->transform().setLocalScale({10, 10, 10});
  if (auto* rect = fx->GetComponent<eng::RectTransform>()) {
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
  }
  // Comes after SetParent because sibling order belongs to the current parent; raised earlier, the
  // effect would not be last under the canvas.
  fx->transform().SetAsLastSibling();
  fx->transform().setLocalPosition({0, -141, -200});
  // Each call's own timer gives its own instance back; nothing cancels it.
  eng::Ref<eng::GameObject> borrowed(fx);
  // Captures only the instance's handle, not the manager, so the return works even if this
  // component is gone by then.
  eng::Timer::Once(kSeconds, [borrowed] {
    if (borrowed) eng::PoolManager::Pools(kPool).Despawn(borrowed.get());
  }).Detach();
}

void MainMenuEffectManager::RegisterTemplate() {
  if (eng::Resources::Exists(kEffect)) return;
  eng::Resources::Register(kEffect, [](eng::GameObject* parent) {
    eng::GameObject* g = eng::GameObject::Create(kEffect, parent);
    g->AddComponent<eng::RectTransform>();
    eng::GameObject::Create("Particles", g)->AddComponent<eng::RectTransform>();
    return g;
  });
}
