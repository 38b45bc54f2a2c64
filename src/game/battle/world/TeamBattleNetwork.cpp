#include "game/battle/world/TeamBattleNetwork.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/WorldPool.h"
#include "game/match/TeamBattleManager.h"

namespace {

constexpr float kCrownRadius = 1.5f;

Crown* crownOf(const rt::NetObject& o) {
  if (const auto* ref = std::any_cast<eng::Ref<Crown>>(&o.userData)) return ref->get();
  return nullptr;
}

}  // namespace

void RegisterTeamBattleTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  WorldPool::RegisterTemplate(Crown::kTemplate, [](eng::GameObject& root) {
    root.AddComponent<Crown>();
    auto* c = root.AddComponent<eng::SphereCollider>(kCrownRadius);
    c->setIsTrigger(true);
    eng::GameObject::Create("Model", &root);
  });
}

TeamBattleNetwork::TeamBattleNetwork(TeamBattleContext& context, rt::ObjectHandler* next)
    : context_(context), next_(next) {
  RegisterTeamBattleTemplates();
  GameCharacterTeamBattle::RegisterCalls();
}

TeamBattleNetwork::~TeamBattleNetwork() { Detach(); }

void TeamBattleNetwork::Attach() {
  if (attachedTo_) return;
  attachedTo_ = context_.Room();
  if (attachedTo_) attachedTo_->setObjectHandler(this);
}

void TeamBattleNetwork::Detach() {
  if (!attachedTo_) return;
  attachedTo_->setObjectHandler(next_);
  attachedTo_ = nullptr;
}

void TeamBattleNetwork::onNetInstantiate(rt::NetObject& object) {
  if (object.templateName() != Crown::kTemplate) {
    if (next_) next_->onNetInstantiate(object);
    // Characters of a team battle carry their team battle part with this game's context.
    if (const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&object.userData))
      if (GameCharacter* gc = ref->get()) GameCharacterTeamBattle::Of(*gc, &context_);
    return;
  }
  eng::GameObject* obj = eng::Resources::Instantiate(Crown::kTemplate);
  Crown* crown = obj ? obj->GetComponent<Crown>() : nullptr;
  if (!crown) {
    context_.Warn("no crown template for the networked object " + std::to_string(object.viewId()));
    if (obj) eng::GameObject::Destroy(obj);
    return;
  }
  obj->transform().setPosition(object.position());
  obj->transform().setRotation(object.rotation());
  crown->client = context_.Room();
  crown->viewId = object.viewId();
  crown->context = &context_;
  crown->instantiationData = object.instantiationData();
  object.userData = eng::Ref<Crown>(crown);
  obj->SetActive(true);
  crown->OnNetInstantiate();
}

void TeamBattleNetwork::onNetDestroy(rt::NetObject& object) {
  if (object.templateName() != Crown::kTemplate) {
    if (next_) next_->onNetDestroy(object);
    return;
  }
  Crown* crown = crownOf(object);
  object.userData.reset();
  if (crown) eng::GameObject::Destroy(crown->gameObject());
}

void TeamBattleNetwork::Refuse(const rt::RpcCall& call, const std::string& why) {
  ++refused_;
  context_.Warn("refused the call " + call.method + " for view " + std::to_string(call.viewId) + " from actor " +
                std::to_string(call.sender) + ": " + why);
}

void TeamBattleNetwork::onRpc(rt::NetObject* object, const rt::RpcCall& call) {
  if (object) {
    if (object->templateName() == Crown::kTemplate) return Refuse(call, "a crown takes no calls");
    if (next_) next_->onRpc(object, call);
    return;
  }
  std::string why;
  if (call.viewId == TeamBattleViews::kTeamBattleManager) {
    TeamBattleManager* m = context_.Manager();
    if (!m) return Refuse(call, "no team manager in this scene");
    if (!m->ReceiveCall(call, &why)) Refuse(call, why);
    return;
  }
  if (call.viewId == TeamBattleViews::kCrownUI) {
    CrownUI* crowns = context_.Crowns();
    if (!crowns) return Refuse(call, "no crown display in this scene");
    if (!crowns->ReceiveCall(call, &why)) Refuse(call, why);
    return;
  }
  if (next_) next_->onRpc(object, call);
}

Crown* TeamBattleNetwork::CrownOf(int viewId) const {
  rt::RoomClient* room = context_.Room();
  rt::NetObject* o = room ? room->object(viewId) : nullptr;
  return o ? crownOf(*o) : nullptr;
}
