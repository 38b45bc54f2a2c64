/*
 * Routes the room's object events and remote calls to the parts of the game that own them. A
 * component attaches to the registry, which then offers it new network objects by template name
 * and remembers the builder under the object's view id. Calls on objects go to that builder, and
 * calls without an object go to the scene view listed under their id. A refused call is counted
 * and reported through one path. The registry stores plain pointers, so a component must detach
 * before it goes away.
 */
#include "game/net/NetRegistry.h"

#include <algorithm>

#include "realtime/Protocol.h"

// ---- a part of the game ----------------------------------------------------------------------------------------

NetComponent::~NetComponent() { Detach(); }

// Attaching again to the same registry does nothing, and moving to another leaves the old one
// first. OnAttached runs last, when the component is already listed and registry_ is set.
void NetComponent::Attach(NetRegistry& registry) {
  if (registry_ == &registry) return;
  Detach();
  registry.Add(*this);
  registry_ = &registry;
  OnAttached(registry);
}

// OnDetaching comes first, while the component's objects and views are still listed. registry_ is
// cleared last, and a second call then returns at once.
void NetComponent::Detach() {
  if (!registry_) return;
  NetRegistry& r = *registry_;
  OnDetaching(r);
  r.Remove(*this);
  registry_ = nullptr;
}

CallRefusal NetComponent::ReceiveObjectCall(rt::NetObject&, const CallSenders&, const rt::RpcCall& call,
                                            std::string* why) {
  if (why) *why = "the objects of " + name_ + " take no calls (" + call.method + ")";
  return CallRefusal::UnknownCall;
}

// ---- the registry ------------------------------------------------------------------------------------------------

NetRegistry::NetRegistry(rt::RoomClient& room, Warn warn) : room_(room), warn_(std::move(warn)) {
  room_.setObjectHandler(this);
}

// Each Detach removes the component from the list, which is what ends the loop. Going from the
// back, the last to join leaves first, and the room lets go of the handler only afterwards.
NetRegistry::~NetRegistry() {
  while (!components_.empty()) components_.back()->Detach();
  room_.setObjectHandler(nullptr);
}

void NetRegistry::Add(NetComponent& c) {
  if (std::find(components_.begin(), components_.end(), &c) == components_.end()) components_.push_back(&c);
}

// The component's objects and scene views go with it, so a later call cannot reach a part that has
// left.
void NetRegistry::Remove(NetComponent& c) {
  std::erase(components_, &c);
  std::erase_if(objects_, [&](const auto& kv) { return kv.second == &c; });
  std::erase_if(scene_, [&](const auto& kv) { return kv.second.owner == &c; });
}

// A second view with the same id replaces the first. Only the address of `table` is kept, so the
// table must outlive the entry.
void NetRegistry::AddSceneView(int viewId, const CallTableBase& table, SceneReceiver receive, NetComponent* owner) {
  scene_[viewId] = SceneView{&table, std::move(receive), owner};
}

void NetRegistry::RemoveSceneView(int viewId) { scene_.erase(viewId); }

// Parts are asked in the order they joined, and the first that accepts the template wins.
NetComponent* NetRegistry::Builder(const rt::NetObject& object) const {
  for (NetComponent* c : components_)
    if (c->Builds(object.templateName())) return c;
  return nullptr;
}

void NetRegistry::onNetInstantiate(rt::NetObject& object) {
  NetComponent* builder = Builder(object);
  if (!builder) return;  // a template no part of this game builds: the copy stays bare
  // The owner is recorded before it is told, so a call or lookup during the build already finds
  // it.
  objects_[object.viewId()] = builder;
  builder->onNetInstantiate(object);
  // A part may leave while it hears of the copy; ask the ones still here.
  for (NetComponent* c : std::vector<NetComponent*>(components_))
    if (c != builder && std::find(components_.begin(), components_.end(), c) != components_.end())
      c->onOtherInstantiated(object);
}

// An object without a recorded owner falls back to the part that builds its template. The record
// is erased before the part is told, so the id is already free by then.
void NetRegistry::onNetDestroy(rt::NetObject& object) {
  auto it = objects_.find(object.viewId());
  NetComponent* c = it != objects_.end() ? it->second : Builder(object);
  if (it != objects_.end()) objects_.erase(it);
  if (c) c->onNetDestroy(object);
}

void NetRegistry::Refuse(NetComponent* owner, const std::string& table, CallRefusal r, const rt::RpcCall& call,
                         const std::string& why) {
  ++refused_;
  ++refusedBy_[table];
  // Ids below kViewIdsPerActor are counted as scene views.
  if (call.viewId < rt::limits::kViewIdsPerActor) ++refusedScene_;
  if (owner) ++owner->refused_;
  last_ = r;
  if (warn_)
    warn_("refused the call " + call.method + " for view " + std::to_string(call.viewId) + " from actor " +
          std::to_string(call.sender) + " (" + CallRefusalName(r) + "): " + why);
}

void NetRegistry::onRpc(rt::NetObject* object, const rt::RpcCall& call) {
  const CallSenders who = CallSenders::Of(&room_, object);
  std::string why;
  if (object) {
    // The owner is looked up by view id, so an object whose template had no builder is refused
    // with NoView.
    auto it = objects_.find(call.viewId);
    NetComponent* c = it != objects_.end() ? it->second : nullptr;
    if (!c) return Refuse(nullptr, "objects", CallRefusal::NoView, call, "no part of the game holds this view");
    const CallRefusal r = c->ReceiveObjectCall(*object, who, call, &why);
    if (r != CallRefusal::None)
      Refuse(c, c->ObjectCalls() ? c->ObjectCalls()->Component() : c->ComponentName(), r, call, why);
    return;
  }
  auto it = scene_.find(call.viewId);
  if (it == scene_.end() || !it->second.receive)
    return Refuse(nullptr, "scene views", CallRefusal::NoView, call, "no scene view with this id");
  // The receiver may take its own view away; keep what the refusal needs.
  const SceneView view = it->second;
  const CallRefusal r = view.receive(who, call, &why);
  if (r != CallRefusal::None) Refuse(view.owner, view.table->Component(), r, call, why);
}

uint64_t NetRegistry::Refused(const std::string& table) const {
  auto it = refusedBy_.find(table);
  // A name with no refusals gives 0 without adding an entry to the map.
  return it == refusedBy_.end() ? 0 : it->second;
}

// Scene views come first, then the objects whose owner has a call table. Objects of parts without
// one are left out.
std::vector<NetRegistry::View> NetRegistry::Views() const {
  std::vector<View> out;
  for (const auto& [id, v] : scene_) out.push_back({id, v.table, v.owner});
  for (const auto& [id, c] : objects_)
    if (const CallTableBase* t = c->ObjectCalls()) out.push_back({id, t, c});
  return out;
}
