/*
 * Applies star, chest, heal, lava and golem effects to a character. The pickup functions change
 * the character's fields first and then call its setters with the new totals, while sounds and
 * guide texts are limited to the own player's character. Lava and golem effects need memory
 * between calls, so they go through CharacterGroundState::Of, which creates that state on the
 * character's object and reads the balance values once. Its timers are cancelled when the
 * component is destroyed.
 */
#include "game/battle/world/CharacterPickups.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemContext.h"

namespace {

using PT = GameCharacter::PlayerType;

bool ownPlayer(const GameCharacter& gc) { return gc.currentPlayerType == PT::Player; }

// Single-precision product cut toward zero, as game arithmetic on an int and a float factor.
int scaled(int value, float factor) {
  // The volatile store forces rounding to single precision before the cut. For example, 10 x 0.7f
  // is slightly under 7 in wider precision and would be cut to 6, but it rounds to 7 as a float. A
  // true fraction is dropped: 15 x 1.5 gives 22.
  volatile float product = static_cast<float>(value) * factor;
  return eng::text::TruncToInt32(product);
}

eng::GameObject* findInTree(eng::GameObject& root, const std::string& name) {
  eng::GameObject* found = nullptr;
  root.ForEachInTree([&](eng::GameObject& g) {
    // The root itself is skipped, and the first match in walking order wins when a name occurs
    // more than once.
    if (!found && &g != &root && g.name() == name) found = &g;
  });
  return found;
}

}  // namespace

// ---- pickups ------------------------------------------------------------------------------------------------

int CharacterPickups::HealAmount(int energy, float healingPlus) { return scaled(energy, healingPlus); }

void CharacterPickups::AddStarPoint(GameCharacter& gc, GroundItemContext& ctx) {
  const RoomTypes::RoomType type = ctx.JoinRoomType();
  if (type == RoomTypes::RoomType::Team3v3) return;
  if (ownPlayer(gc)) ctx.PlaySound(GroundItemContext::Sound::Star);
  if (type == RoomTypes::RoomType::FFA) {
    gc.currentStarPoint += 1;
    gc.SetCurrentStarPoint(gc.currentStarPoint);
  } else {
    // Every room type other than free-for-all and 3 vs 3 lands here. Only the side's total goes
    // through a setter.
    gc.teamStarPoint = gc.teamStarPoint.value() + 1;
    gc.SetTeamStarPoint(gc.teamStarPoint.value());
    gc.currentStarPoint += 1;
  }
  gc.SetScoreText();
}

void CharacterPickups::AddChest(GameCharacter& gc, int chestId, GroundItemContext& ctx) {
  if (!ownPlayer(gc) || !gc.IsMine()) return;
  ctx.PlaySound(GroundItemContext::Sound::ChestGet);
  if (GameScoreManager* score = ctx.Score()) {
    // Ids are appended without a check for duplicates, so two chests with the same id count as
    // two.
    score->ChestBoxList.push_back(chestId);
    score->SetText();
  }
}

void CharacterPickups::AddEnergy(GameCharacter& gc, int energy, GroundItemContext& ctx) {
  if (ownPlayer(gc)) ctx.PlaySound(GroundItemContext::Sound::Heal);
  // Widened, so that a large heal on a large energy cannot overflow before the cap.
  const long long raised = static_cast<long long>(gc.currentEnergy) + HealAmount(energy, gc.currentHealingPlus);
  // With energy 900, a maximum of 1000 and a heal of 200, the sum 1100 is capped to 1000.
  gc.currentEnergy = static_cast<int>(std::min<long long>(gc.maxEnergy, raised));
  gc.SetEnergy(gc.currentEnergy);
}

void CharacterPickups::LavaAddDamage(GameCharacter& gc, GroundItemContext& ctx) {
  CharacterGroundState& state = CharacterGroundState::Of(gc, ctx);
  eng::Ref<GameCharacter> ref(&gc);
  // The damage is a share of the maximum energy, not of what is left: at the default 0.05 a
  // character with a maximum of 1000 loses 50 per hit.
  state.lava.AddDamage(gc.maxEnergy, [&](int damage) {
    ctx.Log("AddDamage()");
    if (ref) ctx.AddDamage(gc, LavaDamageClock::kAttackerName, damage, true);
  });
}

void CharacterPickups::Transform_Golem(GameCharacter& gc, GroundItemContext& ctx) {
  CharacterGroundState::Of(gc, ctx).golem.Transform_Golem(gc, ctx);
}

// ---- the lava clock -------------------------------------------------------------------------------------------

void LavaDamageClock::Init(const std::optional<std::string>& lavaZoneTime,
                           const std::optional<std::string>& lavaZoneDamage, GroundItemContext* warnTo) {
  // The old timer goes first, because its callback would otherwise clear isDamage in the middle of
  // a new interval.
  DamageTimer.Dispose();
  isDamage = false;
  const std::optional<double> time = lavaZoneTime ? eng::text::ParseDouble(*lavaZoneTime) : std::nullopt;
  // A negative time is refused like a malformed one and the previous interval stays; 0 is
  // accepted. The damage factor below has no range check.
  if (time && *time >= 0) {
    DamageTime = *time;
  } else if (warnTo) {
    warnTo->Warn("the balance value LavaZoneTime is " + (lavaZoneTime ? "not a time: " + *lavaZoneTime : "absent"));
  }
  const std::optional<double> per = lavaZoneDamage ? eng::text::ParseFloat32(*lavaZoneDamage) : std::nullopt;
  if (per) {
    DamagePer = static_cast<float>(*per);
  } else if (warnTo) {
    warnTo->Warn("the balance value LavaZoneDamage is " +
                 (lavaZoneDamage ? "not a number: " + *lavaZoneDamage : "absent"));
  }
}

bool LavaDamageClock::AddDamage(int maxEnergy, const std::function<void(int)>& hit) {
  if (isDamage) return false;
  isDamage = true;
  // Armed before the hit: the hit may end the character, and with it this clock.
  DamageTimer = eng::Timer::Once(DamageTime, [this] { isDamage = false; });
  // The damage is worked out before the call, and no member is read after it, since the hit may
  // have removed this clock.
  if (hit) hit(scaled(maxEnergy, DamagePer));
  return true;
}

// ---- the golem ------------------------------------------------------------------------------------------------

void GolemTransform::Init(const std::optional<std::string>& transformStatusUp, GroundItemContext* warnTo) {
  FxTimer.Dispose();
  IsTransformation = false;
  if (GolemRoot) GolemRoot->SetActive(false);
  const std::optional<double> up = transformStatusUp ? eng::text::ParseFloat32(*transformStatusUp) : std::nullopt;
  if (up) {
    scaleUp = static_cast<float>(*up);
  } else if (warnTo) {
    warnTo->Warn("the balance value TransformStatusUp is " +
                 (transformStatusUp ? "not a number: " + *transformStatusUp : "absent"));
  }
}

bool GolemTransform::Transform_Golem(GameCharacter& gc, GroundItemContext& ctx) {
  if (IsTransformation) return false;
  // Set before any change, so a repeated call cannot scale the damage power a second time.
  IsTransformation = true;
  if (ownPlayer(gc)) {
    ctx.ResetComboUI();
    ctx.ShowGuideText(ctx.Localize("Message_002").value_or(""));
  }
  // Any combo in progress is reset for every character, while the combo strip above belongs to the
  // own player alone.
  if (gc.gameCharacterComboController) gc.gameCharacterComboController->Init();
  if (gc.spinnerInfo && gc.spinnerInfo->RockObject)
    gc.spinnerInfo->RockObject->transform().setLocalRotation(eng::Quaternion::identity());
  if (GolemRoot) {
    GolemRoot->SetActive(true);
    GolemRoot->transform().setLocalPosition({0, 3.63f, 0});
  }
  if (gc.Spinner) gc.Spinner->transform().setLocalPosition({0, 0.75f, 0});
  gc.currentDamagePower = scaled(gc.currentDamagePower, scaleUp);
  if (gc.StatusInfo) {
    eng::Transform& t = gc.StatusInfo->transform();
    // Only the height is replaced; x and z keep their values.
    eng::Vector3 p = t.localPosition();
    p.y = 66.5f;
    t.setLocalPosition(p);
  }
  GameCharacterEffectController* fx = gc.gameCharacterEffectController.get();
  if (fx && fx->fx_Transform) {
    eng::Ref<eng::ParticleSystem> particles = fx->fx_Transform;
    particles->gameObject()->SetActive(true);
    particles->Stop(true, true);
    particles->Play();
    // The callback captures the particle system rather than this object, and tests it because the
    // character may be gone after the three seconds.
    FxTimer = eng::Timer::Once(kFxSeconds, [particles] {
      if (!particles) return;
      particles->Stop();
      particles->gameObject()->SetActive(false);
    });
  }
  return true;
}

// ---- the state on the character ----------------------------------------------------------------------------------

CharacterGroundState& CharacterGroundState::Of(GameCharacter& gc, GroundItemContext& ctx) {
  eng::GameObject* obj = gc.gameObject();
  if (auto* state = obj->GetComponent<CharacterGroundState>()) return *state;
  auto* state = obj->AddComponent<CharacterGroundState>();
  state->lava.Init(ctx.BalanceText("LavaZoneTime"), ctx.BalanceText("LavaZoneDamage"), &ctx);
  // The model has to be found before golem.Init runs, because Init is what hides it.
  state->golem.GolemRoot = findInTree(*obj, GolemTransform::kGolemRootName);
  state->golem.Init(ctx.BalanceText("TransformStatusUp"), &ctx);
  return *state;
}

void CharacterGroundState::OnDestroy() {
  lava.DamageTimer.Dispose();
  golem.FxTimer.Dispose();
}
