// Draws the match scene into an offscreen framebuffer: an offline free-for-all of 20 spinners
// (the own one kept alive) with about 150 items out and the battle screen on top. Reports the
// CPU time of each frame's drawing (building the batches and handing them to OpenGL, on this
// thread; p50 and p99) and the draw calls and vertices per frame. The game runs one 1/60 s step
// between frames, not timed. Needs a display or SDL's offscreen driver (Mesa draws in software).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/OfflineMatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/app/startup/StartupFixture.h"
#include "game/compose/GameScenes.h"
#include "game/match/MatchLinks.h"
#include "game/menu/Main.h"
#include "render/Window.h"

namespace {

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int count(eng::Engine& engine, const render::ShapeTable& shapes, bool spinners) {
  int n = 0;
  engine.ForEachObject([&](eng::GameObject& g) {
    auto look = shapes.Find(g.name());
    if (!look || look->shape == render::Shape::None || look->shape == render::Shape::Collider) return;
    n += (look->shape == render::Shape::Top) == spinners;
  });
  return n;
}

void BM_DrawMatch(benchmark::State& state) {
  startup_test::TempStorage temp;
  ResetSeams();
  Seam<MatchLinks>().isInternetReachable = [] { return false; };
  render::GameWindow window;
  render::WindowOptions wo;
  wo.hidden = true;
  wo.vsync = false;
  std::string error;
  if (!window.Open(wo, &error) || !window.UseOffscreen()) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  eng::Engine engine;
  window.AttachInput(engine);
  GameScenes::Boot(engine);
  for (int i = 0; i < 120 && !(Main::Instance() && Main::Instance()->Started()); ++i) engine.Step(1.0 / 60);
  OfflineMatchOptions o;
  o.seed = 5;
  o.headCount = 20;
  o.invulnerable = true;
  o.playSeconds = 600;
  o.returnToMenu = false;
  o.print = [](const std::string&) {};
  OfflineMatch* run = OfflineMatch::Begin(o);
  for (int i = 0; i < 4000 && (run->phase != OfflineMatch::Phase::Playing || count(engine, window.shapes(), true) < 20);
       ++i)
    engine.Step(0.05);
  // Items up to about 150: stars spread over the arena besides what the match put out.
  eng::GameObject* extra = eng::GameObject::Create("BenchItems");
  for (int i = 0; count(engine, window.shapes(), false) < 150 && i < 300; ++i) {
    eng::GameObject* star = eng::GameObject::Create("StarPoint", extra);
    star->transform().setPosition({static_cast<float>((i * 37) % 56 - 28), 1, static_cast<float>((i * 53) % 56 - 28)});
  }
  const int spinners = count(engine, window.shapes(), true), items = count(engine, window.shapes(), false);

  std::vector<double> cpu;
  long long calls = 0, vertices = 0;
  for (auto _ : state) {
    engine.Step(1.0 / 60);
    const double start = threadMs();
    window.Draw(engine);
    cpu.push_back(threadMs() - start);
    calls += window.gpu().drawCalls();
    vertices +=
        static_cast<long long>(window.drawer().world().vertices().size() + window.drawer().ui().vertices().size());
    window.ReadFrame();  // waits for the frame, as showing it would
  }
  std::sort(cpu.begin(), cpu.end());
  auto pct = [&](double p) {
    return cpu.empty() ? 0 : cpu[std::min(cpu.size() - 1, static_cast<size_t>(p * static_cast<double>(cpu.size())))];
  };
  const double n = static_cast<double>(std::max<size_t>(1, cpu.size()));
  state.counters["cpu_p50_ms"] = pct(0.50);
  state.counters["cpu_p99_ms"] = pct(0.99);
  state.counters["draw_calls"] = static_cast<double>(calls) / n;
  state.counters["vertices"] = static_cast<double>(vertices) / n;
  state.counters["spinners"] = spinners;
  state.counters["items"] = items;
  std::printf(
      "draw of the match scene: %d spinners, %d items, %dx%d: CPU per frame p50 %.2f ms, p99 %.2f ms; %.1f draw calls, "
      "%.0f vertices per frame\n",
      spinners, items, window.width(), window.height(), pct(0.5), pct(0.99), static_cast<double>(calls) / n,
      static_cast<double>(vertices) / n);
  ResetSeams();
}
BENCHMARK(BM_DrawMatch)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
