#pragma once
// The networked battle character: one per spinner in a match (the own player, another player, a
// bot), with one copy on every client in the room. A copy is built from the 25-item character data
// that travels with its creation (CharacterData.h); the copy that owns the character (its player's
// client, or the master client for a bot) changes its state, applies each change through the same
// handler as the remote call, and sends the call to the other copies. Those copies accept a state
// call only from the character's owner.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "engine/values/Masked.h"
#include "game/net/RemoteCalls.h"
#include "game/types/RoomTypes.h"
#include "realtime/Value.h"

namespace eng {
class Collider;
struct Collision;
class ParticleSystem;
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
  // Remote calls of contact, damage, death and movement.
  static constexpr const char* kBeHit = "PunRPC_BeHit";
  static constexpr const char* kPlaySparkDashDamage = "PunRPC_Play_Spark_DashDamage";
  static constexpr const char* kDropStarPoint = "PunRPC_DropStarPoint";
  static constexpr const char* kDropJewel = "PunRPC_DropJewel";
  static constexpr const char* kSendLadderScore = "PunRPC_SendLadderScore";
  static constexpr const char* kSendKillCount = "PunRPC_SendKillCount";
  static constexpr const char* kAddDeadCount = "PunRPC_AddDeadCount";
  static constexpr const char* kPlayWind = "PunRPC_Play_Wind";
  // The room property counting the deaths of a free-for-all room.
  static constexpr const char* kDeadCount = "DeadCount";
  // The room property that turns every landing character into the golem.
  static constexpr const char* kGolemTime = "GolemTime";

  static constexpr const char* kNoName = "NoName";
  static constexpr double kShieldSeconds = 7.0;
  static constexpr double kWifiCheckSeconds = 10.0;
  static constexpr float kRaisedStatusBarY = 16.2f;
  // Below this height a character has fallen out of the arena.
  static constexpr float kDeadZoneY = -300.0f;
  static constexpr double kKnockBackSeconds = 0.1;
  static constexpr double kSparkSeconds = 1.0;
  static constexpr double kWindSeconds = 2.0;
  static constexpr double kIdleRemovalSeconds = 60.0;
  static constexpr double kBotRemovalSeconds = 2.0;
  // At most this many carried star points are dropped at a death (the count is mirrored from the
  // owner and is not trusted beyond it).
  static constexpr int kMaxDroppedStars = 1000;
  // At most this many jewels of one kind are dropped at a death.
  static constexpr int kMaxDroppedJewels = 100;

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
  // Whether this copy is placed by the room's state stream (a streamed character that another
  // client controls). Such a copy is a kinematic trigger whatever its arrival state: the stream
  // moves it, the physics neither pushes it nor lets it push.
  bool FollowsStream() const;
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

  // ---- movement ----
  // Subscribes the movement step to every frame unless it is subscribed already.
  void Move_Start();
  void Move_End();
  void Spin_Start() {}  // intended: starting the spin has no effect; Spin_End cancels SpinTimer
  void Spin_End();
  // One movement step: the dead-zone check, then the move of this copy by its player type, its
  // arrival state and the room type.
  void MoveStep();
  // Disables the sphere collider and stops the movement step.
  void StopController();
  // The dash pad boost of 10 vs 10 rooms.
  void Map_SpeedUp();
  void Play_Wind();
  void PunRPC_Play_Wind();

  // ---- contact and damage ----
  // The contact handler (every physics step of an overlap or a touch, on every copy).
  void OnTriggerStay(eng::Collider* other) override;
  void OnCollisionStay(const eng::Collision& c) override;
  void OnContact(eng::GameObject* other);
  // The own player's side of a contact with another player's copy: the hit is noted and sent to
  // that character's owner (who takes the damage and decides a knock-out). False when this is
  // not the own player or the other copy is this client's.
  bool HitRemote(GameCharacter& other);
  void BeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d);
  void SendBeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d, GameCharacter& other);
  void PunRPC_BeHit(eng::Vector3 dir, float power, float time, const std::string& enemyName, int d);
  // A hit sent by another client's attacker is taken only when this client could have seen it:
  // the damage at most the attacker's damage power times its dash factor as this copy knows them,
  // and the two copies within contact distance plus the lag the state stream may add. False, with
  // the reason, when refused.
  static constexpr float kHitLagTolerance = 6.0f;
  bool AcceptsHitFrom(const GameCharacter& attacker, int d, std::string* why) const;
  // The largest hit this copy of an attacker can deal (its damage with its dash bonus).
  int MaxHitDamage() const;
  // How far apart the two copies' colliders touch.
  float ContactDistance(const GameCharacter& other) const;
  // The knock-back.
  void CollisionOther(eng::Vector3 dir);
  // Takes energy, by room type; at zero energy the kill report and the death follow. An empty
  // enemyName names no attacker.
  void AddDamage(const std::string& enemyName, int d, bool IgnoringDefense);
  int CalcPlusDashDamage(int srcDamage);
  void Play_Spark();
  void Play_Spark_DashDamage();
  void PunRPC_Play_Spark_DashDamage();

  // ---- death, drops and ladder score ----
  void Dead();
  void Death() { currentStateType = StateType::Death; }
  void CheckDeadZone();
  void DropStarPoint();
  void PunRPC_DropStarPoint();
  void DropJewel();
  void PunRPC_DropJewel();
  void SendLadderScore(GameCharacter& killer, int myLadderScore);
  void PunRPC_SendLadderScore(int enemyLadderScore);
  void AddLadderScore_Win(int meLadderScore, int enemyLadderScore);
  void AddLadderScore_Lose(int meLadderScore, int enemyLadderScore);
  void PunRPC_SendKillCount();
  void AddDeadCount();
  void PunRPC_AddDeadCount();
  // The idle check of a bot (master client).
  void KillMe();

  // The characters this copy's own character exchanged hits with (owning copies only): the
  // victim's view and the actor that controlled it. A kill report (ladder score, kill count)
  // from a player is taken only when it comes from the controller of such a victim, once per
  // victim.
  struct HitVictim {
    int view = 0;
    int controller = 0;
    bool ladderTaken = false;
    bool killTaken = false;
  };
  std::vector<HitVictim> hitVictims;
  void NoteHit(const GameCharacter& victim);
  // Marks the report of one victim controlled by `sender` as taken; false when there is none
  // left to take.
  bool TakeVictimReport(int sender, bool ladder);
  // The drops of this life came already: the owner's repeats are refused. A respawn clears them.
  bool starDropTaken = false;
  bool jewelDropTaken = false;
  // The pending network removal of a dead bot.
  eng::Subscription RemoveTimer;

  // ---- received calls ----
  // The calls that copies of a character accept, with who may send each: the character's owner (the
  // master client for a bot), the master client, or the players the call names. Built once, in
  // CharacterCalls.cpp, from the parts of the character that take calls.
  static const CallTable<GameCharacter>& Calls();
  // Applies a received call when the service-reported sender may send it and its arguments have
  // exactly the expected types. False, with the reason, when it is refused; nothing changes then.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why = nullptr);
  // The senders that count for this copy: its controller and the master client of its room.
  CallSenders Senders() const;

 private:
  // The calls of contact, death and movement, added to the table when it is built.
  static void AddCombatCalls(CallTable<GameCharacter>& calls);
  static void AddStateCalls(CallTable<GameCharacter>& calls);
  friend CallTable<GameCharacter> BuildCharacterCalls();

  // The start of every creation: no state or slot yet, the player type, the dash values from the
  // balance, and a status bar with the rank and no stars.
  void BeginCreation();
  void CreateFreeForAll();
  void CreateTeam10vs10();
  // A 3 vs 3 character: player type, model, levels and stats, full energy and the spawn shield as
  // in the other rooms; crowns in place of stars on its status, its side from its slot (SetTeam),
  // and no player count (the crown race decides the end).
  void CreateTeam3vs3();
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

  // Movement of each player type.
  void MoveOwnPlayer(float dt);
  void MoveBot(float dt);
  void MoveOtherPlayer();
  // Passes a step through the movement limit and translates the root by the result.
  eng::Vector3 ApplyStep(eng::Vector3 step);
  // Turns the model toward a direction (a zero direction faces the default orientation).
  void Face(eng::Vector3 dir, float dt);
  // The kill report before the death (free-for-all and 10 vs 10 rooms).
  void KillReport(const std::string& enemyName);
  void DeadFreeForAll();
  void DeadTeam10vs10();
  void DeadTeam3vs3();
  // Takes d from the energy (saturating) and mirrors it; then the Defencer bot turns on the attacker.
  void TakeEnergy(const std::string& enemyName, int64_t d);
  void ShowEffect(eng::ParticleSystem* fx, bool restart);
  bool SendToController(const GameCharacter& target, const char* method, rt::ValueArray args);
};
