/*
 * Keeps everything the client knows about its connection, lobby and room in one object, and
 * answers the getters from that cached copy without asking the server. The copy changes in two
 * ways: service() applies what the link delivers, and some requests apply their own change as soon
 * as they are sent. service() has to be called regularly, since nothing else polls the link. The
 * class takes no locks, so its methods and callbacks belong on one thread.
 */
#pragma once
// The room service client: over ENet to a server, or in offline mode with a local room.
// See RoomClient.h for the behaviour.
#include <map>
#include <memory>

#include "realtime/RoomClient.h"

namespace rt {
namespace detail {
// Declarations are enough here because the constructors and the destructor, which need the full
// Link for link_, are defined in the source file.
class Link;
struct Inbound;
}  // namespace detail

class RoomSession final : public RoomClient {
 public:
  struct Options {
    Clock clock;  // default: steady clock
    LogSink log;  // default: stderr
    // In milliseconds; given to each object's interpolator when the object is created.
    int64_t interpolationDelayMs = 150;
  };
  RoomSession();
  explicit RoomSession(Options o);
  ~RoomSession() override;

  void addListener(RoomListener* l) override;
  void removeListener(RoomListener* l) override;
  // One handler at a time and not owned. Null is allowed and turns the object and rpc callbacks
  // off.
  void setObjectHandler(ObjectHandler* h) override { handler_ = h; }

  bool connect(const ConnectSettings& s) override;
  void disconnect() override;
  void service() override;
  bool setOfflineMode(bool on) override;
  bool offlineMode() const override { return offline_; }
  ClientState state() const override { return state_; }
  bool isConnected() const override;
  bool inLobby() const override { return state_ == ClientState::InLobby; }
  bool inRoom() const override { return state_ == ClientState::InRoom; }
  int pingMs() const override;
  void setSendRate(int perSecond) override;
  void setSerializationRate(int perSecond) override;
  void applicationPaused(bool paused) override;
  RoomClientStats stats() const override;

  bool joinLobby() override;
  bool leaveLobby() override;
  const std::vector<RoomInfo>& roomList() const override { return roomList_; }
  bool createRoom(const std::string& name, const RoomOptions& options) override;
  bool joinRoom(const std::string& name) override;
  bool joinRandomRoom() override;
  bool leaveRoom() override;

  // Null outside a room, so callers must test it each time.
  const RoomState* room() const override { return inRoom() ? &room_ : nullptr; }
  void setRoomNameLocal(const std::string& name) override;
  bool setRoomOpen(bool open) override;
  bool setRoomVisible(bool visible) override;
  bool setRoomProperties(const Properties& changes) override;
  bool setLocalPlayerProperties(const Properties& changes) override;
  const std::vector<Player>& players() const override { return players_; }
  const Player* player(int actor) const override;
  const Player* localPlayer() const override { return player(localActor_); }
  int localActor() const override { return inRoom() ? localActor_ : 0; }
  int masterActor() const override { return inRoom() ? master_ : 0; }
  // The inRoom() test matters: outside a room both numbers are 0 and would compare equal.
  bool isMasterClient() const override { return inRoom() && master_ == localActor_; }
  bool setMasterClient(int actor) override;

  NetObject* instantiate(const std::string& templateName, const InstantiateOptions& o) override;
  bool destroy(int viewId) override;
  NetObject* object(int viewId) override;
  std::vector<NetObject*> objects() override;
  bool transferOwnership(int viewId, int actor) override;
  bool requestOwnership(int viewId) override;

  bool rpc(int viewId, const std::string& method, RpcTarget target, ValueArray args) override;
  bool rpcToPlayer(int viewId, const std::string& method, int actor, ValueArray args) override;

 private:
  void handle(detail::Inbound& in);
  void handleMessage(const Message& m);
  void linkDown(DisconnectCause cause);
  void clearRoom(bool notifyObjects);
  void recomputeMine();
  void sendState(int64_t now);
  void deliverRpc(NetObject* obj, RpcCall call);
  bool sendRequest(const Message& m, bool reliable = true);
  Player* mutablePlayer(int actor);
  // Defined in the source file, so it can be used only there.
  template <class F>
  void notify(F&& f);
  void log(LogLevel l, const std::string& text) const { opt_.log(l, text); }

  Options opt_;
  std::vector<RoomListener*> listeners_;
  ObjectHandler* handler_ = nullptr;
  // Set from connect() or offline mode until the connection ends; null means there is nothing to
  // service.
  std::unique_ptr<detail::Link> link_;
  ConnectSettings settings_;
  ClientState state_ = ClientState::Disconnected;
  bool offline_ = false;
  // True between the server's Welcome and the end of the connection.
  bool welcomed_ = false;
  DisconnectCause refusedCause_ = DisconnectCause::None;
  uint64_t generation_ = 0;  // changes when the connection is replaced or dropped
  // Where JoinFailed returns to: Connected or InLobby.
  ClientState stateBeforeJoin_ = ClientState::Connected;
  std::vector<RoomInfo> roomList_;
  RoomState room_;
  // Sorted by actor number, without duplicates.
  std::vector<Player> players_;
  int localActor_ = 0;
  int master_ = 0;
  // Keyed by view id. Each object has its own allocation, so its address stays the same while
  // others come and go.
  std::map<int, std::unique_ptr<NetObject>> objects_;
  int32_t nextViewIndex_ = 1;
  int sendIntervalMs_ = 50;
  int serializeIntervalMs_ = 100;
  // 0 lies in the past for the clock, so the first flush is due at once.
  int64_t nextSendAt_ = 0;
  int64_t nextSerializeAt_ = 0;
  int64_t pausedAt_ = -1;
  uint64_t rejected_ = 0;
};

}  // namespace rt
