// What the developer overlays cost a headless battle frame: the battle of
// BM_BattleFrame (battle_bench.cpp), with the log console and the
// performance overlay of the main scene hidden (0, as shipped) or shown (1).
// Shown, the world times its frames and the overlays update their text; the
// drawing of the text is the renderer's and not counted here.
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/bench/overlay_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle_fixture.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

using bench::Battle;
using bench::Clock;
using bench::EnsurePlaying;
using bench::FRAME;
using bench::Percentile;
using bench::Seconds;

// Shows or hides the main scene's two overlays; false when they are missing.
bool ShowOverlays(Battle& battle, bool shown) {
  bool found = true;
  for (const char* path : {"DevTools/LogConsole", "DevTools/StatsOverlay"}) {
    platform::SceneObject* object = nullptr;
    for (platform::Scene* scene : battle.world().Scenes()) {
      if (!object) object = scene->Find(path);
    }
    if (object) {
      object->SetActive(shown);
    } else {
      found = false;
    }
  }
  return found;
}

void BM_BattleFrameOverlays(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const bool shown = state.range(0) != 0;
  std::unique_ptr<Battle> battle;
  auto start = [&] {
    if (!EnsurePlaying(battle, state)) return false;
    if (!ShowOverlays(*battle, shown)) {
      state.SkipWithError("the main scene has no DevTools/LogConsole and DevTools/StatsOverlay");
      return false;
    }
    return true;
  };
  if (!start()) return;
  std::vector<double> times;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle->Playing()) {
      battle.reset();
      if (!start()) return;
    }
    battle->TopUp(50, 21);
    state.ResumeTiming();
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    times.push_back(Seconds(Clock::now() - t0) * 1e3);
  }
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
}

}  // namespace

BENCHMARK(BM_BattleFrameOverlays)->Arg(0)->Arg(1)->Iterations(1200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
