/*
 * Runs the breakable objects of the battle: their appearance, the hits they take, and their end.
 * OnNetInstantiate sets position and energy for free-for-all matches, then OnTriggerEnter
 * subtracts the damage of each touching character and either bounces it off or starts
 * DestroyProcess. That drops the items, then lets the object fly off or sink, and both ways finish
 * in LeaveGround. The templates registered at the end supply the body, trigger and energy bar
 * these steps rely on.
 */
#include "game/battle/world/DestroyObjects.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/app/BalanceValue.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterCombo.h"
#include "game/battle/world/BattleGeometry.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/WorldPool.h"

namespace {

bool ownPlayer(const GameCharacter& gc) { return gc.currentPlayerType == GameCharacter::PlayerType::Player; }

int clampToInt(int64_t v) {
  // Brings a 64-bit result back into the range of int, so extreme damage ends at the limit instead
  // of wrapping round.
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ExtrasSound DestroyObjects_X::ScreamOf(int id) {
  switch (id) {
    case 1004:
    case 1005: return ExtrasSound::ScreamGoat;
    case 1006: return ExtrasSound::ScreamHorse;
    case 1007: return ExtrasSound::ScreamPig;
    default: return ExtrasSound::ScreamMan;
  }
}

// ---- creation ---------------------------------------------------------------------------------------------------

void DestroyObjects_X::OnNetInstantiate() {
  GroundItemContext& ctx = Context();
  if (ctx.JoinRoomType() != RoomTypes::RoomType::FFA) return;
  isDestroy = false;
  GroundItemManager* items = ctx.Items();
  eng::Vector3 pos;
  if (DataPosition(pos)) PlaceUnder(items ? items->DestroyObjectPos.get() : nullptr, pos);

  // A random heading; the energy bar stays where and as it was.
  eng::Transform* bar = StatusInfo ? &StatusInfo->transform() : nullptr;
  // The bar is a child of this object and would turn with it, so its world position and rotation
  // are saved before the turn and written back afterwards.
  const eng::Vector3 barPos = bar ? bar->position() : eng::Vector3{};
  const eng::Quaternion barRot = bar ? bar->rotation() : eng::Quaternion::identity();
  transform().setLocalEulerAngles({0, eng::Random::Range(0.0f, 360.0f), 0});
  if (bar) {
    bar->setPosition(barPos);
    bar->setRotation(barRot);
  }

  int energy = 0;
  if (instantiationData.size() > 1 && instantiationData[1].isNumber()) {
    energy = instantiationData[1].toInt();
  } else {
    ctx.Warn("the breakable object " + std::to_string(viewId) + " came without its energy");
  }
  // At least 1, because OnTriggerEnter divides by MaxEnergy to fill the bar.
  MaxEnergy = energy <= 0 ? 1 : energy;
  CurrentEnergy = MaxEnergy;
  if (EnergyBar) EnergyBar->setValue(1.0f);
  ShowAnim();
  if (StatusInfo && !Seam<ExtrasLinks>().OwnCharacterInBattle()) StatusInfo->SetActive(false);
}

void DestroyObjects_X::ShowAnim() {
  if (Shadow) Shadow->SetActive(true);
  eng::Transform& t = transform();
  eng::Vector3 p = t.localPosition();
  const float y = p.y;
  // The object starts kRise below its place and the tween brings it back: at a height of 0 it
  // begins at -kRise and ends at 0.
  p.y = y - kRise;
  t.setLocalPosition(p);
  riseTweener_.Kill();
  riseTweener_ = eng::Tweens::DOLocalMoveY(t, y, kRiseSeconds);
}

// ---- hits -------------------------------------------------------------------------------------------------------

void DestroyObjects_X::OnTriggerEnter(eng::Collider* other) {
  GameCharacter* gc = CharacterOf(other);
  if (!gc) return;
  const ExtrasLinks& links = Seam<ExtrasLinks>();

  // Kept in 64 bits, since the product of two int values always fits there. A damage power of 50
  // with a combo factor of 3 takes 150.
  int64_t damage = gc->currentDamagePower;
  if (gc->gameCharacterComboController && gc->gameCharacterComboController->IsPlaying()) {
    std::optional<std::string> text = Context().BalanceText(kComboFactorKey);
    std::optional<int32_t> factor = text ? BalanceValue::ParseInt(*text) : std::nullopt;
    if (factor) {
      damage *= *factor;
    } else {
      // A missing or malformed factor costs only the combo bonus; the hit still lands with the
      // plain damage power.
      Context().Warn(std::string("the balance value ") + kComboFactorKey + " is " +
                     (text ? "not an integer: " + *text : "absent") + "; the hit counts once");
    }
  }
  CurrentEnergy = clampToInt(int64_t{CurrentEnergy} - damage);
  if (EnergyBar) EnergyBar->setValue(static_cast<float>(CurrentEnergy) / static_cast<float>(MaxEnergy));

  // Breaking needs energy below zero: an object with 100 energy that takes two hits of 50 stands
  // at 0 and still bounces the character.
  if (CurrentEnergy < 0) {
    // Several characters can touch the object in a short time; the flag lets only the first
    // breaking hit drop items and start the ending.
    if (isGet) return;
    isGet = true;
    if (ownPlayer(*gc)) {
      links.PlaySound(ExtrasSound::Crash);
      links.PlaySpark(*gc);
    }
    DestroyProcess(*gc);
    return;
  }
  if (ownPlayer(*gc)) {
    links.PlaySound(ExtrasSound::Crash);
    links.PlaySpark(*gc);
  }
  Bounce(*gc);
}

void DestroyObjects_X::Bounce(GameCharacter& gc) {
  // Points from the object to the character, so the bounce leads away from the object. An offset
  // of (3, 0, 4) becomes (0.6, 0, 0.8).
  eng::Vector3 d = gc.transform().position() - transform().position();
  Seam<ExtrasLinks>().CollisionOther(gc, d.normalized());
}

// ---- breaking ---------------------------------------------------------------------------------------------------

void DestroyObjects_X::LeaveGround() {
  MoveToDestroyBuffer();
  DestroyItem();
}

void DestroyObjects_X::DestroyProcess(GameCharacter& g) {
  const ExtrasLinks& links = Seam<ExtrasLinks>();
  // Ids from the first one up to kLastFlyingId are thrown away by an explosion; any other id sinks
  // into the ground.
  const bool flies = DestroyObjectID >= GroundItemManager::kDestroyObjectFirstId && DestroyObjectID <= kLastFlyingId;
  if (ownPlayer(g)) links.PlaySound(flies ? ScreamOf(DestroyObjectID) : ExtrasSound::ScreamMan);
  // The drops are placed around the current position, so they are made before the object starts to
  // move.
  ShowItems();
  if (StatusInfo) StatusInfo->SetActive(false);
  eng::Ref<DestroyObjects_X> self(this);
  destroyTweener.Kill();
  if (flies) {
    if (rig) {
      // The template builds the body kinematic and without gravity. Both are changed before the
      // explosion, because a kinematic body does not react to forces.
      rig->setIsKinematic(false);
      rig->setUseGravity(true);
    }
    if (collider) collider->setIsTrigger(false);
    // The centre of the explosion is the character that broke the object, so the object flies away
    // from it.
    if (rig) rig->AddExplosionForce(kExplosionForce, g.transform().position(), kExplosionRadius);
    destroyTweener = eng::Tweens::DelayedCall(
        kFlySeconds,
        [self] {
          if (self) self->LeaveGround();
        },
        true);
  } else {
    // Without its collider the sinking object can no longer be hit or touched.
    if (collider) collider->setEnabled(false);
    eng::Transform& t = transform();
    destroyTweener = eng::Tweens::DOLocalMoveY(t, t.localPosition().y - kSinkDepth, kSinkSeconds).OnComplete([self] {
      if (self) self->LeaveGround();
    });
  }
  if (Shadow) Shadow->SetActive(false);
}

void DestroyObjects_X::ShowItems() {
  GroundItemContext& ctx = Context();
  const std::string key = kBalancePrefix + std::to_string(DestroyObjectID);
  std::optional<std::string> text = ctx.BalanceText(key);
  std::optional<std::vector<std::string>> row = text ? BalanceValue::ParseArray(*text) : std::nullopt;
  if (!row) {
    ctx.Warn("the balance value " + key + " is " + (text ? "not an array of texts" : "absent") + "; no drops");
    return;
  }
  // A missing or malformed entry counts as 0 with a warning, and a negative one as 0 without, so
  // one bad entry does not stop the other drops.
  auto count = [&](size_t i) {
    std::optional<int32_t> n = i < row->size() ? BalanceValue::ParseInt((*row)[i]) : std::nullopt;
    if (!n) {
      ctx.Warn("the balance value " + key + " has no count at [" + std::to_string(i) + "]");
      return 0;
    }
    return std::max(0, *n);
  };
  GroundItemManager* items = ctx.Items();
  if (!items) return;
  auto spot = [this] {
    const eng::Vector3 p = transform().position();
    const float a = eng::Random::Range(-kDropSpread, kDropSpread);
    const float b = eng::Random::Range(-kDropSpread, kDropSpread);
    // Each item gets a fresh offset on x and z within kDropSpread, at the object's own height.
    return eng::Vector3{p.x + a, p.y, p.z + b};
  };
  // Entry [3] of the row is the number of star points, and the jewels follow from [4] on, one
  // entry per type. With "2" at [3] and "1" at [4], two stars and one jewel of type 0 appear. Each
  // count is read once, before its loop, so a bad entry warns once.
  for (int i = 0, n = count(3); i < n; ++i) items->Make_StarPoint(spot());
  for (int type = 0; type < GroundItemManager::kJewelKinds; ++type)
    for (int i = 0, n = count(4 + static_cast<size_t>(type)); i < n; ++i) items->Make_Jewel(type, spot());
}

void DestroyObjects_X::OnDestroy() {
  // Ends both tweens with the component, so neither goes on moving a transform that is being
  // destroyed.
  destroyTweener.Kill();
  riseTweener_.Kill();
}

// ---- templates --------------------------------------------------------------------------------------------------

void RegisterDestroyObjectTemplates() {
  for (int i = 0; i < GroundItemManager::kDestroyObjectKinds; ++i) {
    const int id = GroundItemManager::kDestroyObjectFirstId + i;
    // The id is captured by value because the builder runs later, when the loop variable is gone.
    // It names the template and also decides the balance row, the scream and the way of breaking.
    WorldPool::RegisterTemplate(DestroyObjects_X::kTemplatePrefix + std::to_string(id), [id](eng::GameObject& root) {
      auto* item = root.AddComponent<DestroyObjects_X>();
      item->DestroyObjectID = id;
      auto* body = root.AddComponent<eng::Rigidbody>();
      body->setIsKinematic(true);
      body->setUseGravity(false);
      item->rig = body;
      auto* box = root.AddComponent<eng::BoxCollider>(eng::Vector3{2, 2, 2});
      // As a trigger the box reports touches to OnTriggerEnter without blocking characters; the
      // filter limits these contacts to the character layer.
      box->setIsTrigger(true);
      box->setContactFilter(BattleGeometry::kContactDefault, BattleGeometry::kContactCharacter);
      item->collider = box;
      eng::GameObject::Create("Model", &root);
      item->Shadow = eng::GameObject::Create("Shadow", &root);
      eng::GameObject* status = eng::GameObject::Create("StatusInfo", &root);
      status->transform().setLocalPosition({0, 3, 0});
      item->StatusInfo = status;
      // The bar hangs under StatusInfo, so hiding that object hides the bar too.
      item->EnergyBar = eng::GameObject::Create("EnergyBar", status)->AddComponent<eng::SpriteProgressBar>();
    });
  }
}
