/*
 * Ties the room's networked objects to the local character objects. When the room announces an
 * object made from a character template, onNetInstantiate builds the game object, fills in its
 * view and character, and stores a reference in the network object's userData. Incoming calls,
 * lookups by view id and the list of characters all find the character through that reference.
 * onNetDestroy clears it and destroys the game object. CharacterNetView looks its network object
 * up again on each query, so it holds no pointer that could outlive it.
 */
#include "game/battle/character/CharacterNetwork.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterTemplates.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterMovements.h"

// ---- the networked identity ---------------------------------------------------------------------------

rt::NetObject* CharacterNetView::object() const { return client ? client->object(viewId) : nullptr; }

bool CharacterNetView::IsMine() const {
  rt::NetObject* o = object();
  return o && o->isMine();
}

bool CharacterNetView::IsRoomObject() const {
  rt::NetObject* o = object();
  return o && o->isRoomObject();
}

int CharacterNetView::ControllerActor() const {
  rt::NetObject* o = object();
  // Actor 0 stands for no object. A room object follows the current master, so its answer changes
  // when the master does, while another object keeps reporting its owner.
  if (!o || !client) return 0;
  return o->isRoomObject() ? client->masterActor() : o->ownerActor();
}

// The result is false without a client or a network object, and the arguments are then not moved
// on.
bool CharacterNetView::SendOthers(const std::string& method, rt::ValueArray args) const {
  return client && object() && client->rpc(viewId, method, rt::RpcTarget::Others, std::move(args));
}

bool CharacterNetView::SendTo(int actor, const std::string& method, rt::ValueArray args) const {
  return client && object() && client->rpcToPlayer(viewId, method, actor, std::move(args));
}

// ---- the characters of the room ---------------------------------------------------------------------------

namespace {
GameCharacter* characterOf(const rt::NetObject& o) {
  // The pointer form of any_cast gives null instead of throwing when userData is empty or holds
  // another type, so objects that are not characters are passed over.
  if (const auto* ref = std::any_cast<eng::Ref<GameCharacter>>(&o.userData)) return ref->get();
  return nullptr;
}
}  // namespace

bool CharacterNetwork::IsCharacterTemplate(const std::string& templateName) {
  return templateName == kPlayerTemplate || templateName == kBotTemplate;
}

CharacterNetwork::CharacterNetwork(CharacterContext& context) : NetComponent("characters"), context_(context) {
  RegisterCharacterTemplates();
}

// Detaching has to happen in this destructor, while the class's own OnDetaching can still run and
// remove the room listener.
CharacterNetwork::~CharacterNetwork() { Detach(); }

void CharacterNetwork::OnAttached(NetRegistry& registry) { registry.Room().addListener(this); }
void CharacterNetwork::OnDetaching(NetRegistry& registry) { registry.Room().removeListener(this); }

void CharacterNetwork::onNetInstantiate(rt::NetObject& object) {
  // Other networked objects in the room are left alone here.
  if (!IsCharacterTemplate(object.templateName())) return;
  eng::GameObject* obj = eng::Resources::Instantiate(object.templateName());
  if (!obj) {
    context_.Warn("no template " + object.templateName() + " for the networked object " +
                  std::to_string(object.viewId()));
    return;
  }
  obj->transform().setPosition(object.position());
  obj->transform().setRotation(object.rotation());
  auto* view = obj->GetComponent<CharacterNetView>();
  if (!view) view = obj->AddComponent<CharacterNetView>();
  // The context's room client must be set before objects arrive: with a null client the view
  // reports not mine, controller 0, and sends nothing.
  view->client = context_.room;
  view->viewId = object.viewId();
  auto* gc = obj->GetComponent<GameCharacter>();
  if (!gc) {
    context_.Warn("the template " + object.templateName() + " carries no character");
    // userData is still empty at this point, so later calls for this view are answered with
    // NoView.
    eng::GameObject::Destroy(obj);
    return;
  }
  if (auto* sync = obj->GetComponent<CharacterTransformSync>()) sync->Begin(object.position());
  // The view, context, creation data and userData are all set before OnNetInstantiate, so the
  // character can read them and be found by its view id from inside that call.
  gc->photonView = view;
  gc->context = &context_;
  gc->instantiationData = object.instantiationData();
  object.userData = eng::Ref<GameCharacter>(gc);
  gc->OnNetInstantiate();
}

void CharacterNetwork::onNetDestroy(rt::NetObject& object) {
  GameCharacter* gc = characterOf(object);
  // The reference is read first and then cleared, so lookups during the removal no longer find the
  // character.
  object.userData.reset();
  if (!gc) return;
  eng::GameObject* obj = gc->gameObject();
  // What hangs on the effect anchors outlives the character.
  for (auto* anchors : obj->GetComponentsInChildren<CharacterFXPositonController>(true)) anchors->ReleaseAnchors();
  eng::GameObject::Destroy(obj);
}

CallRefusal CharacterNetwork::ReceiveObjectCall(rt::NetObject& object, const CallSenders& who, const rt::RpcCall& call,
                                                std::string* why) {
  GameCharacter* gc = characterOf(object);
  if (!gc) {
    // The reason text is optional; a caller that passes null gets just the refusal code.
    if (why) *why = "no character with this view";
    return CallRefusal::NoView;
  }
  return GameCharacter::Calls().Receive(*gc, who, call, why);
}

const CallTableBase* CharacterNetwork::ObjectCalls() const { return &GameCharacter::Calls(); }

void CharacterNetwork::onPlayerEntered(const rt::Player& player) {
  // Characters returns a separate vector, so the handlers run over a copy and not over the room's
  // own object list.
  for (GameCharacter* gc : Characters()) gc->OnPlayerEnteredRoom(player);
}

GameCharacter* CharacterNetwork::Character(int viewId) const {
  rt::NetObject* o = context_.room ? context_.room->object(viewId) : nullptr;
  return o ? characterOf(*o) : nullptr;
}

std::vector<GameCharacter*> CharacterNetwork::Characters() const {
  std::vector<GameCharacter*> out;
  if (!context_.room) return out;
  // Objects without a character are left out, so the result holds no null pointers; without a room
  // client it is empty.
  for (rt::NetObject* o : context_.room->objects())
    if (GameCharacter* gc = characterOf(*o)) out.push_back(gc);
  return out;
}
