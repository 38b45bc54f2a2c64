#pragma once
// The clients' connection to a server: an ENet connection, or (offline mode) a server core in
// this process. Internal to the realtime library.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "realtime/Clock.h"
#include "realtime/Log.h"
#include "realtime/Protocol.h"

namespace rt::detail {

inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStateChannel = 1;
inline constexpr size_t kChannelCount = 2;

// Makes sure ENet is initialised once for the process.
bool initEnet();
}  // namespace rt::detail

struct _ENetPeer;

namespace rt::detail {
// Keeps ENet from thinning out the unreliable channel.
void keepUnreliableTraffic(_ENetPeer* peer);

struct Inbound {
  enum class Type { Connected, Message, Disconnected } type = Type::Message;
  std::optional<Message> message;
  DisconnectCause cause = DisconnectCause::None;
};

struct LinkStats {
  uint64_t packetsIn = 0;
  uint64_t packetsOut = 0;
  uint64_t malformed = 0;
};

class Link {
 public:
  virtual ~Link() = default;
  // Queues a message until flush(); false when it breaks a wire limit (nothing queued).
  virtual bool send(const Message& m, bool reliable = true) = 0;
  virtual void flush() = 0;
  // Moves what has arrived into out.
  virtual void poll(std::vector<Inbound>& out) = 0;
  // Ends the connection at once (the other side is told when possible).
  virtual void close(DisconnectCause cause) = 0;
  virtual int pingMs() const = 0;
  virtual const LinkStats& stats() const = 0;
};

struct EnetLinkOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  uint32_t timeoutMs = 10000;        // a server that stops answering for this long is gone
  uint32_t connectTimeoutMs = 5000;  // no answer to the connection attempt within this time
  Clock clock;
  LogSink log;
};

// Starts connecting; poll() reports Connected or Disconnected(CannotConnect).
std::unique_ptr<Link> makeEnetLink(const EnetLinkOptions& options);

// A room server core in this process, with this client as its only connection.
std::unique_ptr<Link> makeOfflineLink(Clock clock, LogSink log);

}  // namespace rt::detail
