/*
 * The server runs on its own thread, but clients and raw peers make progress only while the test
 * services them. A test therefore starts a TestServer, connects to its port and then pumps until a
 * condition on the recorded events holds. Recorded client data needs no lock because it is written
 * from within those service calls. The captured log is the exception, since the server thread
 * writes to it as well.
 */
#pragma once
// Test helpers: a room/chat server on a loopback port, clients that record what they hear, a
// raw ENet peer that speaks the wire protocol by hand, and a pump that services everything until
// a condition holds.
#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "realtime/ChatClient.h"
#include "realtime/Link.h"
#include "realtime/RoomSession.h"
#include "realtime/server/Server.h"

namespace rt::test {

// Collects log lines (from the server thread and the clients) for assertions.
struct LogCapture {
  // Guards lines; while a server is running, read them through contains() or with this lock held.
  std::mutex m;
  std::vector<std::string> lines;
  LogSink sink() {
    // The sink keeps a pointer to this capture, so the capture has to outlive whatever logs
    // through it.
    return [this](LogLevel, std::string_view t) {
      std::lock_guard<std::mutex> lock(m);
      // Copies the text, since a string_view does not own the characters it points to.
      lines.emplace_back(t);
    };
  }
  bool contains(const std::string& needle) {
    std::lock_guard<std::mutex> lock(m);
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
};

struct TestServer {
  // Declared before server so that it is destroyed after it: the server can still log while it
  // shuts down.
  LogCapture logs;
  std::unique_ptr<server::Server> server;
  // The short default timeouts let tests of lost or silent peers end in a few seconds.
  explicit TestServer(uint32_t peerTimeoutMs = 2000, int64_t helloTimeoutMs = 2000) {
    server::ServerConfig cfg;
    // Port 0 asks the system for a free port, so test runs do not collide; the real number comes
    // from port().
    cfg.port = 0;
    cfg.peerTimeoutMs = peerTimeoutMs;
    cfg.core.helloTimeoutMs = helloTimeoutMs;
    cfg.core.roomListIntervalMs = 10;
    cfg.core.log = logs.sink();
    server = std::make_unique<server::Server>(cfg);
    std::string err;
    // Throwing here stops the test at its setup with the server's own message, not later with a
    // connection that times out.
    if (!server->startThread(&err)) throw std::runtime_error("server did not start: " + err);
  }
  uint16_t port() const { return server->port(); }
  server::ServerStats stats() const { return server->stats(); }
};

inline std::string describe(const ValueArray& args) {
  std::string s;
  for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i].toString();
  return s;
}

// A room client that writes down every notification as a short text.
struct Client : RoomListener, ObjectHandler {
  RoomSession session;
  // One short text per notification, in order of arrival, such as "left:2". The list is not
  // cleared here, so has() also matches something heard much earlier; clear it or use count() when
  // a notification can come twice.
  std::vector<std::string> events;
  std::vector<RpcCall> calls;
  std::vector<std::string> created;  // "template:viewId" in arrival order
  std::vector<std::vector<RoomInfo>> lists;
  // Optional hook that runs inside the instantiate notification, after the object has been
  // recorded, so a test can act on the object while the session is still handling it.
  std::function<void(NetObject&)> onCreate;

  explicit Client(LogSink log = silentLog()) : session(RoomSession::Options{{}, std::move(log), 150}) {
    // The session is given the address of this object, so a Client must stay where it was built
    // and not be copied or moved.
    session.addListener(this);
    session.setObjectHandler(this);
    // High rates keep the tests from waiting on send intervals.
    session.setSendRate(1000);
    session.setSerializationRate(100);
  }
  // Different app names let a test keep clients apart on one server. Success of the handshake is
  // read from events, as "connectedToMaster" or "connectFailed:" with a cause.
  bool connect(uint16_t port, const std::string& nick, bool autoLobby = true, const std::string& app = "test-app") {
    ConnectSettings s;
    s.port = port;
    s.appId = app;
    s.appVersion = "1";
    s.nickName = nick;
    s.autoJoinLobby = autoLobby;
    s.timeoutMs = 2000;
    s.connectTimeoutMs = 2000;
    return session.connect(s);
  }
  bool has(const std::string& e) const {
    for (const auto& x : events)
      if (x == e) return true;
    return false;
  }
  size_t count(const std::string& e) const {
    size_t n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
  std::vector<std::string> callNames() const {
    std::vector<std::string> v;
    // A call of "hit" by player 3 with arguments that print as 1 and 2 becomes "hit(1,2)@3".
    for (const auto& c : calls) v.push_back(c.method + "(" + describe(c.args) + ")@" + std::to_string(c.sender));
    return v;
  }

  void onConnectedToMaster() override { events.push_back("connectedToMaster"); }
  void onConnectFailed(DisconnectCause c) override { events.push_back(std::string("connectFailed:") + causeName(c)); }
  void onDisconnected(DisconnectCause c) override { events.push_back(std::string("disconnected:") + causeName(c)); }
  void onJoinedLobby() override { events.push_back("joinedLobby"); }
  void onRoomListUpdate(const std::vector<RoomInfo>& l) override {
    lists.push_back(l);
    events.push_back("roomList");
  }
  void onCreatedRoom() override { events.push_back("createdRoom"); }
  void onJoinedRoom() override { events.push_back("joinedRoom"); }
  // The message is dropped and the code kept, here and in the other failures, so tests do not
  // depend on wording.
  void onCreateRoomFailed(ErrorCode c, const std::string&) override {
    events.push_back(std::string("createFailed:") + errorName(c));
  }
  void onJoinRoomFailed(ErrorCode c, const std::string&) override {
    events.push_back(std::string("joinFailed:") + errorName(c));
  }
  void onJoinRandomFailed(ErrorCode c, const std::string&) override {
    events.push_back(std::string("randomFailed:") + errorName(c));
  }
  void onLeftRoom() override { events.push_back("leftRoom"); }
  void onPlayerEntered(const Player& p) override { events.push_back("entered:" + std::to_string(p.actorNumber)); }
  void onPlayerLeft(const Player& p) override { events.push_back("left:" + std::to_string(p.actorNumber)); }
  void onMasterClientSwitched(const Player& p) override { events.push_back("master:" + std::to_string(p.actorNumber)); }
  void onRoomPropertiesChanged(const Properties&) override { events.push_back("roomProps"); }
  void onPlayerPropertiesChanged(const Player& p, const Properties&) override {
    events.push_back("playerProps:" + std::to_string(p.actorNumber));
  }
  void onOwnershipRequested(NetObject& o, const Player& p) override {
    // The view id comes first, then the number of the player who asks.
    events.push_back("ownershipRequested:" + std::to_string(o.viewId()) + ":" + std::to_string(p.actorNumber));
  }
  void onOperationRejected(Kind k, ErrorCode c, const std::string&) override {
    events.push_back(std::string("rejected:") + kindName(k) + ":" + errorName(c));
  }
  void onNetInstantiate(NetObject& o) override {
    created.push_back(o.templateName() + ":" + std::to_string(o.viewId()));
    events.push_back("instantiate:" + o.templateName());
    if (onCreate) onCreate(o);
  }
  void onNetDestroy(NetObject& o) override { events.push_back("destroy:" + std::to_string(o.viewId())); }
  // The target object is not recorded; a test that needs it has to find it in another way.
  void onRpc(NetObject*, const RpcCall& c) override {
    calls.push_back(c);
    events.push_back("rpc:" + c.method);
  }
};

// Services every pumped thing until pred() holds or the time is up.
inline bool pumpUntil(const std::vector<std::function<void()>>& services, const std::function<bool()>& pred,
                      int timeoutMs = 3000) {
  // The steady clock is not affected when the system time is changed during a run.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    // Servicing comes before the check, so pred sees what has just arrived.
    for (const auto& s : services) s();
    if (pred()) return true;
    // Yields for a moment so that the server thread can work and the loop does not take a whole
    // core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more round after the deadline: even with a timeout of 0 everything is serviced once before
  // pred decides.
  for (const auto& s : services) s();
  return pred();
}

inline std::vector<std::function<void()>> servicesOf(const std::vector<Client*>& cs) {
  std::vector<std::function<void()>> v;
  // Captures the pointer by value, so the clients must outlive the list. Services of raw peers can
  // be appended to it for pumpUntil.
  for (Client* c : cs) v.push_back([c] { c->session.service(); });
  return v;
}

inline bool pump(const std::vector<Client*>& cs, const std::function<bool()>& pred, int timeoutMs = 3000) {
  return pumpUntil(servicesOf(cs), pred, timeoutMs);
}

// Services for a while regardless (to show that something does NOT arrive).
inline void settle(const std::vector<Client*>& cs, int ms = 150) {
  // The condition never holds, so the full time is spent and the result means nothing. Silence is
  // shown for that span alone.
  pump(
      cs, [] { return false; }, ms);
}

// A peer that sends hand-made packets, for what a well-behaved client never sends.
struct RawPeer {
  // Owns the peer below, which is released together with the host.
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  bool disconnected = false;
  uint32_t disconnectData = 0;
  std::vector<Message> received;

  explicit RawPeer(uint16_t port) {
    // ENet has to be initialised before a host is created.
    detail::initEnet();
    // No address makes this a client host with a single outgoing connection; the zeros set no
    // bandwidth limit.
    host = enet_host_create(nullptr, 1, detail::kChannelCount, 0, 0);
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    // Only starts the connection; connected turns true once service() has seen the event, so pump
    // before sending.
    peer = enet_host_connect(host, &a, detail::kChannelCount, 0);
  }
  ~RawPeer() {
    // Tells the server at once and waits for no reply; skipped when no connection was made or the
    // other side has already ended it.
    if (peer && connected && !disconnected) enet_peer_disconnect_now(peer, 0);
    enet_host_destroy(host);
  }
  void service() {
    ENetEvent ev;
    // A wait of 0 returns immediately, and the loop empties the queue of events.
    while (enet_host_service(host, &ev, 0) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        disconnectData = ev.data;
      }
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
        auto r = decode(ev.packet->data, ev.packet->dataLength);
        // Packets that do not decode leave no trace in received.
        if (r) received.push_back(*r.message);
        // The receiver owns the packet, so it is freed whether or not it could be decoded.
        enet_packet_destroy(ev.packet);
      }
    }
  }
  void sendBytes(const std::vector<uint8_t>& b) {
    // ENet copies the bytes here, so b may go away after the call.
    enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    // Sends now and does not wait for the next service().
    enet_host_flush(host);
  }
  // The message must be one that encode accepts, since its result is used unchecked; malformed
  // bytes go through sendBytes.
  void send(const Message& m) { sendBytes(*encode(m)); }
  template <class M>
  size_t count() const {
    size_t n = 0;
    for (const auto& m : received) n += std::holds_alternative<M>(m);
    return n;
  }
  template <class M>
  const M* last() const {
    // Searches from the newest message back. The pointer leads into received, so use it before the
    // next service() can grow that vector.
    for (auto it = received.rbegin(); it != received.rend(); ++it)
      if (auto* p = std::get_if<M>(&*it)) return p;
    return nullptr;
  }
};

}  // namespace rt::test
