/*
 * Spawns a program with pipes on its standard input and output and collects what it prints as
 * whole lines with the time each was read. No thread reads in the background: output moves from
 * the pipe into the stored lines only when poll() runs, directly or through waitExit() or
 * waitFor(), and the searches see just what has been stored. Exit is noticed in the same
 * pull-driven way, by running(), which reaps the child and records its exit code for later calls.
 */
#pragma once
// A child process whose standard output is read line by line while it runs (the game binary, the
// local backend). It is ended with SIGTERM (then SIGKILL) when the object goes, if still running.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace liveproc {

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnv, const std::string& name)
      : name_(name) {
    int fds[2];
    int in[2];
    if (pipe(fds) != 0) return;
    if (pipe(in) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies onto standard output and input come before the closes, since the closes drop the
    // descriptors being copied.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore;
    auto nameOf = [](const std::string& kv) { return kv.substr(0, kv.find('=')); };
    for (char** e = environ; *e; ++e) {
      std::string s(*e);
      bool replaced = false;
      // An inherited variable is dropped when extraEnv names it too: with "A=1" passed in, an
      // inherited "A=0" is left out, so the child gets one value for A.
      for (const auto& x : extraEnv) replaced = replaced || nameOf(x) == nameOf(s);
      if (!replaced) envStore.push_back(s);
    }
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    // These pointers point into the strings of argStore and envStore, so both must stay unchanged
    // until the spawn; the null at the end marks where each array stops.
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The program is used as a path, with no PATH search. After a failed spawn, pid_ of -1 makes
    // started() and running() false.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    close(in[0]);
    in_ = in[1];
    fd_ = fds[0];
    // Non-blocking, so poll() returns when the pipe is empty instead of waiting for the child's
    // next output.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~ChildProcess() {
    if (running()) {
      kill(pid_, SIGTERM);
      // Up to 50 waits of 20 ms give the child about a second to end by itself before SIGKILL.
      for (int i = 0; i < 50 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (running()) kill(pid_, SIGKILL);
      waitExit(2000);
    }
    if (fd_ >= 0) close(fd_);
    if (in_ >= 0) close(in_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // A line to the process's standard input.
  void send(const std::string& line) {
    const std::string text = line + "\n";
    if (in_ >= 0) (void)!write(in_, text.data(), text.size());
  }
  const std::string& name() const { return name_; }
  // Sends a signal to the process while it runs (SIGKILL: killed as a crash would end it).
  void signal(int sig) {
    // running() goes first because the system may give a reaped pid to another process.
    if (running()) ::kill(pid_, sig);
  }

  // Reads what has arrived; true while the process runs.
  bool poll() {
    char buf[4096];
    while (fd_ >= 0) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      partial_.append(buf, static_cast<size_t>(n));
      size_t at;
      // One read may hold several lines or part of one: "ab\ncd" stores "ab" and keeps "cd" in
      // partial_ until its newline arrives.
      while ((at = partial_.find('\n')) != std::string::npos) {
        lines_.push_back(partial_.substr(0, at));
        times_.push_back(std::chrono::steady_clock::now());
        partial_.erase(0, at + 1);
      }
    }
    return running();
  }
  bool running() {
    // Once the child is reaped its pid must not be waited for again, so the stored result answers
    // from then on.
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return false;
    }
    return true;
  }
  bool waitExit(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (running() && std::chrono::steady_clock::now() < end) {
      poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The child may have printed between the last read and its exit; this poll collects what is
    // still in the pipe.
    poll();
    return !running();
  }
  // Stays -1 until running() has seen the exit, and also when a signal ended the process.
  int exitCode() const { return exitCode_; }

  const std::vector<std::string>& lines() const { return lines_; }
  // The first line starting with the prefix, or -1.
  int find(const std::string& prefix, size_t from = 0) const {
    for (size_t i = from; i < lines_.size(); ++i)
      if (lines_[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  bool has(const std::string& prefix) const { return find(prefix) >= 0; }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines_) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // When a line was read (wall clock).
  std::chrono::steady_clock::time_point timeOf(int i) const { return times_.at(static_cast<size_t>(i)); }
  std::string line(int i) const { return i >= 0 && static_cast<size_t>(i) < lines_.size() ? lines_[i] : ""; }
  // The last lines of any kind.
  std::string tail(size_t n) const {
    std::string out;
    // The size check keeps the unsigned subtraction from wrapping: with 10 lines, n = 3 starts at
    // index 7 and n = 20 starts at 0.
    for (size_t i = lines_.size() > n ? lines_.size() - n : 0; i < lines_.size(); ++i)
      out += "  [" + name_ + "] " + lines_[i] + "\n";
    return out;
  }
  // The lines starting with "online:", for failure messages.
  std::string transcript() const {
    std::string out;
    for (const auto& l : lines_)
      if (l.rfind("online:", 0) == 0 || l.rfind("grumbleball:", 0) == 0) out += "  [" + name_ + "] " + l + "\n";
    return out;
  }

 private:
  std::string name_;
  pid_t pid_ = -1;
  int fd_ = -1;
  int in_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
  std::string partial_;
  std::vector<std::string> lines_;
  // Grows in step with lines_, so one index serves both.
  std::vector<std::chrono::steady_clock::time_point> times_;
};

// Polls every process until pred holds or the time is up.
inline bool waitFor(const std::vector<ChildProcess*>& ps, const std::function<bool()>& pred, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    for (ChildProcess* p : ps) p->poll();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A last look after the deadline, so pred is tested at least once even when ms is 0.
  for (ChildProcess* p : ps) p->poll();
  return pred();
}

}  // namespace liveproc
