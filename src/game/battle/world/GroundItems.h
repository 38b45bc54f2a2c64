#pragma once
// The pickups on the battle ground.
//
// Networked pickups (heal kits and chests; the combo orbs and breakable objects build on the same
// base) are room objects that the master client creates at (2000, 0, 0) with their real position
// as item [0] of the creation data; each copy moves itself there when it is created. A copy that
// sees its pickup taken moves it out of its container at once and asks the master client to remove
// it ("PunRPC_DestroyItem"); the master removes it from the network once, and every copy with it.
//
// Star points and jewels are local: every client spawns its own from the pool
// "GamePlayPoolManager", credits only what it should, and returns them to the pool. A returned one
// stays, inactive, under its container until the pool hands it out again.
//
// Every pickup rises 5 units over 0.5 s when it is shown; heal kits sink after 30 s, star points
// and jewels after 10 s (over 0.5 s) and are then removed. Chests do not sink.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/battle/world/GroundItemManager.h"
#include "game/battle/world/Map_X.h"
#include "game/net/RemoteCalls.h"
#include "realtime/Value.h"

namespace eng {
class Collider;
}
namespace rt {
class NetObject;
class RoomClient;
struct RpcCall;
}  // namespace rt
class GameCharacter;
class GroundItemContext;

// The character carried by a collider's object, or null.
GameCharacter* CharacterOf(eng::Collider* other);

// The common appearance: the local height drops by 5 and rises back over 0.5 s; with a sink delay
// of T > 0 the height then moves down by 10 from its lowered start, starting T seconds after the
// call and lasting 0.5 s, and `sunk` runs at its end.
struct RiseAndSink {
  static constexpr float kDrop = 5.0f;
  static constexpr float kMoveSeconds = 0.5f;
  eng::Tweener upTweener;
  eng::Tweener downTweener;
  void Kill();
  void Show(eng::Transform& t, float sinkDelay, std::function<void()> sunk);
};

// A networked ground item: its networked identity, the removal request and the master's removal.
class NetGroundItem : public eng::Component {
 public:
  static constexpr const char* kDestroyItem = "PunRPC_DestroyItem";

  // Set by the networked creation before OnNetInstantiate.
  rt::RoomClient* client = nullptr;
  int viewId = 0;
  GroundItemContext* context = nullptr;
  rt::ValueArray instantiationData;

  // The network removal was started on this copy.
  bool isDestroy = false;
  // The item was taken on this copy.
  bool isGet = false;

  GroundItemContext& Context() const;
  rt::NetObject* object() const;

  // The creation handler of this copy.
  virtual void OnNetInstantiate() {}
  // Asks the master client to remove the item, when connected.
  void DestroyItem();
  // The removal request, once per copy; the master client removes the item from the network.
  virtual void PunRPC_DestroyItem();
  // The master client's own removal (dead zone, guard collider), once; nothing elsewhere.
  void DestroyObject();
  // The calls a ground item takes: the removal request, from any player in the room.
  static const CallTable<NetGroundItem>& Calls();

 protected:
  // Item [0] of the creation data as a position; false, with a warning, when it is not one.
  bool DataPosition(eng::Vector3& out);
  // Under the container at the world position, with no local rotation and the local scale.
  void PlaceUnder(eng::GameObject* container, eng::Vector3 position, float scale = 1.0f);
  // The taken item leaves its container at once: to (1000, 0, 0) under the destroy buffer.
  void MoveToDestroyBuffer();
  void RemoveFromNetwork();
};

class HealKit : public NetGroundItem {
 public:
  static constexpr const char* kTemplate = "HealKit";
  static constexpr float kSinkDelay = 30.0f;

  int HealPoint = 10;
  RiseAndSink anim;

  // Placed per room type (free-for-all and 10 vs 10 under the heal-kit container at item [0];
  // 3 vs 3 on the heal point named by item [0]) with its room type's heal points, then shown.
  void OnNetInstantiate() override;
  void ShowAnim();
  // The first character to touch the kit takes it; a kit touching another kit asks to leave.
  void OnTriggerEnter(eng::Collider* other) override;
  void OnDestroy() override;
};

class ChestBox : public NetGroundItem {
 public:
  static constexpr const char* kTemplatePrefix = "ChestBox/ChestBox_";

  int ID = 0;
  RiseAndSink anim;

  // Free-for-all and 10 vs 10: placed under the chest container at item [0] and shown. Nothing in
  // a 3 vs 3 room.
  void OnNetInstantiate() override;
  void ShowAnim();
  void OnTriggerEnter(eng::Collider* other) override;
  void OnDestroy() override;
};

// A networked item that only stands where it was created: under the container of its kind at
// item [0] of its creation data, in free-for-all rooms. The combo orb and breakable templates use
// it until their own behaviours take over.
class PlacedGroundItem : public NetGroundItem {
 public:
  Map_X::ItemType kind = Map_X::ItemType::Combo;
  void OnNetInstantiate() override;
};

class StarPoint : public eng::Component {
 public:
  static constexpr const char* kTemplate = "StarPoint";
  static constexpr float kSinkDelay = 10.0f;

  RiseAndSink anim;
  // The spawner that placed it and the game it belongs to.
  eng::Ref<GroundItemManager> manager;
  GroundItemContext* context = nullptr;

  GroundItemContext& Context() const;
  void ShowAnim();
  // Back to the pool when it is out, and the spawner's star count lowered; otherwise nothing.
  void DestroyObject();
  void OnTriggerEnter(eng::Collider* other) override;
  void OnDestroy() override;

 private:
  // Back to the pool when it is out; true when it was.
  bool ReturnToPool();
};

class GroundItem_Jewel : public eng::Component {
 public:
  static constexpr const char* kTemplatePrefix = "Jewel_";
  static constexpr float kSinkDelay = 10.0f;

  int index = 0;
  int exp = 0;
  RiseAndSink anim;
  GroundItemContext* context = nullptr;

  GroundItemContext& Context() const;
  // Turned to a random heading, then the common appearance.
  void ShowAnim();
  // Back to the pool when it is out; otherwise nothing.
  void DestroyObject();
  // The own player's character gets the gold; any character takes the jewel away.
  void OnTriggerEnter(eng::Collider* other) override;
  void OnDestroy() override;
};

// Empty components of older item templates.
class GroundItem : public eng::Component {
 public:
  GroundItemManager::GroundItemType CurrentGroundItemType = GroundItemManager::GroundItemType::None;
};
class GroundItem_HealKit : public eng::Component {
 public:
  void GetItem() {}  // intended: a component of older item templates, with no effect
};
class GroundItem_Star : public eng::Component {
 public:
  void GetItem() {}  // intended: a component of older item templates, with no effect
};
