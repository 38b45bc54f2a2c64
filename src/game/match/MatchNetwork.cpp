#include "game/match/MatchNetwork.h"

#include "engine/core/Log.h"
#include "realtime/Protocol.h"

MatchNetwork::MatchNetwork(rt::RoomClient& room, CharacterContext& characters, GroundItemContext& items)
    : room_(room), characters_(characters), items_(items, &characters_) {}

MatchNetwork::~MatchNetwork() { Detach(); }

void MatchNetwork::Attach() {
  if (attached_) return;
  room_.setObjectHandler(this);
  room_.addListener(&characters_);
  attached_ = true;
}

void MatchNetwork::Detach() {
  if (!attached_) return;
  room_.setObjectHandler(nullptr);
  room_.removeListener(&characters_);
  attached_ = false;
}

void MatchNetwork::RegisterSceneView(int viewId, SceneHandler handler) { scene_[viewId] = std::move(handler); }
void MatchNetwork::UnregisterSceneView(int viewId) { scene_.erase(viewId); }

void MatchNetwork::onNetInstantiate(rt::NetObject& object) { items_.onNetInstantiate(object); }
void MatchNetwork::onNetDestroy(rt::NetObject& object) { items_.onNetDestroy(object); }

void MatchNetwork::onRpc(rt::NetObject* object, const rt::RpcCall& call) {
  if (object || call.viewId >= rt::limits::kViewIdsPerActor) {
    items_.onRpc(object, call);
    return;
  }
  std::string why = "no scene view with this id";
  auto it = scene_.find(call.viewId);
  if (it != scene_.end() && it->second && it->second(call, &why)) return;
  ++refused_;
  eng::LogWarning("match", "refused the call " + call.method + " for scene view " + std::to_string(call.viewId) +
                              " from actor " + std::to_string(call.sender) + ": " + why);
}
