/*
 * Looks up registered character colliders and scatters the starting jewels over one of the map's
 * point patterns.
 */
#include "game/battle/world/GamePlayManager.h"

#include "engine/random/Random.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/MapLoadPosition.h"
#include "game/battle/world/Map_X.h"

int GamePlayManager::FindCharacterCollider(const eng::Collider* c) const {
  // Without this test a null argument would match an empty reference in the list.
  if (!c) return -1;
  for (size_t i = 0; i < gameCharacterPoolList.size(); ++i)
    if (gameCharacterPoolList[i].get() == c) return static_cast<int>(i);
  return -1;
}

void GamePlayManager::SetSkySlopGold() {
  GamePlay* root = GamePlay::Instance();
  if (!root || !root->mapLoadPosition || !root->mapLoadPosition->map_A || !root->groundItemManager) return;
  Map_X& map = *root->mapLoadPosition->map_A;
  const int pattern = eng::Random::Range(0, 3);
  const auto& points = pattern == 0 ? map.Gold_Pattern_0 : pattern == 1 ? map.Gold_Pattern_1 : map.Gold_Pattern_2;
  for (const auto& point : points) {
    // Drawn before the point is checked, so an empty point still uses up one random number.
    const int kind = eng::Random::Range(0, 6);
    if (point) root->groundItemManager->Make_Jewel(kind, point->transform().position());
  }
}
