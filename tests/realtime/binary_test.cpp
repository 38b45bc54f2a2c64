// The server binary: started on a free loopback port, serving both services, stopped by SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "Harness.h"

extern char** environ;

namespace rt {
namespace {

struct ServerProcess {
  pid_t pid = -1;
  uint16_t port = 0;
  ServerProcess() {
    std::string exe = std::string(GRUMBLE_BINARY_DIR) + "/tools/rooms/grumbleball-rooms";
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<std::string> args = {exe, "--port", "0", "--quiet", "--app-id", "test-app", "--app-id", "chat-app"};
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
  int stop() {
    int status = -1;
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      pid = -1;
    }
    return status;
  }
  ~ServerProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

TEST(RealtimeServerBinary, ServesRoomsAndChatOnAFreePortUntilTerminated) {
  ServerProcess proc;
  ASSERT_GT(proc.pid, 0);
  ASSERT_NE(proc.port, 0);

  test::Client a, b, stranger;
  ASSERT_TRUE(a.connect(proc.port, "a"));
  ASSERT_TRUE(b.connect(proc.port, "b"));
  ASSERT_TRUE(stranger.connect(proc.port, "s", true, "unknown-app"));
  ASSERT_TRUE(test::pump({&a, &b, &stranger},
                         [&] { return a.session.inLobby() && b.session.inLobby() && !stranger.events.empty(); }));
  EXPECT_EQ(stranger.events, (std::vector<std::string>{"connectFailed:InvalidApplication"}));
  a.session.createRoom("r", {});
  ASSERT_TRUE(test::pump({&a, &b}, [&] { return b.session.roomList().size() == 1; }));
  b.session.joinRoom("r");
  ASSERT_TRUE(test::pump({&a, &b}, [&] { return a.has("entered:2"); }));
  a.session.rpc(1, "Hello", RpcTarget::Others, {Value("there")});
  ASSERT_TRUE(test::pump({&a, &b}, [&] { return b.calls.size() == 1; }));
  EXPECT_EQ(b.callNames().front(), "Hello(there)@1");

  ChatSession chat{ChatSession::Options{{}, silentLog()}};
  ChatSettings cs;
  cs.port = proc.port;
  cs.appId = "chat-app";
  cs.userId = "alice";
  ASSERT_TRUE(chat.connect(cs));
  ASSERT_TRUE(test::pumpUntil({[&] { chat.service(); }}, [&] { return chat.canChat(); }));

  int status = proc.stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(test::pump({&a, &b},
                         [&] { return a.has("disconnected:ServerShutdown") && b.has("disconnected:ServerShutdown"); }));
}

}  // namespace
}  // namespace rt
