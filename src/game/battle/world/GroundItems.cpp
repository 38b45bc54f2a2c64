/*
 * Runs the pickups from appearance to removal. A networked item is placed by its creation handler,
 * and its taking or sinking ends in a request to the master client, whose copy performs the
 * removal for the room. Star points and jewels skip the network and go back to the local pool.
 * Several events can end the same item, so each path is guarded: isGet for the taking, isDestroy
 * for the network removal, and the pool's spawned state for local items. Items must be placed
 * before they are shown, because the animation takes the current local height as its resting
 * height.
 */
#include "game/battle/world/GroundItems.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/text/Number.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/world/GameScoreManager.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/WorldPool.h"
#include "realtime/RoomClient.h"

namespace {

using PT = GameCharacter::PlayerType;
using RoomType = RoomTypes::RoomType;

bool ownPlayer(const GameCharacter& gc) { return gc.currentPlayerType == PT::Player; }

const eng::Vector3 kDestroyBufferPosition{1000, 0, 0};

}  // namespace

// Only the collider's own object is searched, so a collider on a child of a character yields null.
GameCharacter* CharacterOf(eng::Collider* other) {
  if (!other || !other->gameObject()) return nullptr;
  return other->gameObject()->GetComponent<GameCharacter>();
}

// ---- the appearance -------------------------------------------------------------------------------------------

void RiseAndSink::Kill() {
  upTweener.Kill();
  downTweener.Kill();
}

// With a resting height of 2 the item starts at -3, rises to 2, and the sink is given the target
// -8. Earlier tweens are killed first, or two of them would drive the same height. With a delay of
// 0 no sink is created and `sunk` never runs.
void RiseAndSink::Show(eng::Transform& t, float sinkDelay, std::function<void()> sunk) {
  Kill();
  eng::Vector3 p = t.localPosition();
  const float y = p.y;
  p.y = y - kDrop;
  t.setLocalPosition(p);
  upTweener = eng::Tweens::DOLocalMoveY(t, y, kMoveSeconds);
  if (sinkDelay > 0)
    downTweener =
        eng::Tweens::DOLocalMoveY(t, y - 2 * kDrop, kMoveSeconds).SetDelay(sinkDelay).OnComplete(std::move(sunk));
}

// ---- networked items --------------------------------------------------------------------------------------------

GroundItemContext& NetGroundItem::Context() const { return context ? *context : Seam<GroundItemContext>(); }

rt::NetObject* NetGroundItem::object() const { return client ? client->object(viewId) : nullptr; }

// Changes nothing on this copy. Several copies may ask for the same item; isDestroy on the
// receiving copy absorbs the repeats.
void NetGroundItem::DestroyItem() {
  if (!client || !client->isConnected()) return;
  client->rpc(viewId, kDestroyItem, rt::RpcTarget::MasterClient, {});
}

void NetGroundItem::PunRPC_DestroyItem() {
  if (isDestroy) return;
  isDestroy = true;
  RemoveFromNetwork();
}

void NetGroundItem::DestroyObject() {
  if (!client || !client->isMasterClient() || isDestroy) return;
  isDestroy = true;
  RemoveFromNetwork();
}

// The lookup of the room object keeps the master from destroying a view that the room no longer
// has.
void NetGroundItem::RemoveFromNetwork() {
  if (client && client->isMasterClient() && object()) client->destroy(viewId);
}

const CallTable<NetGroundItem>& NetGroundItem::Calls() {
  static const CallTable<NetGroundItem> table = [] {
    CallTable<NetGroundItem> t("ground item");
    // Any player may ask; only the master client's copy acts on it.
    t.Add(kDestroyItem, CallSender::AnyPlayer, {},
          [](NetGroundItem& item, const rt::RpcCall&) { item.PunRPC_DestroyItem(); });
    return t;
  }();
  return table;
}

// On failure `out` is left untouched, so callers use it only after a true result. The emptiness
// test must come first, as it protects the access to element 0.
bool NetGroundItem::DataPosition(eng::Vector3& out) {
  if (instantiationData.empty() || instantiationData[0].type() != rt::ValueType::Vector3) {
    Context().Warn("the ground item " + gameObject()->name() + " (view " + std::to_string(viewId) +
                   ") came without a position");
    return false;
  }
  out = instantiationData[0].asVector3();
  return true;
}

// The position is a world position while rotation and scale are local, so all three are set after
// the parent changes. A null container leaves the item without a parent.
void NetGroundItem::PlaceUnder(eng::GameObject* container, eng::Vector3 position, float scale) {
  eng::Transform& t = transform();
  t.SetParent(container ? &container->transform() : nullptr, true);
  t.setPosition(position);
  t.setLocalRotation(eng::Quaternion::identity());
  t.setLocalScale({scale, scale, scale});
}

// The removal arrives only after the master client has answered. Moving away now frees the item
// point and takes the item out of reach in the meantime.
void NetGroundItem::MoveToDestroyBuffer() {
  eng::GameObject* buffer = Context().DestroyBufferPos();
  eng::Transform& t = transform();
  t.SetParent(buffer ? &buffer->transform() : nullptr, true);
  t.setPosition(kDestroyBufferPosition);
}

// ---- heal kits ----------------------------------------------------------------------------------------------------

void HealKit::OnNetInstantiate() {
  isDestroy = false;
  GroundItemContext& ctx = Context();
  GameBalanceManager* balance = ctx.Balance();
  GroundItemManager* items = ctx.Items();
  switch (ctx.JoinRoomType()) {
    case RoomType::FFA:
    case RoomType::Team10v10: {
      eng::Vector3 pos;
      if (DataPosition(pos)) PlaceUnder(items ? items->HealKitPos.get() : nullptr, pos);
      // Without balance data, or with a text that is not an integer, HealPoint keeps the value it
      // had, 10 on a new kit. The kit is still shown.
      if (!balance) break;
      if (ctx.JoinRoomType() == RoomType::Team10v10) {
        HealPoint = balance->vs10_Heal;
      } else if (balance->healkit.size() > 1) {
        if (auto heal = eng::text::ParseInt32(balance->healkit[1])) {
          HealPoint = *heal;
        } else {
          ctx.Warn("the balance value Heal is not an integer: " + balance->healkit[1]);
        }
      }
      break;
    }
    case RoomType::Team3v3: {
      eng::GameObject* point = nullptr;
      // Here item [0] is the name of a map object, not a position, so DataPosition would reject
      // it.
      if (!instantiationData.empty() && instantiationData[0].type() == rt::ValueType::String)
        point = eng::GameObject::Find(instantiationData[0].asString());
      if (!point) {
        ctx.Warn("the heal kit " + std::to_string(viewId) + " names no heal point of the map");
      } else {
        eng::Transform& t = transform();
        // The world pose is not kept, since the local values below replace it: one unit above the
        // point at half size. ShowAnim then starts the kit at local height -4 and brings it back
        // to 1.
        t.SetParent(&point->transform(), false);
        t.setLocalPosition({0, 1, 0});
        t.setLocalRotation(eng::Quaternion::identity());
        t.setLocalScale({0.5f, 0.5f, 0.5f});
      }
      if (balance) HealPoint = balance->Team_Heal;
      break;
    }
  }
  ShowAnim();
}

void HealKit::ShowAnim() {
  // The callback runs 30 seconds later, when the kit may be gone, so it holds a checked reference
  // instead of a bare pointer.
  eng::Ref<HealKit> self(this);
  anim.Show(transform(), kSinkDelay, [self] {
    if (self) self->DestroyItem();
  });
}

void HealKit::OnTriggerEnter(eng::Collider* other) {
  // isGet is set before anything else, so a second character touching the kit before its removal
  // gets no energy and the count drops once.
  if (GameCharacter* gc = CharacterOf(other); gc && !isGet) {
    isGet = true;
    GroundItemContext& ctx = Context();
    ctx.AddEnergy(*gc, HealPoint);
    if (GroundItemManager* items = ctx.Items()) items->SubCount_HealKit();
    MoveToDestroyBuffer();
    DestroyItem();
  }
  // Each kit asks for its own removal, not for the other's. The test stands outside the isGet
  // branch because a kit carries no character.
  if (other && other->gameObject() && other->gameObject()->GetComponent<HealKit>()) DestroyItem();
}

// A tween left running would go on moving the transform of a destroyed object.
void HealKit::OnDestroy() { anim.Kill(); }

// ---- chests --------------------------------------------------------------------------------------------------------

void ChestBox::OnNetInstantiate() {
  GroundItemContext& ctx = Context();
  // The early return leaves the chest unplaced and unanimated, at the pose the room gave it.
  if (ctx.JoinRoomType() == RoomType::Team3v3) return;
  isDestroy = false;
  eng::Vector3 pos;
  GroundItemManager* items = ctx.Items();
  if (DataPosition(pos)) PlaceUnder(items ? items->ChestBoxPos.get() : nullptr, pos);
  ShowAnim();
}

// A delay of 0 means no sink, so the empty callback is never called and a chest stays until it is
// taken or removed.
void ChestBox::ShowAnim() { anim.Show(transform(), 0.0f, {}); }

void ChestBox::OnTriggerEnter(eng::Collider* other) {
  GameCharacter* gc = CharacterOf(other);
  if (!gc || isGet) return;
  isGet = true;
  Context().AddChest(*gc, ID);
  MoveToDestroyBuffer();
  DestroyItem();
}

void ChestBox::OnDestroy() { anim.Kill(); }

// ---- stand-ins for orbs and breakable objects -------------------------------------------------------------------

void PlacedGroundItem::OnNetInstantiate() {
  GroundItemContext& ctx = Context();
  if (ctx.JoinRoomType() != RoomType::FFA) return;
  isDestroy = false;
  eng::Vector3 pos;
  GroundItemManager* items = ctx.Items();
  // The container follows from `kind`, which the template's builder set. There is no rise, so the
  // item stands at its final height at once.
  if (DataPosition(pos)) PlaceUnder(items ? items->ContainerOf(kind) : nullptr, pos);
}

// ---- star points
// ------------------------------------------------------------------------------------------------------

GroundItemContext& StarPoint::Context() const { return context ? *context : Seam<GroundItemContext>(); }

void StarPoint::ShowAnim() {
  eng::Ref<StarPoint> self(this);
  anim.Show(transform(), kSinkDelay, [self] {
    if (self) self->DestroyObject();
  });
}

// The spawned test makes a second return harmless, for example when a pickup and the end of the
// sink fall together. The tweens stop before the despawn, or a pending sink would keep moving a
// star that is already back in the pool.
bool StarPoint::ReturnToPool() {
  if (!WorldPool::IsSpawned(WorldPool::kGamePlayPool, gameObject())) return false;
  anim.Kill();
  WorldPool::Despawn(WorldPool::kGamePlayPool, gameObject());
  return true;
}

void StarPoint::DestroyObject() {
  // The count drops only when this call really returned the star, so one star cannot lower it
  // twice.
  if (!ReturnToPool()) return;
  GroundItemManager* items = manager ? manager.get() : Context().Items();
  if (items) items->SubCount_StarPoint();
}

void StarPoint::OnTriggerEnter(eng::Collider* other) {
  // A star taken earlier in the same step is already back in the pool.
  if (!gameObject()->activeInHierarchy()) return;
  GameCharacter* gc = CharacterOf(other);
  if (!gc) return;
  GroundItemContext& ctx = Context();
  const bool own = ownPlayer(*gc);
  if (ctx.JoinRoomType() == RoomType::FFA) {
    // In free-for-all rooms each character is credited by one client: a player by their own, a bot
    // by the master client. The other clients only remove their local copy of the star.
    if (own || (gc->currentPlayerType == PT::AI && ctx.IsMasterClient())) ctx.AddStarPoint(*gc);
    DestroyObject();
  } else {
    // In the other room types any character that touches the star is credited on this client, and
    // the spawner's count stays as it is.
    ctx.AddStarPoint(*gc);
    ReturnToPool();
  }
  if (own)
    if (GameScoreManager* score = ctx.Score()) score->AddStarPoint();
}

void StarPoint::OnDestroy() { anim.Kill(); }

// ---- jewels
// -------------------------------------------------------------------------------------------------------------

GroundItemContext& GroundItem_Jewel::Context() const { return context ? *context : Seam<GroundItemContext>(); }

void GroundItem_Jewel::ShowAnim() {
  // Only the heading changes here, so the height that Show reads next is still the one the jewel
  // was placed at.
  transform().setLocalEulerAngles({0, eng::Random::Range(0.0f, 360.0f), 0});
  eng::Ref<GroundItem_Jewel> self(this);
  anim.Show(transform(), kSinkDelay, [self] {
    if (self) self->DestroyObject();
  });
}

void GroundItem_Jewel::DestroyObject() {
  // The same guard as for star points, but jewels have no count to lower.
  if (!WorldPool::IsSpawned(WorldPool::kGamePlayPool, gameObject())) return;
  anim.Kill();
  WorldPool::Despawn(WorldPool::kGamePlayPool, gameObject());
}

void GroundItem_Jewel::OnTriggerEnter(eng::Collider* other) {
  // Two characters can touch a jewel in one step. The first contact despawns it, and this test
  // stops the second from paying the gold again.
  if (!gameObject()->activeInHierarchy()) return;
  GameCharacter* gc = CharacterOf(other);
  if (!gc) return;
  GroundItemContext& ctx = Context();
  if (ownPlayer(*gc)) {
    ctx.PlaySound(GroundItemContext::Sound::Jewelry);
    // `exp` holds the jewel's gold, which goes to the local score only. A bot or another player
    // takes the jewel away without any credit here.
    if (GameScoreManager* score = ctx.Score()) score->AddGold(exp);
  }
  DestroyObject();
}

void GroundItem_Jewel::OnDestroy() { anim.Kill(); }
