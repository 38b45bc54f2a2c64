#pragma once
// The arrival of a character in a match and the physics of each arrival state: it drops in from
// above (TopDown), slides down onto the arena (Sliding) and lands (Battle). The owner mirrors each
// state to the other copies with "PunRPC_SetState"; a copy also gets there through its own ground
// contacts. The own player's copy sets up the battle camera for each state.
//
// CharacterTransformSync keeps a copy that this client does not control where the state stream
// of the room service puts it, and publishes the controlling copy's position. Such a copy is a
// kinematic trigger in every state: the stream moves it and the contact rules still see it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "game/battle/world/BattleGeometry.h"

namespace eng {
class Camera;
class Rigidbody;
}  // namespace eng
namespace rt {
struct Player;
}
class GameCharacter;

class GameCharacterMovements : public eng::Component {
 public:
  enum class State { TopDown = 0, Sliding = 1, Battle = 2 };
  static constexpr const char* kSetState = "PunRPC_SetState";
  static constexpr const char* kSlidingGround = "Sliding_Ground";
  static constexpr const char* kBattleGround = "Battle_Ground";
  static constexpr float kBattleHeight = BattleGeometry::kLandedHeight;
  static constexpr float kBattleRigSpeed = 15.0f;

  eng::Ref<GameCharacter> gameCharacter;
  State CurrentState = State::TopDown;

  bool TopDown_IsOrthographic = false;
  float TopDown_fieldOfView = 60;
  eng::Vector3 TopDown_Position{0, 18, 15};
  eng::Vector3 TopDown_Rotation{35, 180, 0};
  bool Battle_IsOrthographic = true;
  float Battle_fieldOfView = 33;
  eng::Vector3 Battle_Position{80, 105, 80};
  eng::Vector3 Battle_Rotation{45, 225, 0};
  eng::Ref<eng::Camera> mainCamera;
  // How often Init ran.
  int initCount = 0;

  // Takes the battle camera for the own player, then enters TopDown.
  void Init();
  void SetTopDown();
  void SetSliding();
  void SetBattle();
  // Owner only: sets the state and mirrors it to the other copies.
  void SetState(int state);
  // 2 lands, 1 slides; anything else is ignored.
  void PunRPC_SetState(int state);
  // The owner tells a joined player the state it has reached.
  void OnPlayerEnteredRoom(const rt::Player& p);
  // A contact with a ground object (every copy).
  void OnGroundContact(const std::string& objectName);

 private:
  bool IsOwnPlayer() const;
  void SetCamera(bool orthographic, float view, eng::Vector3 position, eng::Vector3 rotation);
};

class GameCharacterPhysics : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  eng::Ref<eng::Rigidbody> ridgidbody;
  // The force added every physics step outside the Battle state, and its value per state.
  eng::Vector3 Add_G{0, 0, 0};
  eng::Vector3 AddForce_TopDown{0, 0, 0};
  eng::Vector3 AddForce_Sliding{0, 0, 0};
  eng::Vector3 AddForce_Battle{0, 0, 0};
  // The push when sliding starts, from an offset of the character.
  float explosionForce = 0;
  eng::Vector3 explosionPosition{0, 0, 0};
  float explosionRadius = 0;
  // The physics-step force and the per-frame rock roll run while these are armed.
  bool fixedTimer = false;
  eng::Subscription rotateTimer;
  eng::Vector3 beforePosition{0, 0, 0};
  float MaxSpeed = 50;
  int initCount = 0;

  // (Re)arms the physics-step force and the rock roll.
  void Init();
  void SetPhysics_TopDown();
  void SetPhysics_Sliding();
  void SetPhysics_Battle();
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RollRock();
  eng::Rigidbody* Body();
  // Dynamic with gravity, or kinematic for a copy that follows the state stream.
  void SetDynamic();
};

// On every character template: the state stream of the character's network object.
class CharacterTransformSync : public eng::Component {
 public:
  eng::Ref<GameCharacter> gameCharacter;
  // The position the network object was created at; the copy keeps its own position until the
  // stream brings another.
  void Begin(eng::Vector3 creationPosition) { last_ = creationPosition; }
  // The copy of another client takes the streamed position.
  void Update() override;
  // The controlling copy publishes its position.
  void LateUpdate() override;

 private:
  eng::Vector3 last_{0, 0, 0};
};
