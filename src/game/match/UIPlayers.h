#pragma once
// The player-count display of a match (`GamePlay.uiPlayers`): counts the characters whose objects
// are active, shows the count and hands it to the last-one-standing check of game over.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TextLabel;

class UIPlayers : public eng::Component {
 public:
  eng::Ref<TextLabel> PlayerCount;

  // Counts the active children of the own, other-player and bot containers.
  int SetPlayerCount();
  static int CountActive(const eng::GameObject* container);
};
