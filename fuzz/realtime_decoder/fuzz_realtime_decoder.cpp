// Feeds arbitrary bytes to the wire decoder, and the packets that decode to a server core.
//
// Checks: decoding never crashes or reads out of bounds; whatever decodes re-encodes to the very
// same bytes (nothing is lost or invented); the server core survives any sequence of packets
// from several connections.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "realtime/Protocol.h"
#include "realtime/server/ServerCore.h"

namespace {

struct NullOutbox : rt::server::Outbox {
  size_t sent = 0;
  void send(const std::vector<rt::server::ConnId>& to, const rt::Message& m, bool) override {
    // Everything the server sends must itself be a valid packet.
    auto b = rt::encode(m);
    if (!b) std::abort();
    sent += to.size();
  }
  void close(rt::server::ConnId, rt::DisconnectCause) override {}
};

void checkRoundTrip(const uint8_t* data, size_t size) {
  rt::DecodeResult r = rt::decode(data, size);
  if (!r) return;
  auto again = rt::encode(*r.message);
  if (!again || again->size() != size || std::memcmp(again->data(), data, size) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkRoundTrip(data, size);

  // The same bytes as a conversation: [conn byte][u16 length][packet]...
  NullOutbox out;
  int64_t now = 0;
  rt::server::CoreConfig cfg;
  cfg.log = rt::silentLog();
  cfg.clock = [&now] { return now; };
  rt::server::Core core(cfg, out);
  for (rt::server::ConnId c = 1; c <= 3; ++c) core.connected(c);
  size_t i = 0;
  while (i + 3 <= size) {
    rt::server::ConnId c = 1 + data[i] % 3;
    size_t n = static_cast<size_t>(data[i + 1]) | (static_cast<size_t>(data[i + 2]) << 8);
    i += 3;
    n = std::min(n, size - i);
    checkRoundTrip(data + i, n);
    rt::DecodeResult r = rt::decode(data + i, n);
    if (n > rt::limits::kMaxClientPacketBytes) core.malformed(c, "oversized");  // as the server does
    else if (r) core.received(c, *r.message);
    else core.malformed(c, r.error);
    i += n;
    now += 7;
    core.tick();
  }
  for (rt::server::ConnId c = 1; c <= 3; ++c) core.disconnected(c);
  return 0;
}
