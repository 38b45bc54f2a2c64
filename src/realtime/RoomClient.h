#pragma once
// Client of the room service: connection, lobby and room list, rooms with properties and a
// master client, networked objects, remote calls and the state stream.
//
// Use:
//   rt::RoomSession client;                       // the networked client (also does offline)
//   client.addListener(&myListener);              // service notifications
//   client.setObjectHandler(&myHandler);          // object creation/destruction, remote calls
//   client.connect({.host = "127.0.0.1", .port = 5055, .appId = "...", .appVersion = "1Main"});
//   every frame:  client.service();               // sends, receives, delivers callbacks
//
// Threading: nothing runs in the background. Every callback is delivered on the thread that
// calls service(), from inside that call, except two that run inside the call that causes them:
// the creator's onNetInstantiate (inside instantiate()) and calls the sender runs on its own
// copy (All, AllBuffered, MasterClient on the master, Player to itself, Owner on the owner).
//
// Connection: with autoJoinLobby (the default) a connection delivers onJoinedLobby and room-list
// updates; without it, and in offline mode, it delivers onConnectedToMaster. Leaving a room goes
// back to the lobby (or to onConnectedToMaster without auto-join).
//
// Offline mode (setOfflineMode(true)): no server; "connected" at once (onConnectedToMaster at the
// next service()), create/join/random join enter a local room in which this client is the master
// (actor 1), and objects, calls and properties work locally. disconnect() ends it.
//
// Ownership: an object belongs to its creator, or to the room (a room object, created by the
// master only); the master controls room objects, so they move to a new master with the role.
// A player's objects are destroyed when the player leaves. isMine() tells whether this copy
// controls an object.
//
// Remote calls name a method and carry Values; every call is delivered with its sender's actor
// number, which the server stamps; calls from one sender arrive in the order they were sent. A
// player who joins receives, in order: the room, the players' properties, every existing object,
// their last positions, then the buffered calls (AllBuffered/OthersBuffered), before anything
// else. RpcTarget::Owner goes to the owner's copy; for room objects and scene views (view ids
// below limits::kViewIdsPerActor) it goes to every other copy.
//
// State stream: objects created with syncTransform send the transform their controller sets
// (setTransform) at the serialisation rate (default 10/s); outgoing traffic leaves at the send
// rate (default 20/s); other copies interpolate (position()/rotation()).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "realtime/Clock.h"
#include "realtime/Interpolation.h"
#include "realtime/Log.h"
#include "realtime/Protocol.h"
#include "realtime/Value.h"

namespace rt {

struct ConnectSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 5055;
  std::string appId;
  std::string appVersion;
  std::string region;  // rooms are separate per application id, version and region
  std::string nickName;
  bool autoJoinLobby = true;
  uint32_t timeoutMs = 10000;           // the server is considered gone after this much silence
  uint32_t connectTimeoutMs = 5000;     // failed to connect after this long without an answer
  int64_t backgroundTimeoutMs = 60000;  // paused longer than this: disconnected on resume
};

enum class ClientState { Disconnected, Connecting, Connected, InLobby, Joining, InRoom, Leaving };
const char* stateName(ClientState s);

struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool open = true;
};

struct Player {
  int actorNumber = 0;
  std::string nickName;
  Properties properties;
  bool isLocal = false;
};

struct RoomState {
  std::string name;  // setRoomNameLocal changes only this copy
  int maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Properties properties;
  int playerCount = 0;
};

struct RoomOptions {
  int maxPlayers = 0;  // 0: the server's limit
  bool open = true;
  bool visible = true;
  Properties properties;
};

struct InstantiateOptions {
  eng::Vector3 position;
  eng::Quaternion rotation;
  uint8_t group = 0;           // interest group, carried with the object
  ValueArray data;             // instantiation data, given to every copy
  bool roomObject = false;     // owned by the room (master only)
  bool syncTransform = false;  // the object takes part in the state stream
};

class NetObject {
 public:
  int viewId() const { return info_.viewId; }
  const std::string& templateName() const { return info_.templateName; }
  int ownerActor() const { return info_.owner; }  // 0 for a room object
  int creatorActor() const { return info_.creator; }
  bool isRoomObject() const { return info_.owner == 0; }
  bool isMine() const { return mine_; }
  uint8_t group() const { return info_.group; }
  const ValueArray& instantiationData() const { return info_.data; }
  bool syncsTransform() const { return info_.syncTransform; }

  // The transform: what the controller set, or on other copies the interpolated stream.
  eng::Vector3 position() const { return position_; }
  eng::Quaternion rotation() const { return rotation_; }
  // Sets the transform that the state stream sends (on the controlling copy) or the shown
  // transform (elsewhere, until the next stream update).
  void setTransform(eng::Vector3 p, eng::Quaternion q) {
    position_ = p;
    rotation_ = q;
  }

  std::any userData;  // for the game: its own object behind this copy

 private:
  friend class RoomSession;
  msg::ObjectInfo info_;
  bool mine_ = false;
  eng::Vector3 position_;
  eng::Quaternion rotation_;
  eng::Vector3 sentPosition_;
  eng::Quaternion sentRotation_;
  int64_t sentAt_ = -1;
  TransformInterpolator interp_;
};

struct RpcCall {
  int viewId = 0;
  std::string method;
  ValueArray args;
  int sender = 0;  // actor number of the sender, stamped by the server
};

// Service notifications. Every method has an empty default.
class RoomListener {
 public:
  virtual ~RoomListener() = default;
  virtual void onConnectedToMaster() {}
  virtual void onConnectFailed(DisconnectCause) {}
  virtual void onDisconnected(DisconnectCause) {}
  virtual void onJoinedLobby() {}
  virtual void onLeftLobby() {}
  virtual void onRoomListUpdate(const std::vector<RoomInfo>&) {}
  virtual void onCreatedRoom() {}
  virtual void onJoinedRoom() {}
  virtual void onCreateRoomFailed(ErrorCode, const std::string&) {}
  virtual void onJoinRoomFailed(ErrorCode, const std::string&) {}
  virtual void onJoinRandomFailed(ErrorCode, const std::string&) {}
  virtual void onLeftRoom() {}
  virtual void onPlayerEntered(const Player&) {}
  virtual void onPlayerLeft(const Player&) {}
  virtual void onMasterClientSwitched(const Player& /*newMaster*/) {}
  virtual void onRoomPropertiesChanged(const Properties& /*changes*/) {}
  virtual void onPlayerPropertiesChanged(const Player&, const Properties& /*changes*/) {}
  virtual void onOwnershipRequested(NetObject&, const Player& /*requester*/) {}
  virtual void onOwnershipChanged(NetObject&, int /*previousOwner*/) {}
  virtual void onOperationRejected(Kind, ErrorCode, const std::string&) {}
};

// The game's side of networked objects.
class ObjectHandler {
 public:
  virtual ~ObjectHandler() = default;
  // A copy came into being here (on the creator: inside instantiate(), before it returns).
  virtual void onNetInstantiate(NetObject&) = 0;
  // The copy is going away (network destroy, its owner left, this client left the room).
  virtual void onNetDestroy(NetObject&) {}
  // A remote call; object is null for scene views.
  virtual void onRpc(NetObject* object, const RpcCall& call) = 0;
};

struct RoomClientStats {
  uint64_t malformed = 0;  // packets from the server that could not be decoded
  uint64_t rejected = 0;   // requests the server refused
  uint64_t packetsIn = 0, packetsOut = 0;
};

class RoomClient {
 public:
  virtual ~RoomClient() = default;

  virtual void addListener(RoomListener* l) = 0;  // delivered in the order added
  virtual void removeListener(RoomListener* l) = 0;
  virtual void setObjectHandler(ObjectHandler* h) = 0;

  // ---- connection
  virtual bool connect(const ConnectSettings& s) = 0;  // false when already connected or offline
  virtual void disconnect() = 0;                       // onDisconnected(ClientRequest) follows
  virtual void service() = 0;
  virtual bool setOfflineMode(bool on) = 0;  // false when connected online
  virtual bool offlineMode() const = 0;
  virtual ClientState state() const = 0;
  virtual bool isConnected() const = 0;
  virtual bool inLobby() const = 0;
  virtual bool inRoom() const = 0;
  virtual int pingMs() const = 0;
  virtual void setSendRate(int perSecond) = 0;
  virtual void setSerializationRate(int perSecond) = 0;
  virtual void applicationPaused(bool paused) = 0;
  virtual RoomClientStats stats() const = 0;

  // ---- lobby and matchmaking
  virtual bool joinLobby() = 0;
  virtual bool leaveLobby() = 0;
  virtual const std::vector<RoomInfo>& roomList() const = 0;  // hidden rooms are not listed
  virtual bool createRoom(const std::string& name, const RoomOptions& options) = 0;
  virtual bool joinRoom(const std::string& name) = 0;
  virtual bool joinRandomRoom() = 0;
  virtual bool leaveRoom() = 0;

  // ---- the current room (null/empty outside a room)
  virtual const RoomState* room() const = 0;
  virtual void setRoomNameLocal(const std::string& name) = 0;
  virtual bool setRoomOpen(bool open) = 0;        // master only
  virtual bool setRoomVisible(bool visible) = 0;  // master only
  // Property changes merge (null removes a key), apply to this copy at once (its listeners hear
  // of it inside the call) and reach the other copies at the next send.
  virtual bool setRoomProperties(const Properties& changes) = 0;  // master only
  virtual bool setLocalPlayerProperties(const Properties& changes) = 0;
  virtual const std::vector<Player>& players() const = 0;  // ascending actor numbers
  virtual const Player* player(int actor) const = 0;
  virtual const Player* localPlayer() const = 0;
  virtual int localActor() const = 0;
  virtual int masterActor() const = 0;
  virtual bool isMasterClient() const = 0;
  virtual bool setMasterClient(int actor) = 0;  // master only

  // ---- networked objects
  virtual NetObject* instantiate(const std::string& templateName, const InstantiateOptions& o) = 0;
  virtual bool destroy(int viewId) = 0;  // the owner, or the master
  virtual NetObject* object(int viewId) = 0;
  virtual std::vector<NetObject*> objects() = 0;  // creation order is not kept; by view id
  virtual bool transferOwnership(int viewId, int actor) = 0;
  virtual bool requestOwnership(int viewId) = 0;

  // ---- remote calls
  virtual bool rpc(int viewId, const std::string& method, RpcTarget target, ValueArray args) = 0;
  virtual bool rpcToPlayer(int viewId, const std::string& method, int actor, ValueArray args) = 0;
};

}  // namespace rt
