/*
 * Connects the room's network objects and calls to the local crowns, team manager and crown
 * display. A created crown is built from its template, filled with its network data and stored in
 * the network object's userData, where lookup and removal find it again. Remote calls take a
 * separate path through two scene views, which search for their target at the time of each call.
 */
#include "game/battle/world/TeamBattleNetwork.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterTeamBattle.h"
#include "game/battle/world/BattleGeometry.h"
#include "game/battle/world/TeamBattleContext.h"
#include "game/battle/world/TeamBattleCrowns.h"
#include "game/battle/world/WorldPool.h"
#include "game/match/TeamBattleManager.h"

namespace {

// The pointer form of any_cast gives null instead of throwing when userData is empty or holds
// another type, such as a character.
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
    // This trigger is what raises the crown's enter and stay events, and so the pickup.
    BattleGeometry::AddPickupTrigger(root, BattleGeometry::kPickupRadius);
    eng::GameObject::Create("Model", &root);
  });
}

TeamBattleNetwork::TeamBattleNetwork(TeamBattleContext& context) : NetComponent("team battle"), context_(context) {
  RegisterTeamBattleTemplates();
}

// Detaching must happen here: once the base destructor runs, a virtual call no longer reaches this
// class's OnDetaching.
TeamBattleNetwork::~TeamBattleNetwork() { Detach(); }

bool TeamBattleNetwork::Builds(const std::string& templateName) const { return templateName == Crown::kTemplate; }

// The handlers capture the context and not the manager or display, so they find whichever one the
// scene has when a call arrives. If there is none, the call is refused as NoView with a reason.
void TeamBattleNetwork::OnAttached(NetRegistry& registry) {
  TeamBattleContext* ctx = &context_;
  registry.AddSceneView(
      TeamBattleViews::kTeamBattleManager, TeamBattleManager::Calls(),
      [ctx](const CallSenders& who, const rt::RpcCall& call, std::string* why) {
        TeamBattleManager* m = ctx->Manager();
        if (!m) {
          *why = "no team manager in this scene";
          return CallRefusal::NoView;
        }
        return TeamBattleManager::Calls().Receive(*m, who, call, why);
      },
      this);
  registry.AddSceneView(
      TeamBattleViews::kCrownUI, CrownUI::Calls(),
      [ctx](const CallSenders& who, const rt::RpcCall& call, std::string* why) {
        CrownUI* crowns = ctx->Crowns();
        if (!crowns) {
          *why = "no crown display in this scene";
          return CallRefusal::NoView;
        }
        return CrownUI::Calls().Receive(*crowns, who, call, why);
      },
      this);
}

void TeamBattleNetwork::OnDetaching(NetRegistry& registry) {
  registry.RemoveSceneView(TeamBattleViews::kTeamBattleManager);
  registry.RemoveSceneView(TeamBattleViews::kCrownUI);
}

// The returned part is not needed here; the call is made to tie the character to this context.
void TeamBattleNetwork::onOtherInstantiated(rt::NetObject& object) {
  // Characters of a team battle carry their team battle part with this game's context.
  if (const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&object.userData))
    if (GameCharacter* gc = ref->get()) GameCharacterTeamBattle::Of(*gc, &context_);
}

// The crown's fields must be filled before its creation handler runs, because that handler reads
// the context, view id and creation data.
void TeamBattleNetwork::onNetInstantiate(rt::NetObject& object) {
  eng::GameObject* obj = eng::Resources::Instantiate(Crown::kTemplate);
  Crown* crown = obj ? obj->GetComponent<Crown>() : nullptr;
  if (!crown) {
    context_.Warn("no crown template for the networked object " + std::to_string(object.viewId()));
    if (obj) eng::GameObject::Destroy(obj);
    return;
  }
  // The network position is only a start: the creation handler moves the crown when its data names
  // a usable place.
  obj->transform().setPosition(object.position());
  obj->transform().setRotation(object.rotation());
  crown->client = context_.Room();
  crown->viewId = object.viewId();
  crown->context = &context_;
  crown->instantiationData = object.instantiationData();
  // Stored as exactly Ref<Crown>, the type crownOf asks for; any other type would make the crown
  // impossible to find.
  object.userData = eng::Ref<Crown>(crown);
  obj->SetActive(true);
  crown->OnNetInstantiate();
}

void TeamBattleNetwork::onNetDestroy(rt::NetObject& object) {
  Crown* crown = crownOf(object);
  // The crown is read out above before this clears the link, and the link is cleared before the
  // object goes, so no later lookup returns a destroyed crown.
  object.userData.reset();
  if (crown) eng::GameObject::Destroy(crown->gameObject());
}

// Gives null without a room, for an unknown view id and for an object that is not a crown.
Crown* TeamBattleNetwork::CrownOf(int viewId) const {
  rt::RoomClient* room = context_.Room();
  rt::NetObject* o = room ? room->object(viewId) : nullptr;
  return o ? crownOf(*o) : nullptr;
}
