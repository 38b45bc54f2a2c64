// The start-up to the main menu, as a player's start with an existing data folder: the game
// binary is started headless with --until-menu and timed from its start until it says the main
// menu is up (on its standard output). Each binary gets a data folder of its own, made by one
// start before the timed ones, so every timed start finds it in place.
//
//   bench_startup [--runs N] [--no-backend] [BINARY...]
//
// With several binaries (an older build beside this one) the starts are alternated, the order
// turned each round, so that a change of the machine's load falls on all of them alike. The local
// backend runs on a free loopback port for the whole run and the first start makes the account,
// so the timed starts log in as a returning player's do; with --no-backend the backend's port is
// a loopback port nothing listens on (the login fails a few frames after the menu is up).
//
// Reported per binary: the wall time to the menu (median, p90, min), the wall time to the exit
// and the CPU time of the process (median), and the machine's load before and after.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/GameProcess.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
  double menuMs = -1;  // -1: the menu line never came
  double exitMs = 0;
  double cpuMs = 0;
  int status = 0;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One start of `binary` on `data`; the menu's moment is when its line reaches the pipe.
Start Run(const std::string& binary, const std::string& data) {
  Start s;
  int out[2];
  if (pipe(out) != 0) return s;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&files, out[0]);
  posix_spawn_file_actions_addclose(&files, out[1]);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{binary, "--headless", "--until-menu", "--data", data};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const auto t0 = Clock::now();
  const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    s.status = -1;
    return s;
  }
  std::string seen;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
    if (s.menuMs < 0 && seen.find("main menu up at frame") != std::string::npos) s.menuMs = ms(Clock::now() - t0);
  }
  close(out[0]);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  s.exitMs = ms(Clock::now() - t0);
  s.cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  s.status = status;
  return s;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t at = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[at];
}

std::string Load() {
  double l[3] = {0, 0, 0};
  if (getloadavg(l, 3) != 3) return "load unknown";
  char b[64];
  std::snprintf(b, sizeof b, "load average %.2f, %.2f, %.2f", l[0], l[1], l[2]);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  bool backend = true;
  std::vector<std::string> binaries;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      if (runs < 1) {
        std::fprintf(stderr, "bench_startup: --runs takes a number above 0\n");
        return 2;
      }
    } else if (a == "--no-backend") {
      backend = false;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: bench_startup [--runs N] [--no-backend] [BINARY...]\n");
      return 2;
    } else {
      binaries.push_back(a);
    }
  }
  if (binaries.empty()) binaries.push_back(gameproc::Binary());

  std::string tmpl = (std::filesystem::temp_directory_path() / "grumble-startup-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("bench_startup: mkdtemp");
    return 1;
  }
  const std::filesystem::path base = tmpl;
  int rc = 0;
  {
    std::unique_ptr<gameproc::BackendProcess> server;
    if (backend) {
      server = std::make_unique<gameproc::BackendProcess>((base / "backend.db").string());
      if (server->port() <= 0) {
        std::fprintf(stderr, "bench_startup: the local backend did not start\n");
        std::filesystem::remove_all(base);
        return 1;
      }
    }
    setenv("GRUMBLE_BACKEND_SCHEME", "http", 1);
    setenv("GRUMBLE_BACKEND_HOST", "127.0.0.1", 1);
    setenv("GRUMBLE_BACKEND_PORT", std::to_string(server ? server->port() : gameproc::ClosedPort()).c_str(), 1);
    std::vector<std::string> data;
    for (size_t b = 0; b < binaries.size(); ++b) {
      data.push_back((base / ("data-" + std::to_string(b))).string());
      const Start first = Run(binaries[b], data.back());
      if (first.menuMs < 0) {
        std::fprintf(stderr, "bench_startup: %s did not reach the main menu (status %d)\n", binaries[b].c_str(),
                     first.status);
        rc = 1;
      }
    }
    if (rc == 0) {
      std::printf("start-up to the main menu, existing data folder, headless, %s; %d starts each\n",
                  backend ? "local backend on loopback" : "no backend", runs);
      std::printf("before: %s\n", Load().c_str());
      std::vector<std::vector<Start>> starts(binaries.size());
      for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < binaries.size(); ++k) {
          const size_t b = (k + static_cast<size_t>(r)) % binaries.size();
          starts[b].push_back(Run(binaries[b], data[b]));
        }
      std::printf("after:  %s\n", Load().c_str());
      for (size_t b = 0; b < binaries.size(); ++b) {
        std::vector<double> menu, exitAt, cpu;
        int missed = 0;
        for (const Start& s : starts[b]) {
          if (s.menuMs < 0) ++missed;
          else menu.push_back(s.menuMs);
          exitAt.push_back(s.exitMs);
          cpu.push_back(s.cpuMs);
        }
        std::printf(
            "%s\n  to the menu: median %.1f ms, p90 %.1f ms, min %.1f ms; to the exit: median %.1f ms; CPU: "
            "median %.1f ms\n",
            binaries[b].c_str(), Quantile(menu, 0.5), Quantile(menu, 0.9), Quantile(menu, 0), Quantile(exitAt, 0.5),
            Quantile(cpu, 0.5));
        if (missed) {
          std::printf("  %d starts did not reach the menu\n", missed);
          rc = 1;
        }
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return rc;
}
