// A headless offline free-for-all match of bots and the autopilot's own spinner, played for 5 game
// minutes as fast as the machine runs it (no wall-clock pacing). Reports game seconds per wall
// second of match play (the start-up, the result panel and the menu are not timed), the wall time
// of a frame (p50, p99) and the items lying on the ground (stars, heal kits, orbs, breakables;
// the mean of one count per game second). The own spinner keeps its shield up and its energy
// full; the bots fight, die in the lava and are refilled until the last fight. A match that ends
// before the 5 minutes are played (the last bot gone in the last fight) is followed by the next
// one until they are.
//
// Arguments: frames per game second (the physics keeps its 0.02 s steps), spinners (the own one
// included), the star cap (0: the balance's) and the items held on the ground (0: as many as the
// match makes; otherwise star points are dropped at random spots whenever fewer lie there). 20
// spinners with 150 items is the 10 vs 10 case. Each run also prints a digest of every line the
// matches wrote (one per game second, then the results): the same figures with another digest
// mean the game played differently.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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

// FNV-1a over the lines, each ended by a newline.
void AddToDigest(uint64_t& digest, const std::string& line) {
  for (unsigned char ch : line + "\n") {
    digest ^= ch;
    digest *= 1099511628211ull;
  }
}

double Percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void BM_OfflineMatch(benchmark::State& state) {
  const double frame = 1.0 / static_cast<double>(state.range(0));
  const int heads = static_cast<int>(state.range(1));
  const int stars = static_cast<int>(state.range(2));
  const int held = static_cast<int>(state.range(3));
  uint64_t digest = 14695981039346656037ull;
  double gameSeconds = 0, wallSeconds = 0;
  long long frames = 0;
  int bots = 0;
  int matches = 0;
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(kMatchSeconds / frame) + 16);
  double itemSum = 0;
  long long itemSamples = 0;
  for (auto _ : state) {
    startup_test::TempStorage temp;
    ResetSeams();
    Seam<MatchLinks>().isInternetReachable = [] { return false; };
    eng::Engine engine;
    GameScenes::Boot(engine);
    for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
    if (!(Main::Instance() && Main::Instance()->Started())) {
      state.SkipWithError("the menu did not start");
      break;
    }
    int matchNo = 0;
    while (gameSeconds < kMatchSeconds - 0.5 && matchNo < 20) {
      OfflineMatchOptions o;
      o.seed = 1 + static_cast<uint64_t>(matchNo++);
      o.headCount = heads;
      o.starPoints = stars;
      o.groundItems = held;
      o.invulnerable = true;
      o.playSeconds = kMatchSeconds - gameSeconds;
      o.returnToMenu = true;
      o.print = [&digest](const std::string& line) { AddToDigest(digest, line); };
      OfflineMatch* run = OfflineMatch::Begin(o);
      // Into the match first.
      while (run->phase != OfflineMatch::Phase::Playing && !run->Finished()) engine.Step(frame);
      if (run->phase != OfflineMatch::Phase::Playing) {
        state.SkipWithError("the match did not start");
        break;
      }
      const double startGame = eng::Time::time();
      double nextSample = startGame + 1;
      const auto startWall = std::chrono::steady_clock::now();
      auto last = startWall;
      while (run->phase == OfflineMatch::Phase::Playing) {
        engine.Step(frame);
        const auto now = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        ++frames;
        if (eng::Time::time() >= nextSample) {
          const auto countFrom = std::chrono::steady_clock::now();
          itemSum += OfflineMatch::ItemsOnTheGround();
          ++itemSamples;
          nextSample += 1;
          last = std::chrono::steady_clock::now();
          // The count is not part of the frame.
          wallSeconds -= std::chrono::duration<double>(last - countFrom).count();
        } else {
          last = now;
        }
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
  if (frames == 0 || wallSeconds <= 0) {
    state.SkipWithError("no frame of match play was timed");
    return;
  }
  const double items = itemSamples ? itemSum / static_cast<double>(itemSamples) : 0;
  const double p50 = Percentile(frameMs, 0.50);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frame_p50_ms"] = p50;
  state.counters["frame_p99_ms"] = p99;
  state.counters["items"] = items;
  state.counters["items_held"] = held;
  state.counters["bots_made"] = bots;
  state.counters["matches"] = matches;
  std::printf(
      "offline match, %d spinners, star cap %d, items held %d, frames of 1/%lld s: %.1f game s in %.2f wall s = %.1f "
      "game s per wall s, frame p50 %.3f ms p99 %.3f ms, %.0f items on the ground (%d bots made, %d match%s, digest "
      "%016llx)\n",
      heads, stars, held, static_cast<long long>(state.range(0)), gameSeconds, wallSeconds, gameSeconds / wallSeconds,
      p50, p99, items, bots, matches, matches == 1 ? "" : "es", static_cast<unsigned long long>(digest));
}

}  // namespace

// {frames per second, spinners, star cap, items held}
BENCHMARK(BM_OfflineMatch)
    ->Args({60, 11, 0, 0})
    ->Args({60, 20, 0, 0})
    ->Args({60, 20, 0, 150})
    ->Args({60, 20, 110, 0})
    ->Args({20, 11, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_MAIN();
