// A headless offline free-for-all match of 10 bots and the autopilot's own spinner, played for
// 5 game minutes as fast as the machine runs it (no wall-clock pacing). Reports game seconds per
// wall second of match play (the start-up, the result panel and the menu are not timed). The own
// spinner keeps its shield up and its energy full; the bots fight, die in the lava and are
// refilled until the last fight. A match that ends before the 5 minutes are played (the last bot
// gone in the last fight) is followed by the next one until they are.
//
// Two frame lengths: the game's 1/60 s and 0.05 s frames (the physics keeps its 0.02 s steps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/app/StartupTrace.h"
#include "game/app/startup/StartupFixture.h"
#include "game/compose/GameScenes.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"

namespace {

constexpr double kMatchSeconds = 300;

void BM_OfflineMatch(benchmark::State& state) {
  const double frame = 1.0 / static_cast<double>(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  long long frames = 0;
  int bots = 0;
  int matches = 0;
  for (auto _ : state) {
    startup_test::TempStorage temp;
    ResetSeams();
    Seam<MatchLinks>().isInternetReachable = [] { return false; };
    eng::Engine engine;
    GameScenes::Boot(engine);
    for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    int matchNo = 0;
    while (gameSeconds < kMatchSeconds - 0.5 && matchNo < 20) {
      OfflineMatchOptions o;
      o.seed = 1 + static_cast<uint64_t>(matchNo++);
      o.headCount = 11;
      o.invulnerable = true;
      o.playSeconds = kMatchSeconds - gameSeconds;
      o.returnToMenu = true;
      o.print = [](const std::string&) {};
      OfflineMatch* run = OfflineMatch::Begin(o);
      // Into the match first.
      while (run->phase != OfflineMatch::Phase::Playing && !run->Finished()) engine.Step(frame);
      const double startGame = eng::Time::time();
      const auto startWall = std::chrono::steady_clock::now();
      while (run->phase == OfflineMatch::Phase::Playing) {
        engine.Step(frame);
        ++frames;
      }
      const auto endWall = std::chrono::steady_clock::now();
      gameSeconds += eng::Time::time() - startGame;
      wallSeconds += std::chrono::duration<double>(endWall - startWall).count();
      bots += run->result.botsCreated;
      while (!run->Finished()) engine.Step(frame);
    }
    matches = matchNo;
    ResetSeams();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["bots_made"] = bots;
  state.counters["matches"] = matches;
  std::printf(
      "offline match, frames of 1/%lld s: %.1f game s in %.2f wall s = %.1f game s per wall s (%d bots made, %d "
      "match%s)\n",
      static_cast<long long>(state.range(0)), gameSeconds, wallSeconds, gameSeconds / wallSeconds, bots, matches,
      matches == 1 ? "" : "es");
}

}  // namespace

BENCHMARK(BM_OfflineMatch)->Arg(60)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
