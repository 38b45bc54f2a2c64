#include "driver/MatchAutopilot.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemManager.h"

namespace {
float flatDistance(eng::Vector3 a, eng::Vector3 b) {
  a.y = 0;
  b.y = 0;
  return eng::Vector3::Distance(a, b);
}
}  // namespace

eng::GameObject* MatchAutopilot::NearestChest(const eng::Vector3& here) {
  GamePlay* root = GamePlay::Instance();
  GroundItemManager* items = root ? root->groundItemManager.get() : nullptr;
  if (!items || !items->ChestBoxPos) return nullptr;
  eng::GameObject* best = nullptr;
  float bestDistance = -1;
  for (const auto& child : items->ChestBoxPos->children()) {
    if (!child || !child->activeSelf()) continue;
    const float d = flatDistance(here, child->transform().position());
    if (bestDistance < 0 || d < bestDistance) {
      best = child.get();
      bestDistance = d;
    }
  }
  return best;
}

eng::Vector2 MatchAutopilot::StickFor(eng::Vector3 worldDirection) {
  worldDirection.y = 0;
  if (worldDirection.sqrMagnitude() < 1e-8f) return {0, 0};
  const eng::Vector3 screen = eng::Quaternion::Euler({0, -kScreenTurnDegrees, 0}) * worldDirection.normalized();
  return {screen.x, screen.z};
}

GameCharacter* MatchAutopilot::Own() const {
  GamePlay* root = GamePlay::Instance();
  if (!root || !root->gameCharacterManager) return nullptr;
  GameCharacter* gc = root->gameCharacterManager->gameCharacter.get();
  return gc && !gc->isDead ? gc : nullptr;
}

void MatchAutopilot::OnDisable() {
  eng::Input::Scripted().ReleaseStick();
  pressedLastFrame_ = false;
}

void MatchAutopilot::Update() {
  eng::ScriptedInput& input = eng::Input::Scripted();
  GamePlay* root = GamePlay::Instance();
  GameCharacter* own = Own();
  if (pressedLastFrame_ && root && root->Button_Action) input.PointerUp(root->Button_Action.get());
  pressedLastFrame_ = false;
  if (!root || !own) {
    input.ReleaseStick();
    return;
  }
  const eng::Vector3 here = own->transform().position();

  // The nearest living spinner within reach.
  GameCharacter* enemy = nullptr;
  float enemyDistance = chaseRange;
  for (eng::GameObject* container : {root->OtherPlayerPos.get(), root->AIPlayerPos.get()}) {
    if (!container) continue;
    for (const auto& child : container->children()) {
      auto* gc = child ? child->GetComponent<GameCharacter>() : nullptr;
      if (!gc || gc == own || gc->isDead || !child->activeSelf()) continue;
      const float d = flatDistance(here, gc->transform().position());
      if (d < enemyDistance) {
        enemy = gc;
        enemyDistance = d;
      }
    }
  }

  // When asked to, with no spinner within reach, the nearest chest on the ground comes before the
  // stars.
  eng::GameObject* chest = seekChests ? NearestChest(here) : nullptr;

  eng::Vector3 target{0, here.y, 0};
  if (enemy) {
    target = enemy->transform().position();
  } else if (chest) {
    target = chest->transform().position();
  } else if (GroundItemManager* items = root->groundItemManager.get(); items && items->StarPointPos) {
    float best = -1;
    for (const auto& child : items->StarPointPos->children()) {
      if (!child || !child->activeSelf()) continue;
      const float d = flatDistance(here, child->transform().position());
      if (best < 0 || d < best) {
        best = d;
        target = child->transform().position();
      }
    }
  }
  const eng::Vector2 stick = StickFor(target - here);
  if (stick.x == 0 && stick.y == 0) input.ReleaseStick();
  else input.HoldStick(stick.x, stick.y);

  if (enemy && enemyDistance < dashRange && root->Button_Action && root->Button_Action->activeInHierarchy()) {
    input.PointerDown(root->Button_Action.get());
    pressedLastFrame_ = true;
    ++dashPresses;
  }
}
