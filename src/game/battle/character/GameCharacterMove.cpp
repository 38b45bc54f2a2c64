// The movement step of a character, the dash pad boost and the dash wind effect.
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/timing/Timer.h"
#include "engine/view/View.h"
#include "game/app/GameBalanceManager.h"
#include "game/battle/character/BattleControls.h"
#include "game/battle/character/CharacterContext.h"
#include "game/battle/character/CharacterControllers.h"
#include "game/battle/character/CharacterDisplay.h"
#include "game/battle/character/GameCharacter.h"
#include "game/battle/character/GameCharacterMovements.h"

using Movement = GameCharacterMovements::State;

namespace {
// The stick's screen directions turned onto the free-for-all arena.
constexpr float kScreenTurnDegrees = 225.0f;
// Scales the sideways push of the slide. With full stick (1), a 0.02 s frame and speedPower 5, the
// force is 1 * 0.02 * 5 * 150 = 15.
constexpr float kSlidingForceFactor = 150.0f;
// Share of the remaining turn made per second: a 0.02 s frame covers 5 * 0.02 = 0.1 of the angle
// still left, so the turn slows as it nears its goal.
constexpr float kFacingFactor = 5.0f;
}  // namespace

void GameCharacter::Move_Start() {
  // A second call while the step is running must not subscribe again, so the running timer is
  // kept.
  if (!MoveTimer.Empty()) return;
  MoveTimer = eng::Timer::EveryFrame([this] { MoveStep(); }, this);
}

void GameCharacter::Move_End() { MoveTimer.Dispose(); }

void GameCharacter::Spin_End() { SpinTimer.Dispose(); }

void GameCharacter::StopController() {
  try {
    if (!mSphereCollider) return;
    mSphereCollider->setEnabled(false);
    Move_End();
  } catch (const std::exception& e) {
    Context().Report(std::string("StopController / ") + e.what());
  }
}

// Asks the context to limit the step from the current position, then moves by the answer. The
// returned step can differ from the one passed in.
eng::Vector3 GameCharacter::ApplyStep(eng::Vector3 step) {
  eng::Transform& root = mTransform ? *mTransform : transform();
  eng::Vector3 v = Context().CheckPositionArea(*this, root.position(), step);
  root.Translate(v);
  return v;
}

// Turns the model and leaves the root alone. The root translates along its own axes, so turning it
// would bend every following step.
void GameCharacter::Face(eng::Vector3 dir, float dt) {
  if (!Spinner_Root) return;
  eng::Transform& model = Spinner_Root->transform();
  const eng::Quaternion goal = eng::Quaternion::LookRotation(dir);
  model.setRotation(eng::Quaternion::Slerp(model.rotation(), goal, kFacingFactor * dt));
}

void GameCharacter::MoveStep() {
  // Runs before the isDead test so that the test sees its outcome in the same frame, and before
  // the state test so that it also covers a character still in TopDown.
  CheckDeadZone();
  if (isDead) return;
  GameCharacterMovements* mv = gameCharacterMovements.get();
  // In TopDown the fall is left to physics and there is no steering.
  if (!mv || mv->CurrentState == Movement::TopDown) return;
  const float dt = static_cast<float>(eng::Time::deltaTime());
  switch (currentPlayerType) {
    case PlayerType::Player: MoveOwnPlayer(dt); break;
    case PlayerType::AI: MoveBot(dt); break;
    case PlayerType::OtherPlayer: MoveOtherPlayer(); break;
    default: break;
  }
}

void GameCharacter::MoveOwnPlayer(float dt) {
  eng::Transform& root = mTransform ? *mTransform : transform();
  // During a collision the spinner travels along moveDir as it stands: the stick and the dash are
  // not read, and the step is not passed through the area check.
  if (currentStateType == StateType::Collision) {
    eng::Vector3 v = moveDir * dt * speedPower;
    Face(v, dt);
    root.Translate(v);
    return;
  }
  const Movement state = gameCharacterMovements->CurrentState;
  const eng::StickState stick = Context().ReadStick();
  if (state == Movement::Battle) {
    // In Battle a released stick keeps the last direction, so the spinner never stops by letting
    // go. In the other states the stick's reading is taken over every frame, pressed or not.
    if (stick.pressed && (stick.x != moveDir.x || stick.y != moveDir.z)) moveDir = {stick.x, 0, stick.y};
  } else {
    moveDir = {stick.x, 0, stick.y};
  }
  Button_Action* button = Context().DashButton();
  const bool dashing = button && button->isRun;
  switch (Context().JoinRoomType()) {
    case RoomTypes::RoomType::FFA: {
      float speed = speedPower;
      if (dashing) {
        Play_Wind();
        // The free-for-all dash adds dashPower, while the 10 vs 10 dash below multiplies by it.
        // With speedPower 5 and dashPower 3 that is 8 here and 15 there, so the value has to be
        // tuned per mode.
        speed = speedPower + dashPower;
      }
      if (state == Movement::Battle) {
        // The turn equals the yaw of Battle_Rotation, so pushing the stick up moves away from the
        // camera: (0, 0, 1) becomes about (-0.71, 0, -0.71).
        eng::Vector3 v = eng::Quaternion::Euler(0, kScreenTurnDegrees, 0) * (moveDir * dt * speed);
        // The limit is applied before facing, so the model looks along the step actually taken.
        v = Context().CheckPositionArea(*this, root.position(), v);
        Face(v, dt);
        root.Translate(v);
      } else if (state == Movement::Sliding) {
        const float s = moveDir.x * dt * speedPower * kSlidingForceFactor;
        // The slide camera has a yaw of 180 degrees, which puts an unturned root's right on the
        // left of the screen; the minus makes stick right push to screen right.
        eng::Vector3 force = root.right() * -s;
        force = Context().CheckPositionArea(*this, root.position(), force);
        if (mRigidbody) mRigidbody->AddForce(force);
      }
      break;
    }
    case RoomTypes::RoomType::Team10v10: {
      eng::Vector3 v = moveDir * dt * speedPower;
      GameBalanceManager* balance = Context().Balance();
      // The pad boost is tested first, so pad and dash do not stack. Without balance data the
      // factor is 1 and the pace stays normal.
      if (IsMapSpeedUp) {
        Play_Wind();
        v = v * (balance ? balance->vs10_DashSpeed : 1.0f);
      } else if (dashing) {
        Play_Wind();
        v = v * dashPower;
      }
      ApplyStep(v);
      break;
    }
    default: break;
  }
}

void GameCharacter::MoveBot(float dt) {
  if (gameCharacterMovements->CurrentState != Movement::Battle) return;
  eng::Transform& root = mTransform ? *mTransform : transform();
  const eng::Vector3 pos = root.position();
  const eng::Vector3 moved = pos - BeforeAIPlayerDir;
  // Facing comes from the real movement since the last frame, so shoves count too. A zero
  // difference is skipped because it has no direction to look along.
  if (!(moved == eng::Vector3{0, 0, 0})) Face(moved, dt);
  // Holds a position despite its name. It is stored before this frame's step, so the next frame's
  // difference includes that step.
  BeforeAIPlayerDir = pos;
  if (currentStateType == StateType::Collision) {
    root.Translate(moveDir * dt * speedPower);
    return;
  }
  float speed = speedPower;
  if (gameCharacter_AI && gameCharacter_AI->isRun) {
    Play_Wind();
    speed = speedPower + dashPower;
  }
  // A bot's moveDir is used as a direction in the arena, without the screen turn that the player's
  // stick needs.
  ApplyStep(moveDir * dt * speed);
}

// Only turns the model; the position itself is set by CharacterTransformSync from the stream.
void GameCharacter::MoveOtherPlayer() {
  if (Context().JoinRoomType() != RoomTypes::RoomType::FFA) return;
  eng::Transform& root = mTransform ? *mTransform : transform();
  const eng::Vector3 pos = root.position();
  const eng::Vector3 moved = pos - BeforeOtherPlayerDir;
  if (!(moved == eng::Vector3{0, 0, 0})) Face(moved, static_cast<float>(eng::Time::deltaTime()));
  BeforeOtherPlayerDir = pos;
}

// ---- the dash pad and the wind -----------------------------------------------------------------------

void GameCharacter::Map_SpeedUp() {
  // Touching a pad again while boosted is ignored, so the boost is neither extended nor stacked.
  if (Context().JoinRoomType() != RoomTypes::RoomType::Team10v10 || IsMapSpeedUp) return;
  IsMapSpeedUp = true;
  Map_SpeedUpTimer.Dispose();
  GameBalanceManager* balance = Context().Balance();
  Map_SpeedUpTimer = eng::Timer::Once(
      balance ? balance->vs10_DashTime : 0.0, [this] { IsMapSpeedUp = false; }, eng::TimeKind::Scaled, this);
}

void GameCharacter::Play_Wind() {
  // The move step calls this on every dashing frame. The flag, set by the direct call below, lets
  // one message out per wind period instead of one per frame.
  if (!IsMine() || isPlay_Wind) return;
  PunRPC_Play_Wind();
  SendOthers(kPlayWind, {});
}

void GameCharacter::PunRPC_Play_Wind() {
  isPlay_Wind = true;
  if (currentPlayerType == PlayerType::Player) Context().PlaySound(CharacterContext::Sound::Wind);
  GameCharacterEffectController* fx = gameCharacterEffectController.get();
  if (fx) {
    ShowEffect(fx->fx_Dash.get(), true);
    if (CanDashAttack) ShowEffect(fx->fx_DashAtkUp.get(), true);
  }
  // Drops a pending end from an earlier wind, which would otherwise cut this one short.
  WindTimer.Dispose();
  WindTimer = eng::Timer::Once(
      kWindSeconds,
      [this] {
        if (GameCharacterEffectController* e = gameCharacterEffectController.get()) {
          if (e->fx_DashAtkUp) e->fx_DashAtkUp->gameObject()->SetActive(false);
          if (e->fx_Dash) e->fx_Dash->gameObject()->SetActive(false);
        }
        // Cleared outside the controller check, so a character without effects can still start its
        // next wind.
        isPlay_Wind = false;
      },
      eng::TimeKind::Scaled, this);
}

void GameCharacter::ShowEffect(eng::ParticleSystem* fx, bool restart) {
  if (!fx) return;
  fx->gameObject()->SetActive(true);
  if (restart) {
    fx->Stop(true);
    fx->Play();
  }
}
