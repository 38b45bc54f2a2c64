/*
 * Joins ENet to the room and chat core: each turn of poll collects network events, passes
 * connects, decoded messages and disconnects to Core, and runs its timers. Core answers through
 * the Outbox side of Impl, where send encodes and queues a packet at once while close only notes
 * the request for settleCloses to carry out. A connection is known by its ConnId, kept both in
 * peers and in the ENet peer's data pointer, where 0 means not served. The polling thread uses the
 * host and the core without a lock, and stats reads a snapshot copied under statsMutex. The socket
 * must be bound before poll has any effect.
 */
#include "realtime/server/Server.h"

#include <enet/enet.h>
#include <pthread.h>

#include <ctime>
#include <unordered_map>

#include "realtime/Link.h"

namespace rt::server {

class Server::Impl final : public Outbox {
 public:
  // The log and clock are filled in before Core is built because admission is given the same two.
  explicit Impl(ServerConfig c) : cfg(std::move(c)) {
    if (!cfg.core.log) cfg.core.log = stderrLog("rooms");
    if (!cfg.core.clock) cfg.core.clock = steadyClock();
    core = std::make_unique<Core>(cfg.core, *this);
    admission = std::make_unique<RateLimitedLog>(cfg.core.log, cfg.core.clock);
  }
  ~Impl() override { shutdown(); }

  bool bind(uint16_t& boundPort, std::string* error) {
    if (!detail::initEnet()) {
      if (error) *error = "ENet could not be initialised";
      return false;
    }
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, cfg.host.c_str()) != 0) {
      if (error) *error = "bad address " + cfg.host;
      return false;
    }
    addr.port = cfg.port;
    // Room above the served connections for handshakes that are about to be refused, so that a
    // flood of connection attempts never leaves no place for a new client to knock.
    const size_t places = std::min<size_t>(kMaxEnetPeers, cfg.maxPeers + std::max<size_t>(256, cfg.maxPeers));
    // The default 1024 served connections ask for 1024 + 1024 = 2048 places, and 100 would ask for
    // 100 + 256 = 356.
    host = enet_host_create(&addr, places, detail::kChannelCount, 0, 0);
    if (!host) {
      if (error) *error = "cannot bind " + cfg.host + ":" + std::to_string(cfg.port);
      return false;
    }
    host->maximumPacketSize = limits::kMaxPacketBytes * 4;
    host->maximumWaitingData = limits::kMaxPacketBytes * 64;
    // With port 0 the system picks the port, so the real one is read back from the socket.
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    boundPort = bound.port;
    return true;
  }

  void poll(int timeoutMs) {
    if (!host) return;
    ENetEvent ev;
    int r = enet_host_service(host, &ev, static_cast<enet_uint32>(timeoutMs));
    // Bounded, so that a flood cannot keep the timers from running.
    for (int handled = 0; r > 0; ++handled) {
      handle(ev);
      settleCloses();
      // Tested after handling and before the next fetch, so no event is taken from ENet and then
      // left with its packet undestroyed.
      if (handled >= kMaxEventsPerTurn) break;
      r = enet_host_service(host, &ev, 0);
    }
    core->tick();
    admission->flush();
    settleCloses();
    enet_host_flush(host);
    std::lock_guard<std::mutex> lock(statsMutex);
    snapshot.core = core->stats();
    snapshot.packetsIn = packetsIn;
    snapshot.packetsOut = packetsOut;
    snapshot.peers = peers.size();
    snapshot.rooms = core->roomCount();
  }

  // Clearing host at the end makes a second call, such as the destructor's after run, do nothing.
  void shutdown() {
    if (!host) return;
    for (auto& [id, peer] : peers) enet_peer_disconnect(peer, static_cast<uint32_t>(DisconnectCause::ServerShutdown));
    enet_host_flush(host);
    // Give the peers a moment to hear it; they time out otherwise.
    ENetEvent ev;
    int64_t until = steadyMillis() + 100;
    while (!peers.empty() && steadyMillis() < until) {
      if (enet_host_service(host, &ev, 10) > 0) {
        if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT)
          peers.erase(static_cast<ConnId>(reinterpret_cast<uintptr_t>(ev.peer->data)));
      }
    }
    enet_host_destroy(host);
    host = nullptr;
  }

  // Outbox
  void send(const std::vector<ConnId>& to, const Message& m, bool reliable) override {
    std::string err;
    auto bytes = encode(m, &err);
    if (!bytes) {
      cfg.core.log(LogLevel::Error, "cannot encode an outgoing message: " + err);
      return;
    }
    ENetPacket* p = enet_packet_create(bytes->data(), bytes->size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!p) return;
    for (ConnId c : to) {
      auto it = peers.find(c);
      if (it == peers.end()) continue;
      if (enet_peer_send(it->second, reliable ? detail::kReliableChannel : detail::kStateChannel, p) == 0) ++packetsOut;
    }
    // ENet frees a packet when its last queued reference goes. With no taker the count stays 0 and
    // it has to be freed here.
    if (p->referenceCount == 0) enet_packet_destroy(p);
  }
  // Only queued, because Core calls this while it still holds a reference to the connection that
  // settleCloses will make it erase.
  void close(ConnId c, DisconnectCause cause) override { closing.emplace_back(c, cause); }

  static constexpr int kMaxEventsPerTurn = 20000;
  static constexpr size_t kMaxEnetPeers = 4095;
  ServerConfig cfg;
  std::unique_ptr<Core> core;
  ENetHost* host = nullptr;
  std::unordered_map<ConnId, ENetPeer*> peers;
  std::unordered_map<ConnId, uint32_t> addressOf;   // source address of each served connection
  std::unordered_map<uint32_t, size_t> perAddress;  // served connections per source address
  std::unique_ptr<RateLimitedLog> admission;
  ConnId nextId = 1;
  uint64_t packetsIn = 0, packetsOut = 0;
  std::vector<std::pair<ConnId, DisconnectCause>> closing;
  mutable std::mutex statsMutex;
  ServerStats snapshot;

 private:
  static ConnId idOf(ENetPeer* p) { return static_cast<ConnId>(reinterpret_cast<uintptr_t>(p->data)); }

  void forget(ConnId id) {
    auto a = addressOf.find(id);
    if (a == addressOf.end()) return;
    auto n = perAddress.find(a->second);
    if (n != perAddress.end() && --n->second == 0) perAddress.erase(n);
    addressOf.erase(a);
  }

  void handle(ENetEvent& ev) {
    switch (ev.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const uint32_t from = ev.peer->address.host;
        // The order matters: when the server is full, perAddress is not touched and gains no entry
        // for the refused address. With the default limit of 64, the 65th connection from one
        // address is refused.
        const char* full = peers.size() >= cfg.maxPeers                 ? "the server is full"
                           : perAddress[from] >= cfg.maxPeersPerAddress ? "too many connections from one address"
                                                                        : nullptr;
        if (full) {
          admission->write(full, LogLevel::Warning, std::string("connection refused (ServerFull): ") + full);
          ev.peer->data = nullptr;
          enet_peer_disconnect_now(ev.peer, static_cast<uint32_t>(DisconnectCause::ServerFull));
          break;
        }
        ++perAddress[from];
        ConnId id = nextId++;
        if (nextId == 0) nextId = 1;
        ev.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        // Equal minimum and maximum make the timeout peerTimeoutMs, whatever the limit of 32 says.
        enet_peer_timeout(ev.peer, 32, cfg.peerTimeoutMs, cfg.peerTimeoutMs);
        detail::keepUnreliableTraffic(ev.peer);
        peers[id] = ev.peer;
        addressOf[id] = from;
        core->connected(id);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        ConnId id = idOf(ev.peer);
        ++packetsIn;
        // Packets still arriving from a connection that was closed have id 0 and are only freed.
        if (id != 0 && peers.count(id)) {
          if (ev.packet->dataLength > limits::kMaxClientPacketBytes) {
            core->malformed(id, "packet of " + std::to_string(ev.packet->dataLength) + " bytes over the limit");
          } else {
            DecodeResult r = decode(ev.packet->data, ev.packet->dataLength);
            if (r) core->received(id, *r.message);
            else core->malformed(id, r.error);
          }
        }
        enet_packet_destroy(ev.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        ConnId id = idOf(ev.peer);
        ev.peer->data = nullptr;
        // settleCloses has already cleared the id of a connection the core closed, so Core hears
        // of each end once.
        if (id != 0 && peers.erase(id)) {
          forget(id);
          core->disconnected(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  // Closes asked for by the core: the connection leaves its rooms at once, and ENet ends it
  // after sending what is queued (the Refused message, for instance).
  void settleCloses() {
    while (!closing.empty()) {
      // The list is moved out first because core->disconnected runs inside the loop and could add
      // to closing. A connection listed twice is closed with its first cause, since peers no
      // longer has it the second time.
      auto list = std::move(closing);
      closing.clear();
      for (auto [id, cause] : list) {
        auto it = peers.find(id);
        if (it == peers.end()) continue;
        ENetPeer* peer = it->second;
        peers.erase(it);
        forget(id);
        core->disconnected(id);
        peer->data = nullptr;
        enet_peer_disconnect_later(peer, static_cast<uint32_t>(cause));
      }
    }
  }
};

Server::Server(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// The thread works on impl_, so it is joined before Impl goes.
Server::~Server() {
  stopThread();
  impl_.reset();
}

bool Server::start(std::string* error) { return impl_->bind(port_, error); }

void Server::poll(int timeoutMs) { impl_->poll(timeoutMs); }

void Server::run(const std::atomic<bool>& stop) {
  while (!stop.load()) impl_->poll(5);
  impl_->shutdown();
}

bool Server::startThread(std::string* error) {
  if (thread_.joinable()) return true;
  if (!impl_->host && !start(error)) return false;
  // Cleared before the thread starts, or a restart after stopThread would end at once.
  stop_ = false;
  thread_ = std::thread([this] { run(stop_); });
  return true;
}

void Server::stopThread() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
}

double Server::threadCpuSeconds() const {
  if (!const_cast<std::thread&>(thread_).joinable()) return 0;
  clockid_t cid;
  if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &cid) != 0) return 0;
  timespec ts{};
  if (clock_gettime(cid, &ts) != 0) return 0;
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The figures are those of the last finished poll turn, and zero before the first.
ServerStats Server::stats() const {
  std::lock_guard<std::mutex> lock(impl_->statsMutex);
  return impl_->snapshot;
}

}  // namespace rt::server
