#pragma once
// The free-for-all phase machine of the master client. A free-for-all match has no clock: the
// master drives it through nine phases, a short start (Start), five lava cycles in each of which
// one more lava area is announced by its danger marker and then flooded (Lock_1 to Lock_5), a
// last cycle that floods one more area and turns every spinner into a golem (Lock_All), and the
// final fight with the room closed to newcomers (FightTime).
//
// With T the balance value "ProhibitedAreaTime" (20 s) and Start entered at 0: Lock_n begins at
// 10 + (n - 1) T, shows its marker at n T and floods at 10 + n T; the golem step comes 10 s into
// Lock_All; FightTime begins at 10 + 6 T.
//
// Only the master decides. It keeps the phase in the room property "FFAModeState" (and each
// flooded area in "OpenLava_<i>", the golem cycle in "GolemTime") so that a client that becomes
// master resumes the machine, mirrors every step to the other copies by remote calls, and sends
// the phase and the flooded areas to each player who joins late. The calls are accepted only from
// the master client, with their phase and area indices checked.
//
// The bot fill reads the phase and stops making bots in FightTime; the breakable-object spawner
// reads it too. The callbacks act in free-for-all rooms only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "game/net/RemoteCalls.h"
#include "game/types/RoomTypes.h"
#include "realtime/RoomClient.h"

class Map_X;
class GroundItemManager;
class GameCharacter;

// What the phase machine of one game asks of the game around it; the defaults go through the
// battle root (its map, item containers, character containers, messages and upkeep).
class FFAModeContext {
 public:
  virtual ~FFAModeContext() = default;
  // The room client; the network manager's when unset.
  rt::RoomClient* room = nullptr;
  virtual rt::RoomClient* Room();
  // Whether a room client this machine listens to is still there (at tear-down).
  virtual bool RoomAlive(const rt::RoomClient* client);
  virtual RoomTypes::RoomType JoinRoomType();
  virtual Map_X* Map();
  virtual GroundItemManager* Items();
  // The own, other-player and bot containers.
  virtual std::vector<eng::GameObject*> CharacterContainers();
  virtual std::optional<std::string> BalanceText(const std::string& key);
  // `GameMessageText.Show_DecreaseMap`.
  virtual void ShowDecreaseMap();
  // `MasterClientManager.MakeAIs`, the last bot fill.
  virtual void MakeAIs();
  // `GameCharacterTransformationController.Transform_Golem`.
  virtual void TransformGolem(GameCharacter& gc);
  virtual bool IsLog();
  // A console line (always written).
  virtual void Print(const std::string& line);
};

class MasterClientManager_FFAMode : public eng::Component, public rt::RoomListener {
 public:
  enum class State {
    None = 0,
    Start = 1,
    Lock_1 = 2,
    Lock_2 = 3,
    Lock_3 = 4,
    Lock_4 = 5,
    Lock_5 = 6,
    Lock_All = 7,
    FightTime = 8
  };
  static const char* StateName(State s);

  // One lava area: its object and its index in the map's list.
  struct DataIsNotOpne {
    eng::Ref<eng::GameObject> item;
    int idx = -1;
  };

  static constexpr const char* kFFAModeState = "FFAModeState";
  static constexpr const char* kOpenLavaPrefix = "OpenLava_";
  static constexpr const char* kGolemTime = "GolemTime";
  static constexpr const char* kNextState = "PunRPC_NextState";
  static constexpr const char* kSelectDangerPoint = "PunRPC_SelectDangerPoint";
  static constexpr const char* kShowDangerPoint = "PunRPC_ShowDangerPoint";
  static constexpr const char* kShowDangerArea = "PunRPC_ShowDangerArea";
  static constexpr const char* kChangeGolem = "PunRPC_ChangeGolem";
  static constexpr const char* kSyncData = "PunRPC_SyncData";
  static constexpr double kStateSeconds = 10.0;
  static constexpr double kMarkerLead = 10.0;
  static constexpr float kLavaDepth = -3.0f;
  static constexpr float kLavaRiseSeconds = 2.0f;

  // ---- the record, in declared order ----
  double timeScale = 20.0;
  eng::Subscription GameTimer;
  eng::Subscription DangerTimer;
  std::optional<DataIsNotOpne> selectLavaArea;
  eng::Subscription StateTimer;
  State CurrentState = State::None;

  // The scene view the calls travel on.
  int viewId = 2;
  // The game this machine belongs to; the battle root's when unset.
  FFAModeContext* context = nullptr;
  FFAModeContext& Context();

  // ---- operations ----
  // At the start of a free-for-all match: back to None, the cycle length read again, and any
  // timer of an earlier match stopped.
  void Init();
  void NextState();
  void Run_State();
  void DangerTime_Start();
  void DangerTime_Stop();
  void SelectDangerPoint();
  void ShowDangerPoint();
  void ShowDangerArea();
  void SetRoomPropertieFFAModeState();
  void SetRoomPropertie_OpenLava(int idx);
  void SetRoomPropertieGolemTime();
  void ChangeGolem();
  // The orbs go, then the golem transformation.
  void GolemStep();

  // ---- remote-call handlers ----
  void PunRPC_NextState(int CurrentState_int);
  void PunRPC_SelectDangerPoint(int _idx);
  void PunRPC_ShowDangerPoint(int _idx);
  void PunRPC_ShowDangerArea(int _idx);
  void PunRPC_ChangeGolem();
  void PunRPC_SyncData(int CurrentState_int, const std::string& openLavas_Str);

  // The calls of the phase machine's scene view, all from the master client.
  static const CallTable<MasterClientManager_FFAMode>& Calls();
  // A call that reached this machine's scene view: accepted only from the master client, with its
  // arguments checked; false (with the reason) refuses it. Refusals are counted in refusedCalls.
  CallRefusal Receive(const CallSenders& who, const rt::RpcCall& call, std::string* why);
  bool ReceiveCall(const rt::RpcCall& call, std::string* why);

  // Hears the master changes and the players who join through this client.
  void Listen(rt::RoomClient& client);
  void Unlisten();
  void onMasterClientSwitched(const rt::Player& newMaster) override;
  void onPlayerEntered(const rt::Player& player) override;

  void OnDestroy() override;

  // The flooded areas of a map as the sync call carries them: "[0,3]".
  static std::string OpenLavaList(const Map_X& map);
  // The list read back; nothing for malformed text or an index outside 0 .. count - 1.
  static std::optional<std::vector<int>> ParseOpenLavaList(const std::string& text, int count);

  // Refused calls (for the tests and the log).
  int refusedCalls = 0;

 private:
  bool IsMaster();
  bool InFreeForAllRoom();
  void SendOthers(const char* method, rt::ValueArray args);
  void Log(const std::string& line);
  // The flooding of an area on this copy: the message, the marker off, the area on and rising,
  // the breakables standing on its points asked to go (and, on the master, its star points).
  void FloodArea(int idx, bool master);
  bool ValidArea(int idx);
  void ResumeAsMaster();

  rt::RoomClient* listening_ = nullptr;
  eng::Subscription resume_;
};
