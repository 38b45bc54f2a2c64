// The game binary against the local backend as a player meets it: a purchase whose reply was lost
// to a killed game, a queued request the backend can never accept, idle connections, and many
// clients at once.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "protocol/ProtocolUtil.h"
#include "support/BackendRig.h"
#include "support/GameProcess.h"
#include "support/LoadClients.h"
#include "support/ReplyDroppingProxy.h"

// Runs real game processes against a backend served from inside the test process, then judges the
// outcome by the game's printed output and the backend's own records. One temporary folder per
// test holds both the backend's database and the game's data. A process started with Child and a
// later Play share that game data, so what the first left queued on disk is what the second sends.
// The port handed to a process decides what it meets: the backend itself, a proxy in front of it,
// or nothing.
extern char** environ;

using RC = DefineType::ResponseCode;
using P = DefineType::Protocol;
using Proxy = backendtest::ReplyDroppingProxy;

namespace {

bool Has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

class ServiceProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    localbackend::BackendConfig config;
    config.dbPath = (folder.path() / "backend.db").string();
    config.errorLogPassword = backendtest::kSavePassword;  // the game's default "save.password"
    backend = std::make_unique<localbackend::LocalBackend>(config);
    server = std::make_unique<localbackend::BackendServer>(*backend, localbackend::ServerOptions{});
    server->Start();
  }
  void TearDown() override { server->Stop(); }

  std::string GameDir() const { return (folder.path() / "game").string(); }
  // Space-separated NAME=value settings. The folder is the one quoted value, so a value with
  // spaces in `extra` must bring its own quotes.
  std::string Env(int port, const std::string& extra = "") const {
    return "GRUMBLE_DEVICE_FREE_DISK_MB= GRUMBLE_DATA_FOLDER='" + GameDir() +
           "' GRUMBLE_BACKEND_HOST=127.0.0.1 GRUMBLE_BACKEND_PORT=" + std::to_string(port) + " " + extra;
  }
  gameproc::GameRun Play(const std::string& extraEnv = "") {
    return gameproc::RunGame(Env(server->port(), extraEnv),
                             "--headless --frames 600 --trace --data '" + GameDir() + "'");
  }
  // The service test child with the game's environment; its standard output goes to `out`.
  pid_t Child(const std::string& mode, int port, int* out) {
    // Returns -1 when the pipe or the fork fails, which the callers' ASSERT_GT(child, 0) catches.
    // On success the caller owns the read end and closes it after waitpid: closed earlier, a child
    // still printing would get SIGPIPE.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      close(pipeFds[0]);
      close(pipeFds[1]);
      setenv("GRUMBLE_DEVICE_FREE_DISK_MB", "", 1);
      setenv("GRUMBLE_DATA_FOLDER", GameDir().c_str(), 1);
      setenv("GRUMBLE_BACKEND_HOST", "127.0.0.1", 1);
      setenv("GRUMBLE_BACKEND_PORT", std::to_string(port).c_str(), 1);
      execl(SERVICE_CHILD_PATH, SERVICE_CHILD_PATH, mode.c_str(), static_cast<char*>(nullptr));
      // Reached when execl fails. _exit skips the exit handlers and stdio buffers copied from the
      // test process.
      _exit(127);
    }
    close(pipeFds[1]);
    *out = pipeFds[0];
    return pid;
  }
  // The backend's coins and jewels of the device that sent a received request.
  std::vector<std::string> BackendGoodsOf(const std::string& deviceId) {
    // Logs in by calling the backend directly, without HTTP, proxy or game queue. The result is
    // {coins, jewels}, so at(1) is the jewels; without a Goods record it is empty and at(1)
    // throws, failing the test.
    Tovix::REQ_Login login;
    login.DeviceID = deviceId;
    login.Type = "Guest";
    Protocol_Request_Root root{P::Login_v4, eng::json::write(login, eng::json::EnumStyle::Number)};
    auto answer = backend->HandleProtocol(
        Tovix::ProtocolUtil::EncryptString(eng::json::write(root, eng::json::EnumStyle::Number)));
    auto reply = eng::json::read<Protocol_Response_Root>(Tovix::ProtocolUtil::DecryptString(answer.body));
    for (const auto& c : eng::json::read<Tovix::RES_Login>(reply.JSONProtocol).UserDatasJSON)
      if (c.key == REQ_UserDatas_DataType::Goods) return eng::json::read<std::vector<std::string>>(c.dataJSON);
    return {};
  }

  // Destroyed in reverse order: the server before the backend it was built on, and the folder with
  // the database last.
  backendtest::DataFolder folder;
  std::unique_ptr<localbackend::LocalBackend> backend;
  std::unique_ptr<localbackend::BackendServer> server;
};

TEST_F(ServiceProcess, APurchaseWhoseReplyWasLostToAKilledGameIsStoredAfterTheRestart) {
  // The backend grants the purchase; its reply never reaches the game, which is killed.
  Proxy proxy(server->port(), [](const std::string& body) {
    auto kind = eng::json::read<Protocol_Request_Root>(Tovix::ProtocolUtil::DecryptString(body)).ProtocolType;
    // Hold rather than Drop: a dropped reply would let the running game notice the loss and send
    // again, while a held one keeps it waiting until it is killed.
    return kind == P::BuyJewel_v2 ? Proxy::Action::Hold : Proxy::Action::Pass;
  });
  int out = -1;
  pid_t child = Child("buy", proxy.port(), &out);
  ASSERT_GT(child, 0);
  // Waits up to 3000 x 10 ms = 30 s. The proxy holds a reply after reading it from the backend, so
  // Holding() means the purchase was already answered.
  for (int i = 0; i < 3000 && !proxy.Holding(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(proxy.Holding());
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out);
  // Shows that the kill ended the game, not an exit of its own beforehand.
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string device;
  // The game chose its own device ID, so it is taken from the purchase the backend received.
  for (const auto& r : backend->Received())
    if (r.kind == int(P::BuyJewel_v2)) device = eng::json::parse(r.record)["DeviceID"].get<std::string>();
  ASSERT_FALSE(device.empty());
  EXPECT_EQ(BackendGoodsOf(device).at(1), "550");

  // The next start sends the purchase again from the queue and is answered with the kept reply.
  gameproc::GameRun r = Play();
  SCOPED_TRACE(r.out);
  EXPECT_EQ(r.exitCode(), 0);
  EXPECT_TRUE(Has(r.out, "login applied"));
  // The newline ends the number, so 5500 would not match.
  EXPECT_TRUE(Has(r.out, "  jewels: 550\n"));
  EXPECT_EQ(backend->ReplayCount(), 1);
  EXPECT_EQ(BackendGoodsOf(device).at(1), "550");
  int buys = 0;
  for (const auto& rec : backend->Received()) buys += rec.kind == int(P::BuyJewel_v2);
  // Received() counts repeats too: 2 sends less 1 replay leaves 1 grant, hence 550 jewels and not
  // 1100.
  EXPECT_EQ(buys, 2);  // the first send and the one after the restart: granted once
}

TEST_F(ServiceProcess, AQueuedRequestTheBackendCannotAcceptIsReportedOnceAndTheLoginGoesOn) {
  int out = -1;
  // With a closed port the request cannot be delivered and stays in the queue on disk for the next
  // start.
  pid_t child = Child("refused", gameproc::ClosedPort(), &out);
  ASSERT_GT(child, 0);
  int status = 0;
  waitpid(child, &status, 0);
  close(out);
  // The child exits with 0 when the queue took the request; 127 would mean it never started.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  gameproc::GameRun r = Play("GRUMBLE_DEVICE_LANGUAGE=Korean");
  SCOPED_TRACE(r.out);
  EXPECT_EQ(r.exitCode(), 0);
  EXPECT_TRUE(Has(r.out, "login applied"));
  EXPECT_TRUE(Has(r.out, "account: logged in"));
  std::vector<std::vector<std::string>> refusals;
  for (const auto& log : backend->ErrorLogs()) {
    auto fields = nlohmann::json::parse(log).get<std::vector<std::string>>();
    if (Has(log, "Request refused")) refusals.push_back(fields);
  }
  // Must hold before refusals[0] is read. A second entry would mean the refused request was
  // reported again.
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_TRUE(Has(refusals[0].at(6), "Protocol_UpdateSkill"));
  EXPECT_EQ(refusals[0].back(), "Korean");
}

TEST_F(ServiceProcess, IdleConnectionsDoNotStopTheBackendAndManyClientsAreAllAnswered) {
  std::vector<int> idle;
  for (int i = 0; i < 20; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(server->port()));
    // These connections send nothing and stay open until the game has finished, so the login has
    // to succeed beside them.
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    idle.push_back(fd);
  }
  auto started = std::chrono::steady_clock::now();
  gameproc::GameRun r = Play();
  SCOPED_TRACE(r.out);
  EXPECT_EQ(r.exitCode(), 0);
  EXPECT_TRUE(Has(r.out, "login applied"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  for (int fd : idle) close(fd);

  const char* seconds = std::getenv("GRUMBLE_LOAD_SECONDS");
  auto load = backendtest::RunLoadClients(server->port(), 50, seconds ? std::atof(seconds) : 4);
  std::printf("50 clients for %.1f s: %lld answers, %.0f per second\n", load.seconds,
              static_cast<long long>(load.answers), load.PerSecond());
  // A round counts two answers, a write and its read-back, and account creation counts none. One
  // full round from each of 50 clients gives 100; a single write each gives 50 and fails.
  EXPECT_GT(load.answers, 50);
  EXPECT_EQ(load.wrong, 0);
  EXPECT_EQ(load.refused, 0) << load.firstProblem;
}

}  // namespace
