/*
 * Registers builder functions for the pooled pickup templates and connects networked pickups to
 * the room's callbacks. A builder only fills a bare root with its component, trigger and model.
 * Identity and placement come later, when onNetInstantiate copies the room object's data into the
 * item and runs its creation handler. The link between the two sides is a reference kept in the
 * room object's userData: remote calls, lookups by view id and the removal find the item through
 * it. The templates have to be registered before the room delivers an object that uses one.
 */
#include "game/battle/world/GroundItemNetwork.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/battle/world/BattleGeometry.h"
#include "game/battle/world/GroundItemContext.h"
#include "game/battle/world/GroundItems.h"
#include "game/battle/world/WorldPool.h"

// ---- templates --------------------------------------------------------------------------------------------------

namespace {

constexpr const char* kChestPrefix = "ChestBox/";
constexpr const char* kOrbPrefix = "ComboOrbs/";
constexpr const char* kDestroyObjectPrefix = "DestroyObjects/";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void trigger(eng::GameObject& root, float radius) { BattleGeometry::AddPickupTrigger(root, radius); }

void model(eng::GameObject& root, const std::string& name) { eng::GameObject::Create(name, &root); }

// A name that already has a template keeps it, so this fills only the names still free at the time
// of the call.
void standIn(const std::string& name, Map_X::ItemType kind) {
  if (WorldPool::HasTemplate(name)) return;
  WorldPool::RegisterTemplate(name, [kind](eng::GameObject& root) {
    root.AddComponent<PlacedGroundItem>()->kind = kind;
    trigger(root, BattleGeometry::kPickupRadius);
    model(root, "Model");
  });
}

}  // namespace

const std::vector<int>& ChestTemplateIds() {
  static const std::vector<int> ids = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                       1010, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108};
  return ids;
}

void RegisterGroundItemTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  WorldPool::RegisterTemplate(HealKit::kTemplate, [](eng::GameObject& root) {
    root.AddComponent<HealKit>();
    trigger(root, BattleGeometry::kPickupRadius);
    model(root, "Model");
  });
  for (int id : ChestTemplateIds()) {
    // The id is captured by value because the builder can run long after this loop has ended. Id
    // 1103 gives the template "ChestBox/ChestBox_1103", whose component carries ID 1103.
    WorldPool::RegisterTemplate(ChestBox::kTemplatePrefix + std::to_string(id), [id](eng::GameObject& root) {
      root.AddComponent<ChestBox>()->ID = id;
      trigger(root, BattleGeometry::kPickupRadius);
      model(root, "Model");
    });
  }
  WorldPool::RegisterTemplate(StarPoint::kTemplate, [](eng::GameObject& root) {
    root.AddComponent<StarPoint>();
    trigger(root, BattleGeometry::kSmallPickupRadius);
    model(root, "Model");
  });
  for (int k = 0; k < GroundItemManager::kJewelKinds; ++k) {
    WorldPool::RegisterTemplate(GroundItem_Jewel::kTemplatePrefix + std::to_string(k), [k](eng::GameObject& root) {
      root.AddComponent<GroundItem_Jewel>()->index = k;
      trigger(root, BattleGeometry::kSmallPickupRadius);
      model(root, "Model");
    });
  }
  for (const char* colour : {"Orb_Red", "Orb_Blue", "Orb_Green"})
    standIn(std::string(kOrbPrefix) + colour, Map_X::ItemType::Combo);
  for (int i = 0; i < GroundItemManager::kDestroyObjectKinds; ++i)
    standIn(std::string(kDestroyObjectPrefix) + "DestroyObjects_" +
                std::to_string(GroundItemManager::kDestroyObjectFirstId + i),
            Map_X::ItemType::DestroyObject);
}

// ---- the network ----------------------------------------------------------------------------------------------------

namespace {
// The pointer form of any_cast gives null instead of throwing, which covers an object whose
// creation failed as well as one whose userData was already reset.
NetGroundItem* itemOf(const rt::NetObject& o) {
  if (const auto* ref = std::any_cast<eng::Ref<NetGroundItem>>(&o.userData)) return ref->get();
  return nullptr;
}
}  // namespace

// Heal kits match by the whole name, the other kinds by prefix alone. A name such as "ChestBox/x"
// is therefore accepted here and fails later, with a warning, if nothing can be built for it. Star
// points and jewels are not matched, since they never travel through the room.
bool GroundItemNetwork::IsGroundItemTemplate(const std::string& templateName) {
  return templateName == HealKit::kTemplate || startsWith(templateName, kChestPrefix) ||
         startsWith(templateName, kOrbPrefix) || startsWith(templateName, kDestroyObjectPrefix);
}

GroundItemNetwork::GroundItemNetwork(GroundItemContext& context) : NetComponent("ground items"), context_(context) {}

void GroundItemNetwork::onNetInstantiate(rt::NetObject& object) {
  // Template names come from the room; only registered paths are built.
  eng::GameObject* obj =
      eng::Resources::IsSafePath(object.templateName()) ? eng::Resources::Instantiate(object.templateName()) : nullptr;
  if (!obj) {
    context_.Warn("no template " + object.templateName() + " for the networked object " +
                  std::to_string(object.viewId()));
    return;
  }
  auto* item = obj->GetComponent<NetGroundItem>();
  if (!item) {
    context_.Warn("the template " + object.templateName() + " carries no ground item");
    // Without the component nothing could link the object to its view, so it is destroyed rather
    // than left standing.
    eng::GameObject::Destroy(obj);
    return;
  }
  obj->transform().setPosition(object.position());
  obj->transform().setRotation(object.rotation());
  // The identity has to be complete before OnNetInstantiate, which reads the context and the
  // creation data to place the item. The position set above is only the room object's own and is
  // usually replaced there.
  item->client = context_.Room();
  item->viewId = object.viewId();
  item->context = &context_;
  item->instantiationData = object.instantiationData();
  object.userData = eng::Ref<NetGroundItem>(item);
  obj->SetActive(true);
  item->OnNetInstantiate();
}

void GroundItemNetwork::onNetDestroy(rt::NetObject& object) {
  // The item is fetched before the reset, which drops the only link to it. A second removal then
  // finds null and does nothing.
  NetGroundItem* item = itemOf(object);
  object.userData.reset();
  if (item) eng::GameObject::Destroy(item->gameObject());
}

CallRefusal GroundItemNetwork::ReceiveObjectCall(rt::NetObject& object, const CallSenders& who, const rt::RpcCall& call,
                                                 std::string* why) {
  NetGroundItem* item = itemOf(object);
  if (!item) {
    if (why) *why = "no ground item with this view";
    return CallRefusal::NoView;
  }
  return NetGroundItem::Calls().Receive(*item, who, call, why);
}

const CallTableBase* GroundItemNetwork::ObjectCalls() const { return &NetGroundItem::Calls(); }

// Null when there is no room, when the room has no such view, or when the view carries no ground
// item.
NetGroundItem* GroundItemNetwork::Item(int viewId) const {
  rt::RoomClient* room = context_.Room();
  rt::NetObject* o = room ? room->object(viewId) : nullptr;
  return o ? itemOf(*o) : nullptr;
}
