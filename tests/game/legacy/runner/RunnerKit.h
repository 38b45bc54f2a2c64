#pragma once
// The scene data the drift runner needs and the game does not carry: tile templates (a box with
// its top at y 0 and a tile marker), the runner template with its model and probe points, and a
// battle root with its play manager, timeline and touch area.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/pool/Pool.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GamePlayManager.h"
#include "game/battle/world/GameTimelineManager.h"
#include "game/legacy/DriftCharacter.h"
#include "game/legacy/MapCreateManager.h"
#include "game/legacy/RunnerControls.h"

namespace runner_kit {

using namespace eng;

inline GameObject* MakeTile(GameObject* parent, const std::string& name) {
  auto* g = GameObject::Create(name, parent);
  if (name == "Left" || name == "Right") {
    // A corner covers its own square and the one it turns into.
    auto* set = g->AddComponent<BoxSetCollider>();
    set->AddBox({0, -0.5f, 0}, {1, 1, 1});
    set->AddBox(name == "Left" ? Vector3{0, -0.5f, 1} : Vector3{-1, -0.5f, 0}, {1, 1, 1});
  } else {
    auto* box = g->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    box->setCenter({0, -0.5f, 0});
  }
  g->AddComponent<MapItem>();
  return g;
}

inline GameObject* MakeRunner(GameObject* parent) {
  auto* g = GameObject::Create("DriftCharacter", parent);
  auto* runner = g->AddComponent<DriftCharacter>();
  runner->Character3D = GameObject::Create("Character3D", g);
  runner->Human3D = GameObject::Create("Human3D", runner->Character3D.get());
  auto* probe = GameObject::Create("Probe", g);
  probe->transform().setLocalPosition({0, -0.25f, 0});
  runner->dirCubePos = probe;
  runner->deadCubePos = probe;
  runner->dirCubeSize = {0.2f, 0.2f, 0.2f};
  runner->deadCubeSize = {0.2f, 0.2f, 0.2f};
  return g;
}

inline void RegisterTemplates() {
  Pool& pool = PoolManager::Pools("GamePlayPoolManager");
  for (const char* name : {"Start_L", "Start_R", "Normal_L", "Normal_R", "Left", "Right", "End_L", "End_R"}) {
    std::string n = name;
    pool.RegisterTemplate(n, Prefab(n, [n](GameObject* parent) { return MakeTile(parent, n); }));
  }
  pool.RegisterTemplate("DriftCharacter", Prefab("DriftCharacter", [](GameObject* p) { return MakeRunner(p); }));
}

struct Battle {
  GamePlay* root = nullptr;
  GamePlayManager* play = nullptr;
  GameTimelineManager* timeline = nullptr;
  GameObject* touchArea = nullptr;
  TouchDrag* drag = nullptr;
  MapCreateManager* track = nullptr;
};

// The battle root with the parts the runner uses, built in the current engine; the first frame
// is run so the root records itself.
inline Battle MakeBattle(Engine& e) {
  RegisterTemplates();
  Battle b;
  auto* obj = GameObject::Create("GamePlay");
  b.root = obj->AddComponent<GamePlay>();
  b.play = obj->AddComponent<GamePlayManager>();
  b.timeline = obj->AddComponent<GameTimelineManager>();
  b.root->gamePlayManager = b.play;
  b.root->gameTimelineManager = b.timeline;
  b.play->CharacterPos = GameObject::Create("CharacterPos", obj);
  auto* builder = GameObject::Create("MapCreateManager", obj);
  b.track = builder->AddComponent<MapCreateManager>();
  b.track->TrackPos = GameObject::Create("TrackPos", builder);
  b.touchArea = GameObject::Create("TouchArea", obj);
  b.drag = b.touchArea->AddComponent<TouchDrag>();
  e.Step(1.0 / 60);
  return b;
}

}  // namespace runner_kit
