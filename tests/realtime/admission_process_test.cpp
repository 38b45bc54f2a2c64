// The room server under a connection flood: one process opens 1,024 connections from one
// address, says hello on each and stays without joining the lobby or a room. The server takes
// only its per-address share of them, closes the idle ones soon, and two real clients from
// another address still find each other in the lobby within 2 s and play a call. The refusals
// are logged a few lines per cause, not one line each.
#include <enet/enet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Harness.h"
#include "support/TempDir.h"

extern char** environ;

namespace rt {
namespace {

using namespace std::chrono_literals;

struct RoomsProcess {
  pid_t pid = -1;
  uint16_t port = 0;
  explicit RoomsProcess(const std::string& logFile) {
    std::string exe = std::string(GRUMBLE_BINARY_DIR) + "/tools/rooms/grumbleball-rooms";
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addopen(&fa, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {
        exe, "--port", "0", "--app-id", "test-app", "--max-per-address", "64", "--idle-timeout-ms", "3000"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    unsigned p = 0;
    if (f && std::fgets(line, sizeof line, f) && std::sscanf(line, "listening on 127.0.0.1:%u", &p) == 1)
      port = static_cast<uint16_t>(p);
    if (f) std::fclose(f);
  }
  ~RoomsProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// 1,024 connections from 127.0.0.2 that say hello, never join anything, and stay until told to
// go or until `stop` (at most 30 s).
struct Flood {
  static constexpr int kConnections = 1024;
  std::atomic<bool> stop{false};
  std::atomic<int> welcomed{0};
  std::atomic<int> connected{0};
  std::atomic<bool> started{false};
  std::thread thread;

  explicit Flood(uint16_t port) {
    detail::initEnet();
    thread = std::thread([this, port] {
      ENetAddress local{};
      enet_address_set_host_ip(&local, "127.0.0.2");
      local.port = 0;
      ENetHost* h = enet_host_create(&local, kConnections, detail::kChannelCount, 0, 0);
      if (!h) {
        started = true;
        return;
      }
      ENetAddress server{};
      enet_address_set_host_ip(&server, "127.0.0.1");
      server.port = port;
      for (int i = 0; i < kConnections; ++i) enet_host_connect(h, &server, detail::kChannelCount, 0);
      started = true;
      msg::Hello hello;
      hello.appId = "test-app";
      hello.appVersion = "1";
      hello.nickName = "flood";
      hello.autoJoinLobby = false;
      const std::vector<uint8_t> bytes = *encode(Message{hello});
      const auto until = std::chrono::steady_clock::now() + 30s;
      while (!stop && std::chrono::steady_clock::now() < until) {
        ENetEvent ev;
        if (enet_host_service(h, &ev, 5) <= 0) continue;
        do {
          if (ev.type == ENET_EVENT_TYPE_CONNECT) {
            ++connected;
            enet_peer_send(ev.peer, detail::kReliableChannel,
                           enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
          } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
            auto r = decode(ev.packet->data, ev.packet->dataLength);
            if (r && std::holds_alternative<msg::Welcome>(*r.message)) ++welcomed;
            enet_packet_destroy(ev.packet);
          }
        } while (enet_host_service(h, &ev, 0) > 0);
      }
      enet_host_destroy(h);
    });
    while (!started) std::this_thread::sleep_for(1ms);
  }
  ~Flood() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

size_t LinesWith(const std::string& file, const std::string& part) {
  std::ifstream in(file);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) n += line.find(part) != std::string::npos;
  return n;
}

TEST(RoomsAdmission, TwoPlayersMeetWhileOneProcessFloodsTheServer) {
  TempDir dir;
  const std::string log = dir.str() + "/rooms.log";
  RoomsProcess rooms(log);
  ASSERT_GT(rooms.pid, 0);
  ASSERT_NE(rooms.port, 0);

  Flood flood(rooms.port);
  // Let the flood's connections land first. (A refusal is one unreliable datagram, so the flood
  // may not hear of every one; the welcomes are reliable.)
  const auto floodStart = std::chrono::steady_clock::now();
  while (flood.connected < Flood::kConnections && std::chrono::steady_clock::now() - floodStart < 5s)
    std::this_thread::sleep_for(10ms);
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(flood.welcomed.load(), 0);
  EXPECT_LE(flood.welcomed.load(), 64);  // its share of one address

  // Two players from another address, while the flood holds its share.
  const auto start = std::chrono::steady_clock::now();
  test::Client a, b;
  ASSERT_TRUE(a.connect(rooms.port, "ann"));
  ASSERT_TRUE(b.connect(rooms.port, "ben"));
  ASSERT_TRUE(test::pump(
      {&a, &b}, [&] { return a.session.inLobby() && b.session.inLobby(); }, 2000))
      << "a: " << ::testing::PrintToString(a.events) << " b: " << ::testing::PrintToString(b.events);
  a.session.createRoom("flooded", {});
  ASSERT_TRUE(test::pump(
      {&a, &b}, [&] { return b.session.roomList().size() == 1; }, 2000));
  b.session.joinRoom("flooded");
  ASSERT_TRUE(test::pump(
      {&a, &b}, [&] { return a.has("entered:2"); }, 2000));
  const auto met = std::chrono::steady_clock::now() - start;
  EXPECT_LT(met, 2s) << std::chrono::duration_cast<std::chrono::milliseconds>(met).count() << " ms";
  a.session.rpc(1, "Hello", RpcTarget::Others, {Value("there")});
  ASSERT_TRUE(test::pump(
      {&a, &b}, [&] { return b.calls.size() == 1; }, 2000));
  EXPECT_EQ(b.callNames().front(), "Hello(there)@1");

  // The idle share is closed after the idle limit; the players stay.
  ASSERT_TRUE(test::pump(
      {&a, &b}, [&] { return LinesWith(log, "in neither the lobby nor a room") > 0; }, 10000));
  EXPECT_TRUE(a.session.inRoom() && b.session.inRoom());
  flood.stop = true;

  // Hundreds of refusals, a few lines each cause.
  EXPECT_GE(LinesWith(log, "too many connections from one address"), 1u);
  EXPECT_LE(LinesWith(log, "too many connections from one address"), 5u);
  EXPECT_LE(LinesWith(log, "in neither the lobby nor a room"), 5u);
  if (HasFailure()) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ADD_FAILURE() << "server log:\n" << text.str().substr(0, 4000);
  }
}

}  // namespace
}  // namespace rt
