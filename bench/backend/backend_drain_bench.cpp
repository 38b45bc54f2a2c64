// The request queue against the local backend on loopback. Every request is written to the
// persistent queue (both copies) before it is sent and consumed after its reply, as in the game.
// The client runs on this thread; the server on its own threads in this process.
//
//  - BM_DrainQueuedRequests: 1,000 requests handed over at once, then drained.
//  - BM_OneAtATimeAfterAFullTurn: once a full turn of the ring (1,001 requests) has passed, one
//    request at a time, each handed over when the one before has its reply.
// The second argument switches the client's storage on (1) or off (0: the stores keep everything
// in memory and write nothing), so the two runs give the storage part of the client's CPU.
//
// Reported: requests per second (wall clock, from the first hand-over to the last reply), the
// client thread's CPU time per request (queue writes, cipher, HTTP client, reply dispatch, and the
// frame polls in between), and for one at a time the p50 / p99 of each request's wall time. The
// game clock advances 0.1 s per frame, so the 0.1 s poll interval of the transport does not bound
// the rate; frames are 100 microseconds of real time apart.
//
// Nothing here has a time limit that a slow disk can reach: a request whose exchange times out is
// sent again (the network-error popup's retry), and a run gives up only when no reply at all
// arrives for kStallSeconds.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "engine/save/Journal.h"
#include "support/BackendRig.h"

namespace {

constexpr double kStallSeconds = 600;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// A folder on the regular temporary file system (real fsyncs), or under GRUMBLE_BENCH_DIR when
// set; removed afterwards.
struct DiskFolder {
  DiskFolder() {
    const char* dir = std::getenv("GRUMBLE_BENCH_DIR");
    std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "grumble-bench-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~DiskFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The backend, a client on a fresh data folder and its account.
struct Bench {
  explicit Bench(bool storage) {
    eng::JournalFile::SetDiskWrites(storage);
    config.dbPath = (serverFolder.path / "backend.db").string();
    backend = std::make_unique<localbackend::LocalBackend>(config);
    server = std::make_unique<localbackend::BackendServer>(*backend, localbackend::ServerOptions{});
    server->Start();
    http = plat::makeCurlHttpClient();
    ResetSeams();
    rig = std::make_unique<backendtest::ClientRig>(clientFolder.path, *http, server->BaseUrl() + "Tovix_Protocol.aspx");
    Tovix::Protocol_Create::Request([](DefineType::ResponseCode, const std::string&) {});
    ok = Run([&] { return rig->Idle() && rig->queue->IsEmpty(); });
  }
  ~Bench() {
    rig.reset();
    server->Stop();
    eng::JournalFile::SetDiskWrites(true);
  }
  // Frames until done() holds; false only when nothing moved for kStallSeconds.
  bool Run(const std::function<bool()>& done) {
    auto last = std::chrono::steady_clock::now();
    size_t received = backend->ReceivedCount();
    while (!done()) {
      rig->Frame();
      if (!rig->lost.empty()) {
        rig->lost.clear();
        rig->network->Retry();
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      const auto now = std::chrono::steady_clock::now();
      if (backend->ReceivedCount() != received) {
        received = backend->ReceivedCount();
        last = now;
      } else if (std::chrono::duration<double>(now - last).count() > kStallSeconds) {
        return false;
      }
    }
    return true;
  }
  void Request(int n, int* replies) {
    Tovix::Protocol_UpdateRank::Request([replies](DefineType::ResponseCode, const std::string&) { ++*replies; }, n);
  }

  DiskFolder serverFolder, clientFolder;
  localbackend::BackendConfig config;
  std::unique_ptr<localbackend::LocalBackend> backend;
  std::unique_ptr<localbackend::BackendServer> server;
  std::unique_ptr<plat::HttpClient> http;
  std::unique_ptr<backendtest::ClientRig> rig;
  bool ok = false;
};

void BM_DrainQueuedRequests(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Bench b(state.range(1) != 0);
    if (!b.ok) state.SkipWithError("no account");
    int replies = 0;
    const size_t before = b.backend->ReceivedCount();
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < count; ++i) b.Request(i, &replies);
    const bool done = b.Run([&] { return replies == count && b.rig->Idle(); });
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (!done || replies != count || b.backend->ReceivedCount() < before + static_cast<size_t>(count))
      state.SkipWithError("queue not drained");
    state.SetIterationTime(wall);
    state.counters["requests_per_s"] = count / wall;
    state.counters["client_cpu_us_per_request"] = cpu / count * 1e6;
    state.counters["wall_ms_per_request"] = wall / count * 1e3;
  }
}

void BM_OneAtATimeAfterAFullTurn(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Bench b(state.range(1) != 0);
    if (!b.ok) state.SkipWithError("no account");
    // A full turn of the ring first, so every slot has been used once.
    int replies = 0;
    for (int i = 0; i < 1001; ++i) b.Request(i, &replies);
    if (!b.Run([&] { return replies == 1001 && b.rig->Idle(); })) state.SkipWithError("first turn not drained");

    std::vector<double> each;
    each.reserve(static_cast<size_t>(count));
    replies = 0;
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuSeconds();
    bool done = true;
    for (int i = 0; i < count && done; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      b.Request(i, &replies);
      done = b.Run([&] { return replies == i + 1 && b.rig->Idle(); });
      each.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (!done || replies != count) state.SkipWithError("a request got no reply");
    std::sort(each.begin(), each.end());
    auto at = [&](double q) { return each.empty() ? 0 : each[std::min(each.size() - 1, size_t(q * each.size()))]; };
    state.SetIterationTime(wall);
    state.counters["requests_per_s"] = count / wall;
    state.counters["client_cpu_us_per_request"] = cpu / count * 1e6;
    state.counters["p50_ms"] = at(0.50) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
  }
}

BENCHMARK(BM_DrainQueuedRequests)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->ArgNames({"requests", "storage"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneAtATimeAfterAFullTurn)
    ->Args({500, 1})
    ->Args({500, 0})
    ->ArgNames({"requests", "storage"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
