// A headless offline free-for-all match of 10 bots and the autopilot's own spinner, played for
// 5 game minutes as fast as the machine runs it (no wall-clock pacing). Reports game seconds per
// wall second for the match itself (the start-up to the menu is not timed). The own spinner keeps
// its shield up so that the match does not end early; the bots fight, die and are refilled.
//
// Two frame lengths: the game's 1/60 s and 0.05 s frames (the physics keeps its 0.02 s steps).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/app/GameScenes.h"
#include "game/app/StartupTrace.h"
#include "game/app/startup/StartupFixture.h"
#include "game/match/MatchLinks.h"
#include "game/match/OfflineMatch.h"
#include "game/menu/Main.h"

namespace {

constexpr double kMatchSeconds = 300;

void BM_OfflineMatch(benchmark::State& state) {
  const double frame = 1.0 / static_cast<double>(state.range(0));
  double gameSeconds = 0, wallSeconds = 0;
  long long frames = 0;
  int bots = 0;
  for (auto _ : state) {
    startup_test::TempStorage temp;
    ResetMatchLinks();
    GetMatchLinks().isInternetReachable = [] { return false; };
    eng::Engine engine;
    GameScenes::Boot(engine);
    for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    OfflineMatchOptions o;
    o.seed = 1;
    o.headCount = 11;
    o.invulnerable = true;
    o.playSeconds = kMatchSeconds;
    o.returnToMenu = false;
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
    ResetMatchLinks();
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["bots_made"] = bots;
  std::printf("offline match, frames of 1/%lld s: %.1f game s in %.2f wall s = %.1f game s per wall s (%d bots made)\n",
              static_cast<long long>(state.range(0)), gameSeconds, wallSeconds, gameSeconds / wallSeconds, bots);
}

}  // namespace

BENCHMARK(BM_OfflineMatch)->Arg(60)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
