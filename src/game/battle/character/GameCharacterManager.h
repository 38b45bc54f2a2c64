#pragma once
// On the battle root: makes the own character of a match and the main menu's preview of the
// equipped spinner and aura.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CharacterContext;
class GameCharacter;

class GameCharacterManager : public eng::Component {
 public:
  static constexpr const char* kSpinnerModelPrefix = "Spinner3D/";
  static constexpr const char* kAuraModelPrefix = "AuraParts/";

  // The own character of the current match (the last one made).
  eng::Ref<GameCharacter> gameCharacter;
  // The container of the own character.
  eng::Ref<eng::GameObject> CharacterPos;
  // The game this manager belongs to; the default context when unset.
  CharacterContext* context = nullptr;
  CharacterContext& Context() const;

  // Registers the character content; on the battle root it also answers the battle world's
  // questions about the own character.
  void Awake() override;

  // The own character of a free-for-all room, under CharacterPos at its local origin; the caller
  // then moves it to a start point. Null when it could not be created.
  GameCharacter* MakeMyGameCharacter();
  // The same for a 10 vs 10 room, where the creation has placed it at a spawn point of its team.
  GameCharacter* MakeMyGameCharacter_Team10vs10();
  // Builds the player layout of the character data and creates the networked object from the
  // template "GameCharacter" at (2000, 0, 0); the creation handler has run when it returns.
  // `index` is not read.
  eng::GameObject* Instantiate_Mine_GameCharacter(int index);

  // Rebuilds the menu preview of the equipped spinner under the battle root's CharacterDummy.
  void SetDummyCharacter();
  // Rebuilds the menu preview of the equipped aura at the anchor.
  void SetDummyAuraParts(eng::GameObject* auraPartsRootPos);

 private:
  GameCharacter* MakeMine(bool resetPosition);
};
