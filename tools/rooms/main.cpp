// grumbleball-rooms: the room service and the chat service on one UDP port.
//
//   grumbleball-rooms [--port P] [--host ADDR] [--app-id ID]... [--peer-timeout-ms N]
//                     [--hello-timeout-ms N] [--idle-timeout-ms N] [--max-peers N]
//                     [--max-per-address N] [--quiet]
//
// Prints "listening on ADDR:PORT" on stdout once bound (with --port 0 the port the system
// chose), then serves until SIGINT or SIGTERM.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "realtime/server/Server.h"

namespace {

// The one piece of state shared by the signal handler and the main flow; atomic so that a store in
// the handler is visible to the code that polls it.
std::atomic<bool> g_stop{false};

// Does nothing but set the flag, because stdio and allocation are not allowed in a signal handler;
// the closing report is printed by main once run() returns.
void onSignal(int) { g_stop = true; }

void usage() {
  std::fprintf(stderr,
               "usage: grumbleball-rooms [--port P] [--host ADDR] [--app-id ID]... [--peer-timeout-ms N]\n"
               "                         [--hello-timeout-ms N] [--idle-timeout-ms N] [--max-peers N]\n"
               "                         [--max-per-address N] [--quiet]\n");
}

// Accepts s only if the whole string is a decimal number within lo..hi, both included. "80x" fails
// on *end, "" fails on end == s, and "70000" for --port parses but exceeds 65535. On failure out
// is left untouched.
bool number(const char* s, long lo, long hi, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale value would reject good input.
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  rt::server::ServerConfig cfg;
  cfg.port = 5055;
  cfg.core.idleTimeoutMs = 10000;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the word after the current option by advancing i, so call it once per option. With
    // "--port 0", i goes from 1 to 2 here and the loop's ++i then moves on to 3. If no word is
    // left it exits with 2 and doesn't return.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    long n = 0;
    if (a == "--port") {
      // The range check keeps the cast below from losing bits. The comma expression prints the
      // usage, then returns 2.
      if (!number(value(), 0, 65535, n)) return usage(), 2;
      cfg.port = static_cast<uint16_t>(n);
    } else if (a == "--host") {
      cfg.host = value();
    } else if (a == "--app-id") {
      // Repeating the option appends another id; the other options keep their last value.
      cfg.core.appIds.emplace_back(value());
    } else if (a == "--peer-timeout-ms") {
      if (!number(value(), 100, 600000, n)) return usage(), 2;
      cfg.peerTimeoutMs = static_cast<uint32_t>(n);
    } else if (a == "--hello-timeout-ms") {
      if (!number(value(), 100, 600000, n)) return usage(), 2;
      cfg.core.helloTimeoutMs = n;
    } else if (a == "--idle-timeout-ms") {
      if (!number(value(), 100, 600000, n)) return usage(), 2;
      cfg.core.idleTimeoutMs = n;
    } else if (a == "--max-per-address") {
      if (!number(value(), 1, 4095, n)) return usage(), 2;
      cfg.maxPeersPerAddress = static_cast<size_t>(n);
    } else if (a == "--max-peers") {
      if (!number(value(), 1, 4095, n)) return usage(), 2;
      cfg.maxPeers = static_cast<size_t>(n);
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      usage();
      return 2;
    }
  }
  // The service's own notes (refused and silent connections) are worth seeing; its debug lines
  // are not.
  eng::SetLogThreshold(eng::LogLevel::Info);
  if (quiet) {
    cfg.core.log = [](rt::LogLevel l, std::string_view text) {
      // A string_view need not end in a null, so the length is passed as the precision.
      if (l == rt::LogLevel::Error)
        std::fprintf(stderr, "[rooms] error: %.*s\n", static_cast<int>(text.size()), text.data());
    };
  }

  rt::server::Server server(cfg);
  std::string error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "grumbleball-rooms: %s\n", error.c_str());
    // 1 means the server could not start; 2 is kept for command line errors.
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("listening on %s:%u\n", cfg.host.c_str(), static_cast<unsigned>(server.port()));
  // Stdout is usually fully buffered when piped, so without the flush a waiting parent process
  // might not see the line while run() is busy.
  std::fflush(stdout);
  server.run(g_stop);
  auto s = server.stats();
  // Goes to stderr, leaving the "listening on" line alone on stdout. The casts match %llu whatever
  // width the counters have.
  std::fprintf(stderr, "grumbleball-rooms: stopped (%llu connections served, %llu malformed packets dropped)\n",
               static_cast<unsigned long long>(s.core.connections), static_cast<unsigned long long>(s.core.malformed));
  return 0;
}
