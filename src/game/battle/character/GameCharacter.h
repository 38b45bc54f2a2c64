#pragma once
// The networked battle character: one per spinner in a match (the own player, another player, a
// bot), with one copy on every client in the room. A copy is built from the 25-item character data
// that travels with its creation (CharacterData.h); the copy that owns the character (its player's
// client, or the master client for a bot) changes its state, applies each change through the same
// handler as the remote call, and sends the call to the other copies. Those copies accept a state
// call only from the character's owner.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "engine/values/Masked.h"
#include "game/match/RoomTypes.h"
#include "realtime/Value.h"

namespace eng {
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace eng
namespace rt {
struct Player;
struct RpcCall;
}  // namespace rt

class CharacterContext;
class CharacterNetView;
class GameCharacterStatusInfo;
class GameCharacter_AI;
class GameCharacterMovements;
class GameCharacterPhysics;
class SpinnerInfo;
class GameCharacterComboController;
class GameCharacterDestroyObjectController;
class GameCharacterLavaController;
class GameCharacterEffectController;
class GameCharacterTransformationController;

class GameCharacter : public eng::Component {
 public:
  enum class PlayerType { None = 0, AI = 1, Player = 2, OtherPlayer = 3 };
  enum class StateType { None = 0, Idle = 1, Battle = 2, Collision = 3, Death = 4 };
  using Team = RoomTypes::Team;

  // Remote calls of this part of the character.
  static constexpr const char* kSetNickName = "PunRPC_SetNickName";
  static constexpr const char* kSetClanName = "PunRPC_SetClanName";
  static constexpr const char* kSetMsg = "PunRPC_SetMsg";
  static constexpr const char* kSetLevel = "PunRPC_SetLevel";
  static constexpr const char* kSetEnergy = "PunRPC_SetEnergy";
  static constexpr const char* kSetCurrentStarPoint = "PunRPC_SetCurrentStarPoint";
  static constexpr const char* kSetTeamStarPoint = "PunRPC_SetTeamStarPoint";
  static constexpr const char* kSetTeam = "PunRPC_SetTeam";
  static constexpr const char* kSetCanDashAttack = "PunRPC_SetCanDashAttack";
  static constexpr const char* kSetNoWifi = "PunRPC_SetNoWifi";

  static constexpr const char* kNoName = "NoName";
  static constexpr double kShieldSeconds = 7.0;
  static constexpr double kWifiCheckSeconds = 10.0;
  static constexpr float kRaisedStatusBarY = 16.2f;

  // ---- the record, in declaration order, with the values of a new component ----
  PlayerType currentPlayerType = PlayerType::None;
  StateType currentStateType = StateType::None;
  eng::Vector3 moveDir{0, 0, 0};
  float spinPower = 3;
  float speedPower = 3;
  float dashPower = 2;
  float dashTime = 2;
  float dashDelayTime = 5;
  float collisionPower = 1;
  float collisionPowerTime = 0.1f;
  eng::MaskedInt attackLevel = 1;
  eng::MaskedInt lifeLevel = 1;
  eng::MaskedInt moveLevel = 1;
  eng::MaskedInt defLevel = 1;
  eng::MaskedInt ignoreDefLevel = 1;
  eng::MaskedInt dashTimeLevel = 1;
  eng::MaskedInt goldLevel = 1;
  eng::MaskedInt healingPlusLevel = 1;
  eng::MaskedInt dashAttackPlusLevel = 1;
  int currentLv = 1;
  int currentExp = 0;
  int currentStarPoint = 0;
  int currentEnergy = 0;
  int maxEnergy = 100;
  std::string NickName = kNoName;
  std::string ClanName;
  int currentDamagePower = 1;
  int currentDefencePower = 0;
  float currentIgnoreDef = 0;
  float currentAddDashTime = 0;
  int RankLevel = 0;
  float currentHealingPlus = 1;
  float currentDashAttackDamagePower = 1;
  int SpinnerGrade = 0;
  int SpinnerLevel = 1;
  int LadderScore = 0;
  std::string SpinnerID = "Spinner_80000";
  eng::Ref<eng::GameObject> Spinner;
  eng::Ref<eng::GameObject> Spinner_Root;
  eng::Transform* mTransform = nullptr;
  eng::Ref<GameCharacterStatusInfo> StatusInfo;
  eng::Ref<GameCharacter_AI> gameCharacter_AI;
  Team CurrentTeam = Team::None;
  int PlayerNum = -1;
  eng::MaskedInt crownPoint = 0;
  eng::MaskedInt teamStarPoint = 0;
  bool CanDashAttack = false;
  eng::Ref<eng::GameObject> AuraPartsRoot;
  eng::Ref<eng::SphereCollider> mSphereCollider;
  eng::Ref<GameCharacterMovements> gameCharacterMovements;
  eng::Ref<GameCharacterPhysics> gameCharacterPhysics;
  eng::Ref<eng::Rigidbody> mRigidbody;
  eng::Ref<SpinnerInfo> spinnerInfo;
  eng::Ref<GameCharacterComboController> gameCharacterComboController;
  eng::Ref<GameCharacterDestroyObjectController> gameCharacterDestroyObjectController;
  eng::Ref<GameCharacterLavaController> gameCharacterLavaController;
  eng::Ref<GameCharacterEffectController> gameCharacterEffectController;
  eng::Ref<GameCharacterTransformationController> gameCharacterTransformationController;
  eng::Subscription CheckWifiTimer;
  eng::Subscription CollisionOtherTimer;
  bool isDead = false;
  eng::Subscription SpinTimer;
  eng::Subscription MoveTimer;
  eng::Vector3 BeforeOtherPlayerDir{0, 0, 0};
  eng::Vector3 BeforeAIPlayerDir{0, 0, 0};
  eng::Vector3 RotateAuraPartsDir{0, 0, 0};
  bool isUpRotate = true;
  eng::Subscription ShieldTimer;
  bool isShield = true;
  eng::Subscription SparkTimer;
  eng::Subscription SparkTimer_DashDamage;
  eng::Subscription WindTimer;
  bool isPlay_Wind = false;
  eng::Subscription KillMeTimer;
  int KillMe_BeforeEnergy = 0;
  int KillMe_AfterEnergy = 0;
  eng::Subscription Map_SpeedUpTimer;
  bool IsMapSpeedUp = false;

  // ---- networking ----
  // The character's networked identity, and the game it belongs to (set by its creator).
  eng::Ref<CharacterNetView> photonView;
  CharacterContext* context = nullptr;
  // The character data this copy was created with.
  rt::ValueArray instantiationData;
  // The aura model made at creation, if any.
  eng::Ref<eng::GameObject> AuraParts;

  CharacterContext& Context() const;
  // Whether this copy owns the character (its player's client; the master client for a bot).
  bool IsMine() const;
  int ViewID() const;

  // ---- creation and removal ----
  // The creation handler: builds this copy from its character data, per room type.
  void OnNetInstantiate();
  // The tear-down.
  void OnDestroy() override;
  // The aura trails the character's motion.
  void LateUpdate() override;
  // The re-send to a player who joined the room (owning copy only).
  void OnPlayerEnteredRoom(const rt::Player& p);

  // ---- stats ----
  void SetPowerBaseLevel();
  void SetAuraParts();
  void RotateAuraParts();
  // The 10 vs 10 size from the current level; returns the scale factor.
  float SetTeam10vs10Size();

  // ---- state to the other copies ----
  void SetNickName(const std::string& nick);
  void SetClanName(const std::string& nick);
  void SetGameMsg(const std::string& text);
  void SetLevel(int level);
  void SetEnergy(int energy);
  void SetCurrentStarPoint(int starCount);
  void SetTeamStarPoint(int value);
  void SetTeam(int index);
  void SetCanDashAttack(bool canDashAttack);
  void SetNoWifi(bool isEnable);
  void SetScoreText();
  // ---- to one joined player ----
  void SetNickName(const rt::Player& p, const std::string& nick);
  void SetClanName(const rt::Player& p, const std::string& nick);
  void SetEnergy(const rt::Player& p, int energy);
  void SetLevel(const rt::Player& p, int level);
  void SetCurrentStarPoint(const rt::Player& p, int starCount);
  void SetTeam(const rt::Player& p, int index);
  void SetTeamStarPoint(const rt::Player& p, int value);

  // ---- remote-call handlers ----
  void PunRPC_SetNickName(const std::string& nick);
  void PunRPC_SetClanName(const std::string& nick);
  void PunRPC_SetMsg(const std::string& text);
  void PunRPC_SetLevel(int level);
  void PunRPC_SetEnergy(int energy);
  void PunRPC_SetCurrentStarPoint(int count);
  void PunRPC_SetTeamStarPoint(int count);
  void PunRPC_SetTeam(int slot);
  void PunRPC_SetCanDashAttack(bool flag);
  void PunRPC_SetNoWifi(bool flag);

  // ---- signal check, shield, recent players ----
  void CheckWifi();
  void StopCheckWifi();
  void Play_Shield();
  void SaveGameFriendData();

  // ---- movement (driven by the movement code) ----
  void Move_Start();
  void Move_End();
  void Spin_End();

  // ---- received calls ----
  // Who may send a call: the character's owner (the master client for a bot), the master client,
  // or any player.
  enum class CallFrom { Owner, Master, Anyone };
  using CallHandler = std::function<void(GameCharacter&, const rt::ValueArray& args)>;
  // Adds a call that copies of a character accept (the state calls of this file are built in).
  static void RegisterCall(const std::string& method, CallFrom from, CallHandler handler);
  static bool HasCall(const std::string& method);
  // Applies a received call when the service-reported sender may send it and its arguments have
  // the expected types. False, with the reason, when it is refused; nothing changes then.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why = nullptr);

  // Argument readers for call handlers: the exact type at index i, or rt::TypeError.
  static int ArgInt(const rt::ValueArray& args, size_t i);
  static bool ArgBool(const rt::ValueArray& args, size_t i);
  static const std::string& ArgString(const rt::ValueArray& args, size_t i);

 private:
  struct CallEntry {
    CallFrom from;
    CallHandler handler;
  };
  static std::map<std::string, CallEntry>& Calls();

  void CreateFreeForAll();
  void CreateTeam10vs10();
  void ReadPlayerType();
  void ReadCommonItems(bool team10vs10);
  void ReadPlayerItems(bool team10vs10);
  void ReadBotItems(bool team10vs10);
  // marker: 1 shows the ground marker, -1 hides it, 0 leaves it.
  void MakeSpinnerModel(int skin, int marker);
  void CompleteCreation(bool team10vs10);
  void CreationEpilogue();
  void ShowJoinMessage();
  bool SendOthers(const char* method, rt::ValueArray args);
  bool SendTo(const rt::Player& p, const char* method, rt::ValueArray args);
  const rt::Value& Item(int index) const;
  void ApplyTeamLook();
  void SetStarLabel(int count);
  void SetName(const std::string& nick);
};
