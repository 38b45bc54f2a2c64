// Relay load: N clients in one room, each sending remote calls to the others at a fixed rate
// (and, like a match, streaming its character's transform), against a server on loopback.
// Reports the server thread's CPU use and the call latency (send -> handler on a receiver).
//
//   bench_realtime_relay [--duration=30] [--clients=20] [--rate=20] [--send-rate=20]
//                        [--frame-ms=16] [--stream=1] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "realtime/RoomSession.h"
#include "realtime/server/Server.h"

namespace {

// Filled by main before the benchmarks run and copied at the start of a run. The defaults stand
// for flags that aren't given; main clamps those that are, except stream.
struct Flags {
  double duration = 30;
  int clients = 20;
  int rate = 20;
  int sendRate = 20;
  int frameMs = 16;
  bool stream = true;
} g_flags;

// Sender and receivers live in this process and read the same steady clock, so subtracting two of
// these stamps gives a valid latency.
int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The constructor hands its own address to the session as listener and handler, so a client must
// not move. That is why the clients are held by unique_ptr: the vector can grow without moving
// them.
struct BenchClient : rt::RoomListener, rt::ObjectHandler {
  rt::RoomSession session{rt::RoomSession::Options{{}, rt::silentLog(), 150}};
  std::vector<int64_t>* latencies = nullptr;
  bool measuring = false;
  uint64_t received = 0;
  BenchClient() {
    session.addListener(this);
    session.setObjectHandler(this);
  }
  void onNetInstantiate(rt::NetObject&) override {}
  void onRpc(rt::NetObject*, const rt::RpcCall& c) override {
    ++received;
    // The first argument is the sender's nowNs(), taken just before rpc(), so any queueing between
    // that call and this handler counts. latencies is used unchecked and must be set before
    // measuring is.
    if (measuring && !c.args.empty()) latencies->push_back(nowNs() - c.args[0].asLong());
  }
};

// User plus system time of the calling thread only, so the server's own thread is left out.
double cpuSecondsOfThisThread() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Services each session once per round before testing pred. The deadline is checked only between
// rounds. With a pred that never holds it serves as a timed drain.
template <class Pred>
bool pumpAll(std::vector<std::unique_ptr<BenchClient>>& cs, Pred pred, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    for (auto& c : cs) c->session.service();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void BM_RelayOneRoom(benchmark::State& state) {
  const Flags f = g_flags;
  for (auto _ : state) {
    rt::server::ServerConfig cfg;
    cfg.core.log = rt::silentLog();
    rt::server::Server server(cfg);
    std::string err;
    if (!server.startThread(&err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    // Declared before the clients, so it is destroyed after them; they hold its address.
    std::vector<int64_t> latencies;
    // Room for each expected delivery plus a tenth, so the vector need not grow while timing. The
    // defaults give 30 * 20 * 20 * 19 * 1.1 = 250,800 entries.
    latencies.reserve(static_cast<size_t>(f.duration * f.clients * f.rate * (f.clients - 1) * 1.1));
    std::vector<std::unique_ptr<BenchClient>> cs;
    for (int i = 0; i < f.clients; ++i) {
      auto c = std::make_unique<BenchClient>();
      c->latencies = &latencies;
      c->session.setSendRate(f.sendRate);
      c->session.setSerializationRate(10);
      rt::ConnectSettings s;
      s.port = server.port();
      s.appId = "bench";
      s.appVersion = "1";
      s.nickName = "p" + std::to_string(i);
      c->session.connect(s);
      cs.push_back(std::move(c));
    }
    auto all = [&](auto p) { return std::all_of(cs.begin(), cs.end(), [&](auto& c) { return p(*c); }); };
    if (!pumpAll(
            cs, [&] { return all([](BenchClient& c) { return c.session.inLobby(); }); }, 5000)) {
      state.SkipWithError("clients did not connect");
      return;
    }
    cs[0]->session.createRoom("bench", {f.clients});
    pumpAll(
        cs, [&] { return cs[0]->session.inRoom(); }, 5000);
    for (size_t i = 1; i < cs.size(); ++i) cs[i]->session.joinRoom("bench");
    // Each client must see the full room, itself included. Otherwise some calls would have fewer
    // than clients - 1 receivers and expected_deliveries would not hold.
    if (!pumpAll(
            cs, [&] { return all([&](BenchClient& c) { return c.session.players().size() == cs.size(); }); }, 10000)) {
      state.SkipWithError("clients did not join");
      return;
    }
    // Parallel to cs: views[i] is the object that client i created, and the send loop relies on
    // that.
    std::vector<int> views;
    for (auto& c : cs) {
      rt::InstantiateOptions o;
      o.syncTransform = f.stream;
      views.push_back(c->session.instantiate("GameCharacter", o)->viewId());
    }
    pumpAll(
        cs, [&] { return all([&](BenchClient& c) { return c.session.objects().size() == cs.size(); }); }, 5000);

    for (auto& c : cs) c->measuring = true;
    const int64_t start = nowNs();
    const int64_t end = start + static_cast<int64_t>(f.duration * 1e9);
    const int64_t period = 1000000000LL / f.rate;
    std::vector<int64_t> next(cs.size());
    // Spreads the first calls over one period. With 20 clients at 20 calls/s the period is 50 ms,
    // so client 3 starts 7.5 ms after client 0.
    for (size_t i = 0; i < cs.size(); ++i) next[i] = start + period * static_cast<int64_t>(i) / f.clients;
    uint64_t sent = 0;
    // Both CPU baselines are read after the set-up, so connecting and joining are not in the
    // percentages.
    double serverCpu0 = server.threadCpuSeconds();
    double clientCpu0 = cpuSecondsOfThisThread();
    int64_t frame = start;
    while (nowNs() < end) {
      int64_t t = nowNs();
      float secs = static_cast<float>(t - start) / 1e9f;
      for (size_t i = 0; i < cs.size(); ++i) {
        rt::RoomSession& s = cs[i]->session;
        if (f.stream) {
          float a = secs + static_cast<float>(i);
          s.object(views[i])->setTransform({std::sin(a) * 10, 0, std::cos(a) * 10},
                                           eng::Quaternion::Euler(0, a * 57.3f, 0));
        }
        // A loop, because a frame can be longer than the period: 200 calls/s in 16 ms frames makes
        // 3 or 4 calls each. Stepping next from the schedule, not from the clock, keeps the
        // average rate.
        while (t >= next[i]) {
          s.rpc(views[i], "PunRPC_SetEnergy", rt::RpcTarget::Others,
                {rt::Value(nowNs()), rt::Value(static_cast<int32_t>(sent))});
          ++sent;
          next[i] += period;
        }
        s.service();
      }
      frame += static_cast<int64_t>(f.frameMs) * 1000000;
      int64_t wait = frame - nowNs();
      // A late frame restarts the schedule from now, so lost time is not made up by a burst of
      // unpaced frames. With --frame-ms=0 there is no sleep.
      if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
      else frame = nowNs();
    }
    double wall = static_cast<double>(nowNs() - start) / 1e9;
    // Read before the drain below, whose deliveries count towards latency but whose CPU time does
    // not.
    double serverCpu = server.threadCpuSeconds() - serverCpu0;
    double clientCpu = cpuSecondsOfThisThread() - clientCpu0;
    // Let the last calls land (still counted), then stop counting.
    pumpAll(
        cs, [] { return false; }, 500);
    for (auto& c : cs) c->measuring = false;
    auto st = server.stats();

    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted vector. For 200 samples, 0.99 picks index 198; the min keeps p = 1 inside
    // the range.
    auto pct = [&](double p) {
      if (latencies.empty()) return 0.0;
      size_t i = std::min(latencies.size() - 1, static_cast<size_t>(p * static_cast<double>(latencies.size())));
      return static_cast<double>(latencies[i]) / 1e6;
    };
    state.SetIterationTime(wall);
    state.counters["calls_sent"] = static_cast<double>(sent);
    state.counters["deliveries"] = static_cast<double>(latencies.size());
    state.counters["expected_deliveries"] = static_cast<double>(sent) * (f.clients - 1);
    // 100 means one core fully busy.
    state.counters["relay_cpu_pct"] = 100.0 * serverCpu / wall;
    state.counters["clients_cpu_pct"] = 100.0 * clientCpu / wall;
    state.counters["latency_p50_ms"] = pct(0.50);
    state.counters["latency_p99_ms"] = pct(0.99);
    state.counters["latency_max_ms"] = latencies.empty() ? 0 : static_cast<double>(latencies.back()) / 1e6;
    state.counters["server_packets_in"] = static_cast<double>(st.packetsIn);
    state.counters["server_packets_out"] = static_cast<double>(st.packetsOut);
    state.counters["states_relayed"] = static_cast<double>(st.core.statesRelayed);
    server.stopThread();
  }
}

// The '=' must directly follow the name. Text that isn't a number reads as 0, which the caller's
// clamp raises to its minimum: --clients=abc gives 2.
bool takeFlag(const char* arg, const char* name, double& out) {
  size_t n = std::strlen(name);
  if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
  out = std::atof(arg + n + 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps the program name and arguments not taken here, for the benchmark library to parse.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    double v = 0;
    if (i > 0 && takeFlag(argv[i], "--duration", v)) g_flags.duration = std::max(0.5, v);
    else if (i > 0 && takeFlag(argv[i], "--clients", v)) g_flags.clients = std::clamp(static_cast<int>(v), 2, 64);
    else if (i > 0 && takeFlag(argv[i], "--rate", v)) g_flags.rate = std::clamp(static_cast<int>(v), 1, 1000);
    else if (i > 0 && takeFlag(argv[i], "--send-rate", v)) g_flags.sendRate = std::clamp(static_cast<int>(v), 1, 1000);
    else if (i > 0 && takeFlag(argv[i], "--frame-ms", v)) g_flags.frameMs = std::clamp(static_cast<int>(v), 0, 100);
    else if (i > 0 && takeFlag(argv[i], "--stream", v)) g_flags.stream = v != 0;
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::RegisterBenchmark("RelayOneRoom", BM_RelayOneRoom)
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kSecond);
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
