// Drains 1,000 queued requests against the local backend on loopback. Every request is written
// to the persistent queue (both copies) before it is sent and consumed after its reply, as in
// the game. The client runs on this thread; the server on its own threads in this process.
//
// Reported: requests per second (wall clock, from the first hand-over to the last reply) and the
// client thread's CPU time per request (queue writes, cipher, HTTP client, reply dispatch, and the
// frame polls in between). The game clock advances 0.1 s per frame, so the 0.1 s poll interval
// of the transport does not bound the rate; frames are 100 microseconds of real time apart.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "BackendServer.h"
#include "LocalBackend.h"
#include "support/BackendRig.h"

namespace {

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

void BM_DrainQueuedRequests(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    DiskFolder serverFolder, clientFolder;
    localbackend::BackendConfig config;
    config.dbPath = (serverFolder.path / "backend.db").string();
    localbackend::LocalBackend backend(config);
    localbackend::BackendServer server(backend, {});
    server.Start();
    auto http = plat::makeCurlHttpClient();
    ResetSeams();
    backendtest::ClientRig rig(clientFolder.path, *http, server.BaseUrl() + "Tovix_Protocol.aspx");
    int replies = 0;
    Tovix::Protocol_Create::Request([&](DefineType::ResponseCode, const std::string&) {});
    if (!rig.RunUntil([&] { return rig.Idle() && rig.queue->IsEmpty(); }, 30)) state.SkipWithError("no account");

    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < count; ++i)
      Tovix::Protocol_UpdateRank::Request([&](DefineType::ResponseCode, const std::string&) { ++replies; }, i);
    const auto limit = wall0 + std::chrono::seconds(300);
    while (!(replies == count && rig.Idle()) && std::chrono::steady_clock::now() < limit) {
      rig.Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const bool done = replies == count;
    const double cpu = ThreadCpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    if (!done || backend.ReceivedCount() != static_cast<size_t>(count) + 1) state.SkipWithError("queue not drained");
    state.SetIterationTime(wall);
    state.counters["requests_per_s"] = count / wall;
    state.counters["client_cpu_us_per_request"] = cpu / count * 1e6;
    state.counters["wall_ms_per_request"] = wall / count * 1e3;
    server.Stop();
  }
}

BENCHMARK(BM_DrainQueuedRequests)->Arg(1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
