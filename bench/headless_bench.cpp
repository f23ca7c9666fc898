// Headless speed: the built-in player plays levels 1 to 10 at a fixed 1/60 s
// frame, as `logjam --headless --autoplay --levels 10` does; the counter is
// game seconds simulated per wall-clock second (goal: >= 60).
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/headless_bench
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/level_summary.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LEVELS = 10;
constexpr double MAX_GAME_SECONDS = 600.0 * LEVELS;  // a stuck run ends here

void BM_TenLevels(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  double game = 0;
  double wall = 0;
  int completed = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    app::GameSession session(app::Options{}, false);
    std::string error;
    if (!session.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    platform::World& world = session.World();
    platform::SceneObject& player = world.CreateObject("Autoplay");
    player.AddComponent<app::Autoplayer>();
    app::LevelSummary& summary = player.AddComponent<app::LevelSummary>();
    summary.quitAfter = LEVELS;
    while (!world.QuitRequested() && world.GameTime() < MAX_GAME_SECONDS) world.Frame(1.0f / 60.0f);
    completed += summary.Completed();
    game += world.GameTime();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  state.counters["speed_x"] = wall > 0 ? game / wall : 0;
  state.counters["levels"] = completed / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TenLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
