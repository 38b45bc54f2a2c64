#pragma once
// The character collider registry of the current match, the level copied in at match start, and
// the jewel pattern placed at the start of a free-for-all match.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/values/Masked.h"

class DriftCharacter;
namespace eng {
class TintedSprite;
}

class GamePlayManager : public eng::Component {
 public:
  // Copied from the game save store's current level by every start control; nothing reads it.
  eng::MaskedInt PlayLevel = 1;
  // The sphere colliders of the characters of the current match; each character adds its own when
  // its networked copy is created, and the match start clears the list.
  std::vector<eng::Ref<eng::SphereCollider>> gameCharacterPoolList;

  // The character whose collider this is, as registered: the index in the list, or -1.
  int FindCharacterCollider(const eng::Collider* c) const;

  // Places the starting jewels of a free-for-all match: one of the free-for-all map's three jewel
  // patterns, drawn uniformly, with a jewel of a uniformly drawn kind (0 to 5) on each point.
  void SetSkySlopGold();

  // The drift runner of an earlier game and its touch steps (defined with the runner, in the
  // leftover folder). Nothing in the arena game calls them, so gameCharacter stays empty.
  eng::Ref<DriftCharacter> gameCharacter;
  eng::Ref<eng::GameObject> CharacterPos;
  bool isTouchDown = false;  // the press latch, cleared by the release
  // Play state Ready, and the runner spawned from the game-play pool under CharacterPos.
  void FirstSetting();
  void On_TouchDown();
  void On_TouchUp();

  // The climbing game's background: its colour follows the climb count, blended between the six
  // colours at the neighbouring thresholds of colorCount. Nothing in the arena game raises the
  // count or calls ColorChange.
  eng::Ref<eng::TintedSprite> BackGround;
  int climbCount = 0;
  std::array<int, 6> colorCount{0, 10, 20, 30, 40, 50};
  std::array<eng::Color, 6> backGroundColors{
      eng::Color::FromBytes(120, 200, 255), eng::Color::FromBytes(120, 255, 180), eng::Color::FromBytes(255, 240, 120),
      eng::Color::FromBytes(255, 170, 100), eng::Color::FromBytes(255, 110, 140), eng::Color::FromBytes(170, 110, 255)};
  eng::Color BackGroundColor() const;
  void ColorChange();
};
