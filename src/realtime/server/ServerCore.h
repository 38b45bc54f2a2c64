#pragma once
// The rules of the room service and the chat service, independent of the transport: rooms,
// lobbies, players, properties, the master client, networked objects, remote calls, the state
// stream, chat channels, private messages and friend presence. The ENet server (Server.h) and
// the client's offline mode both drive one of these.
//
// Not thread-safe: one thread calls everything.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "realtime/Clock.h"
#include "realtime/Log.h"
#include "realtime/Protocol.h"

namespace rt::server {

using ConnId = uint32_t;

// Log lines of one cause: at most kBurst in a window of kWindowMs; the rest are counted and told
// in one line once the window has passed, so a flood of one kind costs a few lines, not one each.
class RateLimitedLog {
 public:
  static constexpr int kBurst = 5;
  static constexpr int64_t kWindowMs = 10000;
  RateLimitedLog(LogSink sink, Clock clock) : sink_(std::move(sink)), clock_(std::move(clock)) {}
  void write(const std::string& cause, LogLevel level, const std::string& text);
  // Tells the counts of windows that have passed (call often).
  void flush();

 private:
  struct Window {
    int64_t start = 0;
    int written = 0;
    uint64_t suppressed = 0;
    LogLevel level = LogLevel::Info;
  };
  void close(const std::string& cause, Window& w);
  LogSink sink_;
  Clock clock_;
  std::map<std::string, Window> windows_;
};

struct CoreConfig {
  std::vector<std::string> appIds;  // accepted application ids; empty: any non-empty id
  int64_t helloTimeoutMs = 5000;    // a connection must say hello within this time
  // A room-service connection that is in neither the lobby nor a room for this long (after its
  // hello, or since it left the last one) is closed: it holds a place and does nothing. 0: never
  // (the client's offline mode); the server binary sets it.
  int64_t idleTimeoutMs = 0;
  int64_t roomListIntervalMs = 100;  // room-list pushes to lobby members at most this often
  size_t maxRoomsPerApp = 1000;
  size_t maxObjectsPerRoom = 2000;
  size_t maxBufferedCallsPerRoom = 2000;
  size_t maxRoomPropertyBytes = 16 * 1024;
  size_t maxPlayerPropertyBytes = 4 * 1024;
  size_t maxChannelsPerUser = 64;
  size_t maxFriendsPerUser = 1024;
  int maxMalformedPerConn = 32;  // then the connection is closed
  LogSink log;                   // default: stderr
  Clock clock;                   // default: steady clock
};

struct CoreStats {
  uint64_t connections = 0;
  uint64_t malformed = 0;      // undecodable, oversized or wrong-direction packets
  uint64_t rejected = 0;       // well-formed requests refused (not master, bad id, ...)
  uint64_t rpcsRelayed = 0;    // remote calls received and routed
  uint64_t rpcDeliveries = 0;  // copies of remote calls sent out
  uint64_t statesRelayed = 0;
  uint64_t chatMessages = 0;
};

// Where the core's output goes.
class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void send(const std::vector<ConnId>& to, const Message& m, bool reliable) = 0;
  virtual void close(ConnId c, DisconnectCause cause) = 0;
};

class Core {
 public:
  Core(CoreConfig config, Outbox& out);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  void connected(ConnId c);
  void received(ConnId c, const Message& m);
  // An undecodable packet (or one over the size limit): counted, logged, dropped.
  void malformed(ConnId c, const std::string& why);
  void disconnected(ConnId c);
  // Hello time-outs and pending room-list pushes; call often (every loop turn).
  void tick();

  const CoreStats& stats() const { return stats_; }
  size_t roomCount() const;
  size_t connectionCount() const { return conns_.size(); }

 private:
  struct Member {
    ConnId conn = 0;
    int32_t actor = 0;
    std::string nick;
    Properties props;
  };
  struct Object {
    msg::ObjectInfo info;
    uint64_t seq = 0;
    bool hasState = false;
    msg::StateEntry last;
  };
  struct Buffered {
    int32_t sender = 0;
    msg::RpcEvent event;
  };
  struct Room {
    std::string app;
    std::string name;
    uint8_t maxPlayers = 0;
    bool open = true, visible = true;
    Properties props;
    std::map<int32_t, Member> members;  // ascending actor numbers
    int32_t master = 0;
    int32_t nextActor = 1;
    std::map<int32_t, Object> objects;
    uint64_t nextSeq = 0;
    std::deque<Buffered> buffered;
  };
  struct App {
    std::vector<std::unique_ptr<Room>> rooms;  // creation order
    std::set<ConnId> lobby;
    bool listDirty = false;
    int64_t lastListAt = 0;
    uint64_t generatedNames = 0;
  };
  struct ChatApp {
    std::map<std::string, std::set<ConnId>> users;     // user id -> its connections
    std::map<std::string, std::set<ConnId>> channels;  // channel -> subscribers
    std::map<std::string, std::set<ConnId>> watchers;  // user id -> who lists it as a friend
  };
  enum class ConnType { New, Rooms, Chat };
  struct Conn {
    ConnId id = 0;
    ConnType type = ConnType::New;
    int64_t since = 0;
    int64_t unplacedSince = 0;  // when it last was in neither the lobby nor a room
    int malformed = 0;
    std::string app;
    // room service
    std::string nick;
    bool autoLobby = true;
    bool inLobby = false;
    Room* room = nullptr;
    int32_t actor = 0;
    // chat service
    std::string user;
    std::set<std::string> channels;
    std::set<std::string> friends;
  };

  // helpers
  Conn* conn(ConnId c);
  void send(ConnId to, const Message& m, bool reliable = true);
  void sendMany(const std::vector<ConnId>& to, const Message& m, bool reliable = true);
  void reject(Conn& c, Kind op, ErrorCode code, const std::string& why);
  void refuse(Conn& c, DisconnectCause cause, const std::string& why);
  void log(LogLevel l, const std::string& text);
  // A line of a cause that a flood repeats: rate-limited per cause.
  void note(const std::string& cause, LogLevel l, const std::string& text);
  std::vector<ConnId> membersExcept(const Room& r, int32_t actor) const;
  Room* findRoom(App& app, const std::string& name);
  Member* member(Room& r, int32_t actor);
  int32_t controller(const Room& r, const Object& o) const;

  // room service
  void onHello(Conn& c, const msg::Hello& m);
  void enterLobby(Conn& c);
  void leaveLobby(Conn& c);
  void onCreate(Conn& c, const msg::CreateRoom& m);
  void onJoin(Conn& c, const msg::JoinRoom& m);
  void onJoinRandom(Conn& c);
  void joinRoom(Conn& c, Room& r, bool created);
  void leaveRoom(Conn& c);
  void onSetFlags(Conn& c, const msg::SetRoomFlags& m);
  void onSetProperties(Conn& c, const msg::SetProperties& m);
  void onSetMaster(Conn& c, const msg::SetMaster& m);
  void onInstantiate(Conn& c, const msg::Instantiate& m);
  void onDestroy(Conn& c, const msg::Destroy& m);
  void onTransfer(Conn& c, const msg::TransferOwnership& m);
  void onRequestOwnership(Conn& c, const msg::RequestOwnership& m);
  void onRpc(Conn& c, const msg::Rpc& m);
  void onState(Conn& c, const msg::State& m);
  void destroyObject(Room& r, int32_t viewId, const std::vector<ConnId>& tell);
  void sendRoomList(App& app, const std::vector<ConnId>& to);
  bool roomRequest(Conn& c, Kind k);

  // chat service
  void onChatHello(Conn& c, const msg::ChatHello& m);
  void onSubscribe(Conn& c, const msg::Subscribe& m);
  void onUnsubscribe(Conn& c, const msg::Unsubscribe& m);
  void onPublish(Conn& c, const msg::Publish& m);
  void onPrivate(Conn& c, const msg::SendPrivate& m);
  void onAddFriends(Conn& c, const msg::AddFriends& m);
  void onRemoveFriends(Conn& c, const msg::RemoveFriends& m);
  void chatLeave(Conn& c);
  void replaceChat(Conn& c);

  CoreConfig cfg_;
  Outbox& out_;
  RateLimitedLog limited_;
  CoreStats stats_;
  std::unordered_map<ConnId, Conn> conns_;
  std::map<std::string, App> apps_;
  std::map<std::string, ChatApp> chatApps_;
};

// True for a name the services accept for rooms, users and channels: 1..kMaxNameBytes bytes, no
// control characters.
bool validName(const std::string& s);

}  // namespace rt::server
