#pragma once
// The online side of the match connection: the connection settings, the lobby matchmaker that
// picks a room from the service's room list by ladder level and mode (or creates one, or joins a
// friend's room by name), and what happens when the own room cannot be created.
//
// Room names carry the matchmaking data in four fields joined by "_":
//   <room type name>_<map number>_<room level>_<identity>
// e.g. "FFA_0_1200_k3x97". The identity is a random token of the device id's length followed by
// the creation second; it tells rooms apart for the played-room list and the join by name. Only
// names with exactly these four fields, the map number and the level being decimal integers, take
// part in matchmaking; other rooms on the list are passed over.
//
// The choice itself (ChooseRoom) is a plain function of the room list and the player's data, so it
// can be tested with scripted lists. RoomMatchmaker is the component on the network manager's
// object that plugs the connection and the matchmaker into Zarq_NetworkManager. It listens to the
// manager's room client; a client given to the manager from outside (UseRoomClient) must not be
// serviced any more once the manager's object is gone.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/match/Zarq_NetworkManager.h"
#include "game/types/RoomTypes.h"
#include "realtime/RoomClient.h"

// ---- room names -------------------------------------------------------------------------------------------

struct RoomNameFields {
  std::string type;      // field 0: "FFA", "Team10v10" or "Team3v3"
  int mapType = 0;       // field 1
  int level = 0;         // field 2
  std::string identity;  // field 3
};

namespace RoomNames {
// The fields of a name split at "_"; nothing unless there are exactly four, fields 1 and 2 are
// decimal integers and field 0 and 3 are not empty.
std::optional<RoomNameFields> Parse(const std::string& name);
// Field 3 of a name split at "_"; nothing when the name has fewer than four fields.
std::optional<std::string> Identity(const std::string& name);
// A decimal integer: an optional '-' and 1 to 9 digits (so that it fits 32 bits).
std::optional<int> ParseDecimal(const std::string& text);
}  // namespace RoomNames

// ---- the choice -------------------------------------------------------------------------------------------

// What a pass of the matchmaker knows.
struct MatchmakerInput {
  RoomTypes::RoomType roomType = RoomTypes::RoomType::FFA;
  RoomTypes::MapType mapType = RoomTypes::MapType::FFAMap1;
  Zarq_NetworkManager::FindType findType = Zarq_NetworkManager::FindType::Join;
  int ownLevel = 0;                          // `MySumLevel`
  int playerCountUser = 6;                   // the room size of matchmaking and of a new room
  int friendPlayerCount = 6;                 // the size of a room made to play with friends
  std::string createRoomName;                // `CreateRoomName`
  std::string joinRoomName;                  // `JoinRoomName`
  std::vector<std::string> ladderGroup;      // upper bounds of the ladder groups, in balance order
  std::optional<std::string> joinRoomScore;  // balance "JoinRoomScore" as stored
  std::vector<std::string> playedRoomList;
};

// One room that passed the filter of a pass (`Zarq_NetworkManager.FindRoomData`).
struct FindRoomData {
  rt::RoomInfo roomInfo;
  std::string name;
  int roomLevel = 0;
  int diffLevel = 0;
  RoomTypes::MapType mapType = RoomTypes::MapType::FFAMap1;
};

// The one request a pass ends with.
struct MatchDecision {
  enum class Action { Create, Join };
  Action action = Action::Create;
  // Join: the room name. Create: the name to give, or empty for a name made from the own level.
  std::string roomName;
  int roomSize = 0;  // Create only
  // A 10 vs 10 join adopts the joined room's map.
  std::optional<RoomTypes::MapType> adoptMap;
  // A failure to report (a friend's room name without an identity), with the open room names seen.
  std::string report;
  std::vector<std::string> hints;
  // Which rule decided, for the log and the tests: "create:empty", "create:ladder", "join:best",
  // "join:close", "join:name", "join:name-unchanged", "create:friends".
  std::string rule;
};

// Draws a uniform integer in [a, b) (b > a).
using DrawFn = std::function<int(int a, int b)>;

// The candidates of a Join pass of the mode, sorted by level difference (ties keep list order).
std::vector<FindRoomData> Candidates(const std::vector<rt::RoomInfo>& rooms, const MatchmakerInput& in);
// The exchange sort of the candidates by diffLevel.
void SortCandidates(std::vector<FindRoomData>& candidates);
// The close-room rule: a uniform position among the leading candidates within the join score of
// the own level (the first candidate when none is). An unreadable join score counts as 0.
size_t CloseRoomIndex(const std::vector<FindRoomData>& sorted, const std::optional<std::string>& joinRoomScore,
                      const DrawFn& draw);
// A whole pass.
MatchDecision ChooseRoom(const std::vector<rt::RoomInfo>& rooms, const MatchmakerInput& in, const DrawFn& draw);

// ---- the connection ---------------------------------------------------------------------------------------

// What the connection is made from.
struct ConnectionInput {
  std::string host = "127.0.0.1";
  int port = 5055;
  std::string appId;
  std::string nickName;
  int gameServerVersion = 1;
  std::string sceneName;
  int multiplayerBGTimeoutSeconds = 60;
  bool iOS = false;
  std::optional<std::string> photonProtocolForiOS;  // balance "PhotonProtocolForiOS"
  int appVersionCode = 1;
  bool korean = false;
};

struct ConnectionPlan {
  rt::ConnectSettings settings;
  bool tcp = false;  // the transport the service would be asked for (our service speaks UDP)
  int sendRate = 20;
  int serializationRate = 10;
};

// The connection settings: lobby joined automatically, 20 sends and 10 state samples a second,
// the background time-out, TCP on iOS below the balance's build code, the Korean region for a
// Korean system language (else the best region), and the version text made of the game-server
// version and the scene name.
ConnectionPlan MakeConnectionPlan(const ConnectionInput& in);

inline constexpr const char* kRegionKorea = "kr";
inline constexpr const char* kRegionBest = "best";

// ---- the component ----------------------------------------------------------------------------------------

// The game's data that the matchmaker reads; the defaults go through the root objects.
class MatchmakerData {
 public:
  virtual ~MatchmakerData() = default;
  virtual std::optional<std::string> BalanceText(const std::string& key);
  // `CharacterBalanceDataManager.GetPlayerCount().User`; throws when the balance has none.
  virtual int PlayerCountUser();
  virtual int FriendPlayerCount();
  virtual ConnectionInput Connection();
  // `TXSceneManager.SetLoadingView`.
  virtual void SetLoadingView(bool on);
  // Tells the player that the room for the match could not be made.
  virtual void ShowCreateFailed();
  // `MapLoadPosition.SetMapType_Team10vs10`.
  virtual void SetMapType_Team10vs10(RoomTypes::MapType map);
  virtual void Report(const std::string& message, const std::vector<std::string>* hints);
  virtual void Log(const std::string& line);
  virtual int Draw(int a, int b);
};

class RoomMatchmaker : public eng::Component, public rt::RoomListener {
 public:
  // Upper bounds of the ladder groups, read at every connection.
  std::vector<std::string> ladderGroup;
  // Read by nothing.
  int setUserTurn = -1;
  // What the last pass decided (for the log and the tests).
  MatchDecision lastDecision;
  int passes = 0;

  // The data of this game; the root objects' when unset.
  MatchmakerData* data = nullptr;
  MatchmakerData& Data();

  // Plugs the connection and the matchmaker into the manager and listens to its room client.
  void Install(Zarq_NetworkManager& manager);

  // `Zarq_NetworkManager.ConnectServer`: room size, ladder groups and the connection. Throws when
  // the balance values it needs are missing.
  void ConnectServer(Zarq_NetworkManager& manager);
  // One pass over a room list.
  void OnRoomList(Zarq_NetworkManager& manager, const std::vector<rt::RoomInfo>& rooms);
  // Carries out a decision on the manager's room client.
  void Apply(Zarq_NetworkManager& manager, const MatchDecision& decision);

  // The own room could not be created (free-for-all and 10 vs 10): the overlay goes, the player
  // is told, and the connection is closed so that no later room list starts a match unasked.
  void onCreateRoomFailed(rt::ErrorCode code, const std::string& message) override;

  void OnDestroy() override;

 private:
  eng::Ref<Zarq_NetworkManager> manager_;
  rt::RoomClient* listening_ = nullptr;
};

// The matchmaker of a manager (added to its object on first use).
RoomMatchmaker& MatchmakerOf(Zarq_NetworkManager& manager);
