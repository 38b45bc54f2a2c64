#pragma once
// The match's link to the room service, on the battle root (`GamePlay.zarq_NetworkManager`). It
// holds the game mode of the whole system (JoinRoomType), the map and the way the next room is
// entered, owns the room client with the match's object and scene-view handling, and reacts to
// the service's notifications: joined room, failures, master-client change, ownership requests
// and disconnection.
//
// An offline match switches the client's offline mode on (StartOffline); the service then
// reports connected-to-master, the random join enters the local room, and the joined-room
// handling is the same as online. The online connection and the lobby matchmaker plug in through
// `connectOnline` and `onRoomList`; without them an online start reports that it cannot connect.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "game/types/RoomTypes.h"
#include "realtime/RoomClient.h"

class MatchNetwork;

class Zarq_NetworkManager : public eng::Component, public rt::RoomListener {
 public:
  using RoomType = RoomTypes::RoomType;
  using MapType = RoomTypes::MapType;
  enum class FindType { Create = 0, Join = 1, JoinName = 2 };

  static const char* RoomTypeName(RoomType type);

  // ---- the record ----
  bool TransferOwnershipOnRequest = true;
  RoomType JoinRoomType = RoomType::FFA;
  MapType CurrentMapType = MapType::FFAMap1;
  FindType CurrentFindType = FindType::Join;
  std::string CreateRoomName;
  std::string JoinRoomName;
  int playerCountUser = 6;
  std::vector<std::string> playedRoomList;
  eng::Subscription CheckDestroyBufferTimer;

  // ---- what the online matchmaker plugs in ----
  // Connects to the service with the game's settings (the ghost-name reply calls it).
  std::function<void(Zarq_NetworkManager&)> connectOnline;
  // A room-list update while in the lobby.
  std::function<void(Zarq_NetworkManager&, const std::vector<rt::RoomInfo>&)> onRoomList;
  // The 3 vs 3 reactions (create failure, joined room, master change).
  std::function<void(Zarq_NetworkManager&)> team3vs3CreateFailed;
  std::function<void(Zarq_NetworkManager&)> team3vs3MasterChanged;

  Zarq_NetworkManager();
  ~Zarq_NetworkManager() override;

  // The room client of the match: the one given with UseRoomClient, else the component's own.
  rt::RoomClient& Room();
  // Uses another client (a test's, or one the matchmaker set up); before the first match.
  void UseRoomClient(rt::RoomClient* client);
  MatchNetwork& Network();

  // ---- operations ----
  // The offline start: the client's local offline mode.
  bool StartOffline();
  // Ends the room of a match left before its game over: the offline room ends with its networked
  // objects, an online one with a disconnect (a leaving asked for, so no server-error popup).
  // Nothing when no room is held.
  void EndKeptRoom();
  void ConnectServer();
  int MySumLevel();
  std::string MakeRoomName(int sumLevel);
  void CreateRoom(int userCount);
  void CreateRoom(int userCount, const std::string& roomName);
  // Removes a networked scene object (a character or a ground item) from the room when this copy
  // owns it and the service created it; false otherwise.
  bool Destroy(eng::GameObject* object);
  // Asks the room to remove it whoever owns it (the room still takes it only from its owner or
  // the master client).
  bool DestroyForce(eng::GameObject* object);
  // The view id of a networked scene object; 0 when it is none.
  static int NetworkViewId(eng::GameObject* object);

  // ---- the component ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- the service's notifications ----
  void onConnectedToMaster() override;
  void onConnectFailed(rt::DisconnectCause cause) override;
  void onDisconnected(rt::DisconnectCause cause) override;
  void onRoomListUpdate(const std::vector<rt::RoomInfo>& rooms) override;
  void onJoinedRoom() override;
  void onCreateRoomFailed(rt::ErrorCode code, const std::string& message) override;
  void onJoinRoomFailed(rt::ErrorCode code, const std::string& message) override;
  void onJoinRandomFailed(rt::ErrorCode code, const std::string& message) override;
  void onMasterClientSwitched(const rt::Player& newMaster) override;
  void onOwnershipRequested(rt::NetObject& object, const rt::Player& requester) override;
  // Another player joined: the player-count display recounts.
  void onPlayerEntered(const rt::Player& player) override;

 private:
  void Bind(rt::RoomClient& client);
  void Unbind();
  void RecordPlayedRoom();
  void AddGhostNickNames();

  std::unique_ptr<rt::RoomClient> own_;
  rt::RoomClient* client_ = nullptr;
  std::unique_ptr<MatchNetwork> network_;
  bool endingKeptRoom_ = false;  // while EndKeptRoom disconnects
};
