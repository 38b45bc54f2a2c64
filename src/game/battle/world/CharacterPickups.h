#pragma once
// What a character does when a ground item, a lava area or the golem time reaches it: the star,
// chest and heal pickups, the lava clock (one hit at most every "LavaZoneTime" seconds) and the
// golem transformation (once per life, the damage scaled by "TransformStatusUp").
//
// The rules work on GameCharacter through its fields and setters. The lava clock and the golem
// state are plain parts that the character's lava and transformation controllers can hold; until
// they do, CharacterGroundState keeps one of each on the character's object, made on first use.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"

class GameCharacter;
class GroundItemContext;

namespace CharacterPickups {

// The heal of a kit: energy x healing factor, cut toward zero (single precision).
int HealAmount(int energy, float healingPlus);

// A star point was picked up: by room type the carried star count (free-for-all, mirrored) or
// the side's count (10 vs 10, mirrored; the carried count rises on this copy only); nothing in
// 3 vs 3. The star sound plays for the own player's character.
void AddStarPoint(GameCharacter& gc, GroundItemContext& ctx);
// A chest was picked up: only the own player's owning copy adds the id to the match's chests.
void AddChest(GameCharacter& gc, int chestId, GroundItemContext& ctx);
// A heal kit was picked up: energy raised by the heal, at most to the maximum, then mirrored by
// the owning copy.
void AddEnergy(GameCharacter& gc, int energy, GroundItemContext& ctx);

// The lava clock and the golem of the character's CharacterGroundState.
void LavaAddDamage(GameCharacter& gc, GroundItemContext& ctx);
void Transform_Golem(GameCharacter& gc, GroundItemContext& ctx);

}  // namespace CharacterPickups

// One lava hit at most every DamageTime seconds; leaving the lava does not end the interval.
class LavaDamageClock {
 public:
  static constexpr double kDefaultDamageTime = 0.7;
  static constexpr float kDefaultDamagePer = 0.05f;
  static constexpr const char* kAttackerName = "Lava";

  double DamageTime = kDefaultDamageTime;
  float DamagePer = kDefaultDamagePer;
  bool isDamage = false;
  eng::Subscription DamageTimer;

  // Clears the interval and reads "LavaZoneTime" and "LavaZoneDamage"; a value that is absent or
  // not a number keeps what the clock had, with a warning to the context when one is given.
  void Init(const std::optional<std::string>& lavaZoneTime, const std::optional<std::string>& lavaZoneDamage,
            GroundItemContext* warnTo = nullptr);
  // A hit of maxEnergy x DamagePer (cut toward zero) handed to `hit`, unless one happened less
  // than DamageTime ago. True when it hit.
  bool AddDamage(int maxEnergy, const std::function<void(int damage)>& hit);
};

// The golem transformation of one character life.
class GolemTransform {
 public:
  static constexpr float kDefaultScaleUp = 1.2f;
  static constexpr const char* kGolemRootName = "GolemRoot";
  static constexpr double kFxSeconds = 3.0;

  bool IsTransformation = false;
  float scaleUp = kDefaultScaleUp;
  eng::Ref<eng::GameObject> GolemRoot;
  eng::Subscription FxTimer;

  // Clears the flag, hides the golem model and reads "TransformStatusUp" (an absent or malformed
  // value keeps the factor, with a warning).
  void Init(const std::optional<std::string>& transformStatusUp, GroundItemContext* warnTo = nullptr);
  // Turns the character into a golem once; false (nothing changed) when it already is one.
  bool Transform_Golem(GameCharacter& gc, GroundItemContext& ctx);
};

// The lava clock and golem state kept on a character's object.
class CharacterGroundState : public eng::Component {
 public:
  LavaDamageClock lava;
  GolemTransform golem;

  // The character's state, made and initialised from the balance values on first use.
  static CharacterGroundState& Of(GameCharacter& gc, GroundItemContext& ctx);
  void OnDestroy() override;
};
