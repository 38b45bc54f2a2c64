/*
 * Recounts the characters from the battle root's three containers on each call, keeping no running
 * total, so the label and the game-over check get the same number.
 */
#include "game/match/UIPlayers.h"

#include <string>

#include "game/battle/world/GameClearManager.h"
#include "game/battle/world/GamePlay.h"
#include "game/battle/world/WorldWidgets.h"

int UIPlayers::CountActive(const eng::GameObject* container) {
  // Only direct children are looked at; a null container counts as 0.
  if (!container) return 0;
  int n = 0;
  for (const auto& child : container->children())
    if (child && child->activeSelf()) ++n;
  return n;
}

int UIPlayers::SetPlayerCount() {
  GamePlay* root = GamePlay::Instance();
  int count = 0;
  if (root) {
    count = CountActive(root->CharacterPos.get()) + CountActive(root->OtherPlayerPos.get()) +
            CountActive(root->AIPlayerPos.get());
  }
  if (PlayerCount) PlayerCount->setText(std::to_string(count));
  if (root && root->gameClearManager) root->gameClearManager->CheckOnePlayer(count);
  return count;
}
