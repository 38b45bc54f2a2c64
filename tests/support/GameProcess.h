#pragma once
// The game binary and the local backend as processes of their own, for tests that play as the
// player would: the backend on a free loopback port (stopped with its object), and a game run
// whose output (standard output and error together) and exit status are read back.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace gameproc {

inline std::string Binary() { return std::string(GRUMBLE_BINARY_DIR) + "/src/grumbleball"; }

// The local backend on a free loopback port, stopped with the object; port() is 0 when it did not
// start.
class BackendProcess {
 public:
  // `extra` are more arguments of the backend (such as --starter FILE).
  explicit BackendProcess(const std::string& db, std::vector<std::string> extra = {}) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string exe = std::string(GRUMBLE_BINARY_DIR) + "/tools/local-backend/grumbleball-backend";
      std::vector<std::string> args{exe, "--port", "0", "--db", db};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    // The first line is the chosen port.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = std::atoi(line.c_str());
  }
  ~BackendProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A loopback port that nothing listens on: connections to it are refused at once.
inline int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  return port;
}

struct GameRun {
  int status = -1;  // as pclose gives it
  std::string out;
  int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs the game binary with `env` (NAME=value words) before it and `args` after it. The display
// is cleared, so a run without --headless never opens a window (it falls back to wall-clock
// frames without one), whatever display the test itself has.
inline GameRun RunGame(const std::string& env, const std::string& args) {
  GameRun r;
  std::string cmd = "DISPLAY= WAYLAND_DISPLAY= " + env + " '" + Binary() + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  r.status = pclose(p);
  return r;
}

}  // namespace gameproc
