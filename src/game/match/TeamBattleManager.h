#pragma once
// 3 vs 3 team matching (`GamePlay.teamBattleManager`). Six players meet in one room and split into
// Red (slots 0, 1, 2) and Blue (slots 3, 4, 5), balanced by the strength each publishes as its
// player property "MyLevel". The master client watches the room every 0.5 s, shows how many
// players were found, and once six are there and all have published their strength it assigns
// the slots, publishes them with "State" = "GameStart" in one room-property write, closes and
// hides the room and tells every copy to start. Fewer than six players for 30 s gives up: back to
// the menu, disconnected, the no-match popup.
//
// During the match the same component carries crown drops to the master client, which makes the
// crowns. A drop is accepted only from the owner of a character that carries crowns and only up to
// what it carries; the master then takes the crowns from that character and lowers its team's
// count on every copy.
//
// The component is a scene view: its calls travel under TeamBattleViews::kTeamBattleManager.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Subscription.h"
#include "engine/math/Vector.h"
#include "game/net/RemoteCalls.h"
#include "game/types/RoomTypes.h"
#include "realtime/Protocol.h"
#include "realtime/Value.h"

namespace rt {
struct Player;
struct RpcCall;
}  // namespace rt
class Map_TeamBattle3vs3;
class TeamBattleContext;

// One room property to write.
struct CPropertyData {
  std::string Key;
  std::string Data;
  bool operator==(const CPropertyData&) const = default;
};

// One player of the room in the slot assignment.
struct DataPlayerLevel {
  int player = 0;  // the player's actor number
  int level = 0;
  int position = -1;
};

class TeamBattleManager : public eng::Component {
 public:
  enum class State { None = 0, Ready = 1, MatchComplete = 2, GameStart = 3 };
  using Team = RoomTypes::Team;

  static constexpr const char* kSetScanUserCount = "PunRPC_SetScanUserCount";
  static constexpr const char* kAllUserMatchGameStart = "PunRPC_AllUserMatchGameStart";
  static constexpr const char* kSpawnCrown = "PunRPC_SpawnCrown";
  static constexpr const char* kMyLevel = "MyLevel";
  static constexpr const char* kState = "State";
  static constexpr const char* kStateReady = "Ready";
  static constexpr const char* kStateGameStart = "GameStart";
  static constexpr const char* kSlotPrefix = "Player_";
  static constexpr const char* kCrownTemplate = "Crown";
  static constexpr int kPlayers = 6;
  static constexpr double kScanSeconds = 0.5;
  static constexpr double kGiveUpSeconds = 30.0;
  static constexpr double kStartPollSeconds = 0.1;
  static constexpr float kCrownScatter = 2.0f;
  // The out-game upgrade levels that make a player's strength.
  static constexpr int kStrengthLevels[8] = {0, 1, 2, 5, 6, 7, 8, 9};

  State CurrentState = State::None;
  eng::Ref<Map_TeamBattle3vs3> map_TeamBattle3vs3;
  Team CurrentTeam = Team::None;
  int PlayerNum = -1;
  eng::Subscription ScanUsersTimer;
  eng::Subscription CheckPopupCloseTimer;
  // The wait of this copy for the room's "State" to read "GameStart".
  eng::Subscription WaitGameStartTimer;

  TeamBattleContext* context = nullptr;
  TeamBattleContext& Context() const;

  // Back to idle: no state, no team, no slot, no timers.
  void Reset();
  // Publishes the own strength as the player property "MyLevel".
  void SetMyLevelProperty();
  // Starts the scan (every copy; only the master's ticks act).
  void ScanUsers();
  // (Re)arms the 30 s give-up timer.
  void CheckPopupClose();
  // Gives up now: back to the menu, searching popup hidden, disconnected, no-match popup.
  void CheckPoupClose_Force();
  // Master client: writes the entries that are new or changed; publishes only when one is.
  void SetRoomCustomProperties(const std::vector<CPropertyData>& datas);
  void SetScanUserCount(int count);
  void PunRPC_SetScanUserCount(int count);
  void AllUserMatchGameStart();
  void PunRPC_AllUserMatchGameStart();
  void TeamGameStart();
  // This copy's start of the match once the slots are published: the own slot, the map's
  // spawners, the crown display and the clock.
  void StartMatch();
  // The own slot from the room's "Player_" properties: team, slot number, start position.
  void SetMyPostion();
  // Asks the master client to drop `count` crowns around `pos`.
  void SpawnCrown(eng::Vector3 pos, int count);
  // Master client: the drop asked for by `sender`, checked against what its characters carry.
  // Returns the number of crowns made.
  int PunRPC_SpawnCrown(int sender, eng::Vector3 pos, int count);
  // The 3 vs 3 map of the scene.
  void FindMapRoot();
  void LogRoomCustomProperties();

  // The calls of the team manager's scene view.
  static const CallTable<TeamBattleManager>& Calls();
  // Applies a received call when its sender may send it and its arguments are sound; false, with
  // the reason, when it is refused.
  bool ReceiveCall(const rt::RpcCall& call, std::string* why = nullptr);

  // The slot assignment for exactly six players given in the room's player-list order: each gets
  // its `position`. Sorted by level with the exchange sort, the weakest and strongest form the
  // Red pair (slots 0, 1), the second weakest and second strongest the Blue pair (slots 3, 4), and
  // the stronger middle player joins the pair with the lower sum (Red on equal sums) unless the
  // middle levels are equal. Returns the players in sorted order.
  static std::vector<DataPlayerLevel> AssignSlots(std::vector<DataPlayerLevel> players);
  // The team of a slot: Red for 0 to 2, Blue for 3 to 5, None otherwise.
  static Team TeamOfSlot(int slot);

  void OnDestroy() override;

 private:
  void ScanTick(int& lastCount);
  bool Send(const char* method, rt::RpcTarget target, rt::ValueArray args);
};
