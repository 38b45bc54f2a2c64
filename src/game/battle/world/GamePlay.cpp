/*
 * Records the battle root, found by object name rather than taken from `this`, and sets which
 * objects start visible.
 */
#include "game/battle/world/GamePlay.h"

void GamePlay::Awake() {
  if (!_instance) {
    if (eng::GameObject* obj = eng::GameObject::Find("GamePlay")) _instance = obj->GetComponent<GamePlay>();
  }
  if (Transform_3D) Transform_3D->SetActive(true);
  if (Transform_2D) Transform_2D->SetActive(true);
  if (Button_Action) Button_Action->SetActive(false);
  if (Joystick) Joystick->SetActive(false);
}
