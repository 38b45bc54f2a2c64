/*
 * Carries protocol messages between a client and a server, either over ENet or straight into a
 * core in this process. Both links share one pattern: send() checks the message, poll() hands out
 * events, and a connection change is an event in the same list as the messages. The ENet link
 * holds encoded bytes until flush(), while the offline link passes each message to the core at
 * once and collects the replies through its private Outbox side. Setup failures in the ENet link
 * are also delivered by poll().
 */
#include "realtime/Link.h"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>

#include "realtime/server/ServerCore.h"

namespace rt::detail {

bool initEnet() {
  static std::once_flag once;
  static bool ok = false;
  // Later callers get the stored result of the first attempt, so a failure is not retried. The
  // shutdown hook is registered only after a successful start.
  std::call_once(once, [] {
    ok = enet_initialize() == 0;
    if (ok) std::atexit(enet_deinitialize);
  });
  return ok;
}

// ENet drops unreliable packets when the round-trip time wobbles; the state stream is small and
// paced, so we keep all of it.
void keepUnreliableTraffic(ENetPeer* peer) {
  // The last argument is the throttle's deceleration; at 0 a slow round trip can no longer lower
  // the share of unreliable packets that ENet sends.
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
}

namespace {

// ------------------------------------------------------------------ ENet connection
class EnetLink final : public Link {
 public:
  explicit EnetLink(const EnetLinkOptions& o) : opt_(o) {
    if (!opt_.clock) opt_.clock = steadyClock();
    if (!opt_.log) opt_.log = stderrLog("rooms-client");
    started_ = opt_.clock();
    // Each early return below leaves peer_ null and one Disconnected event in pending_, so the
    // caller learns of the failure from poll(), not from the constructor.
    if (!initEnet()) {
      fail("ENet could not be initialised");
      return;
    }
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
      fail("no client socket");
      return;
    }
    // ENet's own ceilings sit above the protocol's: 256 KiB for a packet and 4 MiB waiting. A
    // packet slightly over 64 KiB thus still reaches decode(), which rejects and reports it.
    host_->maximumPacketSize = limits::kMaxPacketBytes * 4;
    host_->maximumWaitingData = limits::kMaxPacketBytes * 64;
    ENetAddress addr{};
    // A numeric address is tried first; the name lookup, which can block, runs only when that
    // fails.
    if (enet_address_set_host_ip(&addr, opt_.host.c_str()) != 0 &&
        enet_address_set_host(&addr, opt_.host.c_str()) != 0) {
      fail("cannot resolve " + opt_.host);
      return;
    }
    addr.port = opt_.port;
    peer_ = enet_host_connect(host_, &addr, kChannelCount, 0);
    if (!peer_) {
      fail("cannot start the connection");
      return;
    }
    // Minimum and maximum are equal, so an unacknowledged reliable packet ends the connection
    // after timeoutMs, whatever the retry count.
    enet_peer_timeout(peer_, 32, opt_.timeoutMs, opt_.timeoutMs);
    // Sends the connection request now rather than at the first poll().
    enet_host_flush(host_);
  }

  ~EnetLink() override {
    if (peer_ && connected_) {
      enet_peer_disconnect_now(peer_, static_cast<uint32_t>(DisconnectCause::ClientRequest));
    }
    if (host_) enet_host_destroy(host_);
  }

  bool send(const Message& m, bool reliable) override {
    std::string err;
    auto bytes = encode(m, &err);
    if (!bytes) {
      opt_.log(LogLevel::Warning, "not sent: " + err);
      return false;
    }
    // encode() accepts up to 64 KiB, but a client may send only 32 KiB, so the tighter limit is
    // checked here.
    if (bytes->size() > limits::kMaxClientPacketBytes) {
      opt_.log(LogLevel::Warning, std::string("not sent: ") + kindName(kindOf(m)) + " is over the client packet limit");
      return false;
    }
    queue_.push_back({std::move(*bytes), reliable});
    return true;
  }

  void flush() override {
    // Until the connection stands the queue is kept, so messages sent early leave in order with
    // the first flush() after Connected.
    if (!peer_ || !connected_) return;
    for (auto& q : queue_) {
      ENetPacket* p = enet_packet_create(q.bytes.data(), q.bytes.size(), q.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
      if (!p) continue;
      // ENet takes ownership of the packet only when the send succeeds; after a failure it must be
      // destroyed here.
      if (enet_peer_send(peer_, q.reliable ? kReliableChannel : kStateChannel, p) != 0) enet_packet_destroy(p);
      else ++stats_.packetsOut;
    }
    queue_.clear();
    enet_host_flush(host_);
  }

  void poll(std::vector<Inbound>& out) override {
    // Comes before the null check because a link whose setup failed has no peer, yet still has its
    // Disconnected event to deliver.
    for (auto& p : pending_) out.push_back(std::move(p));
    pending_.clear();
    if (!host_ || !peer_) return;
    ENetEvent ev;
    while (host_ && enet_host_service(host_, &ev, 0) > 0) {
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connected_ = true;
          keepUnreliableTraffic(peer_);
          out.push_back({Inbound::Type::Connected, std::nullopt, DisconnectCause::None});
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          ++stats_.packetsIn;
          DecodeResult r = decode(ev.packet->data, ev.packet->dataLength);
          // The decoded result owns its data, so the packet can be released before the result is
          // examined.
          enet_packet_destroy(ev.packet);
          if (!r) {
            ++stats_.malformed;
            opt_.log(LogLevel::Warning, "dropped a malformed packet from the server: " + r.error);
            break;
          }
          out.push_back({Inbound::Type::Message, std::move(r.message), DisconnectCause::None});
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          // This guess holds only if the server gave no known cause. Data 4 becomes
          // InvalidApplication, while data 0 stays CannotConnect before the connection stood and
          // Timeout after it.
          DisconnectCause cause = connected_ ? DisconnectCause::Timeout : DisconnectCause::CannotConnect;
          if (ev.data != 0 && ev.data <= static_cast<uint32_t>(DisconnectCause::Replaced))
            cause = static_cast<DisconnectCause>(ev.data);
          gone(cause, out);
          return;
        }
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    // Started at 1000 with a limit of 5000, the attempt is still alive at 6000 and given up at
    // 6001. The peer is reset first because gone() drops the pointer.
    if (peer_ && !connected_ && opt_.clock() - started_ > static_cast<int64_t>(opt_.connectTimeoutMs)) {
      enet_peer_reset(peer_);
      gone(DisconnectCause::CannotConnect, out);
    }
  }

  void close(DisconnectCause cause) override {
    if (peer_) {
      if (connected_) {
        // Queued messages must leave before the disconnect, since the peer accepts nothing
        // afterwards. No Disconnected event is queued on this path; the caller asked for the
        // close.
        flush();
        enet_peer_disconnect_now(peer_, static_cast<uint32_t>(cause));
      } else {
        enet_peer_reset(peer_);
      }
    }
    peer_ = nullptr;
    connected_ = false;
    queue_.clear();
  }

  int pingMs() const override { return peer_ && connected_ ? static_cast<int>(peer_->roundTripTime) : 0; }
  const LinkStats& stats() const override { return stats_; }

 private:
  struct Queued {
    std::vector<uint8_t> bytes;
    bool reliable;
  };
  void fail(const std::string& why) {
    opt_.log(LogLevel::Error, why);
    pending_.push_back({Inbound::Type::Disconnected, std::nullopt, DisconnectCause::CannotConnect});
  }
  void gone(DisconnectCause cause, std::vector<Inbound>& out) {
    peer_ = nullptr;
    connected_ = false;
    queue_.clear();
    out.push_back({Inbound::Type::Disconnected, std::nullopt, cause});
  }

  EnetLinkOptions opt_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  int64_t started_ = 0;
  std::vector<Queued> queue_;
  std::vector<Inbound> pending_;
  LinkStats stats_;
};

// ------------------------------------------------------------------ offline: a core in-process
class OfflineLink final : public Link, private server::Outbox {
 public:
  OfflineLink(Clock clock, LogSink log) : core_(config(std::move(clock), std::move(log)), *this) {
    core_.connected(kSelf);
    pending_.push_back({Inbound::Type::Connected, std::nullopt, DisconnectCause::None});
  }

  bool send(const Message& m, bool) override {
    std::string err;
    if (!encode(m, &err)) return false;  // the same limits as on the wire
    // False is reserved for a broken limit, so a message sent after close() is dropped but still
    // reported as accepted.
    if (closed_) return true;
    ++stats_.packetsOut;
    // Replies the core makes during this call land in pending_ through the private send() and wait
    // there for poll().
    core_.received(kSelf, m);
    return true;
  }
  void flush() override { core_.tick(); }
  void poll(std::vector<Inbound>& out) override {
    // Ticking before the list is drained lets events produced by this tick go out in the same
    // poll().
    core_.tick();
    for (auto& p : pending_) out.push_back(std::move(p));
    pending_.clear();
  }
  void close(DisconnectCause) override {
    // The core is told only once, even if close() is repeated. Whatever it sends in response is
    // discarded by the clear below.
    if (!closed_) core_.disconnected(kSelf);
    closed_ = true;
    pending_.clear();
  }
  int pingMs() const override { return 0; }
  const LinkStats& stats() const override { return stats_; }

 private:
  static constexpr server::ConnId kSelf = 1;
  static server::CoreConfig config(Clock clock, LogSink log) {
    server::CoreConfig c;
    c.clock = std::move(clock);
    c.log = std::move(log);
    c.roomListIntervalMs = 0;
    return c;
  }
  void send(const std::vector<server::ConnId>&, const Message& m, bool) override {
    if (closed_) return;
    ++stats_.packetsIn;
    pending_.push_back({Inbound::Type::Message, m, DisconnectCause::None});
  }
  void close(server::ConnId, DisconnectCause cause) override {
    pending_.push_back({Inbound::Type::Disconnected, std::nullopt, cause});
  }

  server::Core core_;
  std::vector<Inbound> pending_;
  bool closed_ = false;
  LinkStats stats_;
};

}  // namespace

std::unique_ptr<Link> makeEnetLink(const EnetLinkOptions& options) { return std::make_unique<EnetLink>(options); }

std::unique_ptr<Link> makeOfflineLink(Clock clock, LogSink log) {
  return std::make_unique<OfflineLink>(std::move(clock), std::move(log));
}

}  // namespace rt::detail
