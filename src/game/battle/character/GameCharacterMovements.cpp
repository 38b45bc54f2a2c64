/*
 * Takes a character from its fall through the slide to its landing, and keeps the copies on other
 * clients in step. A state change comes from a ground contact or from the owner's message; the
 * setters return early once the state is reached, so both sources may report the same step. Each
 * setter updates the camera and effects for the own player, then hands over to the physics
 * component, whose force acts until Battle. Positions travel separately: the controlling copy
 * publishes its transform in LateUpdate and streamed copies take the position in Update.
 */
#include "game/battle/character/GameCharacterMovements.h"

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/CharacterNetwork.h"
#include "game/battle/character/GameCharacter.h"
#include "realtime/RoomClient.h"

namespace {
// Showing restarts the effect from its beginning, even if it was already playing; hiding just
// deactivates its object.
void showEffect(const eng::Ref<eng::ParticleSystem>& fx, bool shown) {
  if (!fx) return;
  fx->gameObject()->SetActive(shown);
  if (shown) {
    fx->Stop(true);
    fx->Play();
  }
}
}  // namespace

// ---- arrival states ------------------------------------------------------------------------------------

bool GameCharacterMovements::IsOwnPlayer() const {
  // Camera, status and sound changes depend on this player type test, whereas sending a state
  // depends on IsMine.
  return gameCharacter && gameCharacter->currentPlayerType == GameCharacter::PlayerType::Player;
}

void GameCharacterMovements::Init() {
  ++initCount;
  // The camera has to be fetched before SetTopDown, since SetCamera returns at once without one.
  if (IsOwnPlayer()) mainCamera = gameCharacter->Context().BattleCamera();
  SetTopDown();
}

void GameCharacterMovements::SetCamera(bool orthographic, float view, eng::Vector3 position, eng::Vector3 rotation) {
  eng::Camera* cam = mainCamera.get();
  if (!cam) return;
  // Parenting comes first because the position and rotation below are local to the rig.
  if (CameraFollow* rig = gameCharacter->Context().CameraRig()) cam->transform().SetParent(&rig->transform(), false);
  cam->setOrthographic(orthographic);
  // The meaning of view follows CurrentState, not the orthographic flag, so callers must set the
  // state first: in Battle 33 is an orthographic size, before it 60 is a field of view.
  if (CurrentState == State::Battle) cam->setOrthographicSize(view);
  else cam->setFieldOfView(view);
  cam->transform().setLocalPosition(position);
  cam->transform().setLocalEulerAngles(rotation);
}

void GameCharacterMovements::SetTopDown() {
  // Assigned directly, without SetState, so no message is sent: the other copies begin in TopDown
  // by themselves.
  CurrentState = State::TopDown;
  if (!gameCharacter) return;
  GameCharacter& gc = *gameCharacter;
  if (IsOwnPlayer()) {
    SetCamera(TopDown_IsOrthographic, TopDown_fieldOfView, TopDown_Position, TopDown_Rotation);
    if (CameraFollow* rig = gc.Context().CameraRig()) rig->IsDirectFollow = true;
  }
  // A simulated body needs a solid collider to meet the ground; a copy placed by the stream only
  // has to report contacts.
  if (gc.mSphereCollider) gc.mSphereCollider->setIsTrigger(gc.FollowsStream());
  if (gc.gameCharacterPhysics) gc.gameCharacterPhysics->SetPhysics_TopDown();
}

void GameCharacterMovements::SetSliding() {
  // Battle is final for the match: a late mirror of the slide does not take a landed copy back.
  if (CurrentState == State::Sliding || CurrentState == State::Battle) return;
  CurrentState = State::Sliding;
  // Has an effect on the owner alone, where it sends the message; on other copies it returns and
  // the assignment above is what counts.
  SetState(static_cast<int>(State::Sliding));
  if (!gameCharacter) return;
  GameCharacter& gc = *gameCharacter;
  if (IsOwnPlayer()) {
    SetCamera(TopDown_IsOrthographic, TopDown_fieldOfView, TopDown_Position, TopDown_Rotation);
    gc.Context().ShowFieldStatuses(false);
    if (gc.gameCharacterEffectController) showEffect(gc.gameCharacterEffectController->fx_WhiteLines, true);
  }
  if (gc.gameCharacterPhysics) gc.gameCharacterPhysics->SetPhysics_Sliding();
}

void GameCharacterMovements::SetBattle() {
  // Only Battle itself is refused, so a copy still in TopDown can land directly when the owner's
  // message arrives before its own ground contacts.
  if (CurrentState == State::Battle) return;
  CurrentState = State::Battle;
  SetState(static_cast<int>(State::Battle));
  if (!gameCharacter) return;
  GameCharacter& gc = *gameCharacter;
  CharacterContext& ctx = gc.Context();
  if (IsOwnPlayer()) {
    if (CameraFollow* rig = ctx.CameraRig()) {
      rig->speed = kBattleRigSpeed;
      rig->IsDirectFollow = false;
    }
    SetCamera(Battle_IsOrthographic, Battle_fieldOfView, Battle_Position, Battle_Rotation);
    ctx.ShowFieldStatuses(true);
    if (GameCharacterEffectController* fx = gc.gameCharacterEffectController.get()) {
      // Ends the lines that SetSliding started.
      if (fx->fx_WhiteLines) fx->fx_WhiteLines->gameObject()->SetActive(false);
      showEffect(fx->fx_SmokeTrail, true);
      showEffect(fx->fx_FallingImpact, true);
    }
    ctx.RemoveSkyBox();
    ctx.PlaySound(CharacterContext::Sound::Explosion);
  }
  // From here the body is kinematic and its height is set by code, so the collider no longer has
  // to hold it up; it serves to detect contacts.
  if (gc.mSphereCollider) gc.mSphereCollider->setIsTrigger(true);
  if (gc.gameCharacterPhysics) gc.gameCharacterPhysics->SetPhysics_Battle();
  // A character that lands while this room property is already set is transformed on arrival.
  if (ctx.RoomProperty(GameCharacter::kGolemTime)) ctx.TransformGolem(gc);
}

void GameCharacterMovements::SetState(int state) {
  if (!gameCharacter || !gameCharacter->IsMine()) return;
  CurrentState = static_cast<State>(state);
  if (gameCharacter->photonView)
    gameCharacter->photonView->SendOthers(kSetState, {rt::Value(static_cast<int32_t>(state))});
}

void GameCharacterMovements::PunRPC_SetState(int state) {
  if (state == static_cast<int>(State::Battle)) SetBattle();
  else if (state == static_cast<int>(State::Sliding)) SetSliding();
}

void GameCharacterMovements::OnPlayerEnteredRoom(const rt::Player& p) {
  if (!gameCharacter || !gameCharacter->IsMine() || !gameCharacter->photonView) return;
  // The joiner's copy starts in TopDown and would ignore that state anyway.
  if (CurrentState == State::TopDown) return;
  // A joiner missed the earlier messages, so the current state goes to that actor alone. With the
  // owner in Battle it receives 2 and its copy lands without passing through the slide.
  gameCharacter->photonView->SendTo(p.actorNumber, kSetState, {rt::Value(static_cast<int32_t>(CurrentState))});
}

void GameCharacterMovements::OnGroundContact(const std::string& objectName) {
  // Contacts count only in order: touching the battle ground while still in TopDown changes
  // nothing, and one contact advances at most one state.
  if (CurrentState == State::TopDown && objectName == kSlidingGround) SetSliding();
  else if (CurrentState == State::Sliding && objectName == kBattleGround) SetBattle();
}

// ---- physics per state -------------------------------------------------------------------------------

eng::Rigidbody* GameCharacterPhysics::Body() {
  // The body assigned here wins over the character's own; callers must handle null when neither
  // exists.
  if (ridgidbody) return ridgidbody.get();
  return gameCharacter ? gameCharacter->mRigidbody.get() : nullptr;
}

void GameCharacterPhysics::Init() {
  ++initCount;
  fixedTimer = true;
  rotateTimer = eng::Timer::EveryFrame([this] { RollRock(); }, this);
}

void GameCharacterPhysics::SetDynamic() {
  eng::Rigidbody* body = Body();
  if (!body) return;
  // A copy that the state stream places is not simulated.
  const bool streamed = gameCharacter && gameCharacter->FollowsStream();
  // The two flags are opposites: a streamed copy is kinematic without gravity, so the simulation
  // does not pull against the positions it receives.
  body->setIsKinematic(streamed);
  body->setUseGravity(!streamed);
}

void GameCharacterPhysics::SetPhysics_TopDown() {
  Add_G = AddForce_TopDown;
  SetDynamic();
}

void GameCharacterPhysics::SetPhysics_Sliding() {
  eng::Rigidbody* body = Body();
  // The blast centre is the character's position plus the offset, and the push points away from
  // it: an offset below the character drives it upwards. Streamed copies get no push.
  if (body && gameCharacter && !gameCharacter->FollowsStream())
    body->AddExplosionForce(explosionForce, gameCharacter->transform().position() + explosionPosition, explosionRadius);
  Add_G = AddForce_Sliding;
  SetDynamic();
}

void GameCharacterPhysics::SetPhysics_Battle() {
  Add_G = AddForce_Battle;
  if (eng::Rigidbody* body = Body()) {
    // Ends the simulated fall; from now on the movement step or the stream places the root.
    body->setIsKinematic(true);
    body->setUseGravity(false);
  }
  if (!gameCharacter) return;
  eng::Transform& t = gameCharacter->transform();
  eng::Vector3 p = t.position();
  t.setPosition({p.x, GameCharacterMovements::kBattleHeight, p.z});
  // The fall may have tipped the root; the moves translate it along its own axes, so it is levelled
  // here to keep every landed spinner at the landed height (the model shows the heading).
  t.setRotation(eng::Quaternion::identity());
  // Gives the spinner a heading before the stick is first touched, as the own player's move keeps
  // moveDir until then. In a free-for-all the screen turn makes this about (0, 0, -0.71).
  gameCharacter->moveDir = {-0.5f, 0, 0.5f};
}

void GameCharacterPhysics::FixedUpdate() {
  if (!fixedTimer || !gameCharacter) return;
  GameCharacterMovements* mv = gameCharacter->gameCharacterMovements.get();
  if (mv && mv->CurrentState == GameCharacterMovements::State::Battle) return;
  // Streamed copies are kinematic and therefore skipped.
  if (eng::Rigidbody* body = Body(); body && !body->isKinematic()) body->AddForce(Add_G);
}

void GameCharacterPhysics::RollRock() {
  if (!gameCharacter) return;
  GameCharacter& gc = *gameCharacter;
  if (gc.Context().IsGolem(gc) || !gc.spinnerInfo || !gc.spinnerInfo->RockObject) return;
  const eng::Vector3 now = gc.transform().position();
  const float d = eng::Vector3::Distance(beforePosition, now);
  // The angle in degrees grows with distance and frame time: 0.1 units in a 0.02 s frame give 0.1
  // * 1000 * 0.02 = 2 degrees.
  const float angle = d * 1000.0f * static_cast<float>(eng::Time::deltaTime());
  eng::Transform& rock = gc.spinnerInfo->RockObject->transform();
  rock.setLocalRotation(rock.localRotation() * eng::Quaternion::AngleAxis(angle, gc.transform().right()));
  beforePosition = now;
}

// Enabling the component again does not restart the force or the roll; Init has to be called for
// that.
void GameCharacterPhysics::OnDisable() {
  fixedTimer = false;
  rotateTimer.Dispose();
}

void GameCharacterPhysics::OnDestroy() {
  fixedTimer = false;
  rotateTimer.Dispose();
}

// ---- the state stream -----------------------------------------------------------------------------------

namespace {
// Gives null when there is no character, view or network object, or when the object does not sync
// its transform; both callers then leave everything untouched.
rt::NetObject* streamed(const eng::Ref<GameCharacter>& gc) {
  if (!gc || !gc->photonView) return nullptr;
  rt::NetObject* o = gc->photonView->object();
  return o && o->syncsTransform() ? o : nullptr;
}
}  // namespace

void CharacterTransformSync::Update() {
  rt::NetObject* o = streamed(gameCharacter);
  if (!o || o->isMine()) return;
  // Until the stream moves the copy, it stays where its creation put it.
  const eng::Vector3 p = o->position();
  // Compares with the last streamed value, not with the transform. A copy created at (2000, 0, 0)
  // and then placed elsewhere stays there while the stream still reports (2000, 0, 0).
  if (p == last_) return;
  last_ = p;
  transform().setPosition(p);
}

void CharacterTransformSync::LateUpdate() {
  rt::NetObject* o = streamed(gameCharacter);
  if (!o || !o->isMine()) return;
  // Done in LateUpdate so that moves made in the frame's Update are included. The rotation is
  // published too, though Update above applies only the position.
  o->setTransform(transform().position(), transform().rotation());
}
