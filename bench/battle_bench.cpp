// What one headless frame of a battle costs, and how that grows with the crowd.
//
// BM_BattleFrame: the game as it ships (main scene, level chain, the built-in
// player holding the finger down) on the busiest catalogue level, the crowds
// kept full at 50 players and 21 bots. Each World::Frame(1/60) (update,
// physics, routines, tweens) is timed on its own; the counters give the
// median, the mean and the 99th percentile in milliseconds, the physics
// library's own step inside it, and the reference: a bare Bullet world of the
// same bodies (bare_crowd.h, Bullet's default collision algorithms) taking
// the steps the engine took in each frame, timed right after it.
//
// BM_Crowd/N: the same battle with N characters (70 % players, 30 % bots,
// the spawn caps no longer the limit), side by side with the bare Bullet
// world holding N capsules. The two alternate frame by frame, the bare world
// taking as many steps as the engine took in that frame; counters give the
// ratio engine/bare and the engine's microseconds per character, split into
// the physics library's own step inside the engine (library_ms) and
// everything else (own_ms: game code, engine layer, and the library work it
// asks for outside the step, such as adding and removing bodies). The
// overlapping pairs of both worlds show how alike their workloads are.
//
// Characters that fall, merge or split change the engine's crowd; the bench
// tops it up between frames (outside the timing) so that N stays N. Merging
// is what the game does, but it makes the engine's crowd a different
// workload (bigger bodies, more pairs, hundreds of characters destroyed and
// made per frame in a packed crowd); BM_Crowd/N/0 gives the topped-up
// characters tags of their own, so they never merge and the engine holds
// the same bodies as the bare world: that is the overhead comparison.
// BM_Crowd/N/1 is the crowd as played.
//
// BM_LiveAt60: how many characters the simulation keeps at 60 frames a
// second on one core: the crowd as played (BM_Crowd/N/1) at a ladder of
// sizes, the mean World::Frame(1/60) of each, and the size where that mean
// reaches 1/60 s (interpolated between the two rungs around it).
//
//   cmake --preset bench && cmake --build build/bench && ./build/bench/battle_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bare_crowd.h"
#include "battle/battle_stats.h"
#include "battle/character_behaviour.h"
#include "battle_fixture.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

using bench::BareCrowd;
using bench::Battle;
using bench::Clock;
using bench::EnsurePlaying;
using bench::FRAME;
using bench::Label;
using bench::Percentile;
using bench::Seconds;

void BM_BattleFrame(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int players = 50;
  const int bots = 21;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  auto bare = std::make_unique<BareCrowd>(*battle, players, bots);
  std::vector<double> times;
  std::vector<double> ownTimes;  // the frame less the physics library's own step
  double total = 0;
  double library = 0;
  double bareTotal = 0;
  double characters = 0;
  int restarts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!battle->Playing()) {
      ++restarts;
      bare.reset();
      battle.reset();
      if (!EnsurePlaying(battle, state)) return;
      bare = std::make_unique<BareCrowd>(*battle, players, bots);
    }
    battle->TopUp(players, bots);
    const platform::PhysicsWorld::StepTimes& steps = platform::PhysicsWorld::Of(battle->world()).Times();
    double libraryBefore = steps.simulationSeconds;
    long long stepsBefore = steps.steps;
    state.ResumeTiming();
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    Clock::time_point t1 = Clock::now();
    state.PauseTiming();
    // The reference takes the steps the engine took, right after it.
    Clock::time_point b0 = Clock::now();
    for (long long i = steps.steps - stepsBefore; i > 0; --i) bare->Step();
    bareTotal += Seconds(Clock::now() - b0) * 1e3;
    state.ResumeTiming();
    double ms = Seconds(t1 - t0) * 1e3;
    double libraryMs = (steps.simulationSeconds - libraryBefore) * 1e3;
    times.push_back(ms);
    ownTimes.push_back(ms - libraryMs);
    total += ms;
    library += libraryMs;
    characters += battle->Players() + battle->Bots();
  }
  Label(state, *battle);
  double frames = static_cast<double>(std::max<std::size_t>(1, times.size()));
  state.counters["median_ms"] = Percentile(times, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["mean_ms"] = total / frames;
  state.counters["library_mean_ms"] = library / frames;
  state.counters["own_median_ms"] = Percentile(ownTimes, 0.5);
  state.counters["bare_mean_ms"] = bareTotal / frames;
  state.counters["ratio"] = bareTotal > 0 ? total / bareTotal : 0;
  state.counters["characters"] = characters / frames;
  state.counters["restarts"] = restarts;
}

void BM_Crowd(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  const int n = static_cast<int>(state.range(0));
  const bool merging = state.range(1) != 0;
  const int players = n * 7 / 10;
  const int bots = n - players;
  std::unique_ptr<Battle> battle;
  if (!EnsurePlaying(battle, state)) return;
  battle->SetMerging(merging);
  battle->TopUp(players, bots);
  BareCrowd bare(*battle, players, bots);
  double engineTime = 0;
  double libraryTime = 0;  // inside the engine: the physics library's own step
  double bareTime = 0;
  double characters = 0;
  double enginePairs = 0;
  double barePairs = 0;
  long long steps = 0;
  int restarts = 0;
  for (auto _ : state) {
    if (!battle->Playing()) {
      ++restarts;
      battle.reset();
      if (!EnsurePlaying(battle, state)) return;
      battle->SetMerging(merging);
    }
    battle->TopUp(players, bots);
    const platform::PhysicsWorld::StepTimes& times = platform::PhysicsWorld::Of(battle->world()).Times();
    long long stepsBefore = times.steps;
    double libraryBefore = times.simulationSeconds;
    Clock::time_point t0 = Clock::now();
    battle->world().Frame(FRAME);
    Clock::time_point t1 = Clock::now();
    // The bare world takes the steps the engine took in this frame (0 or 1 or 2 at 60 frames per second).
    long long frameSteps = times.steps - stepsBefore;
    for (long long i = 0; i < frameSteps; ++i) bare.Step();
    Clock::time_point t2 = Clock::now();
    engineTime += Seconds(t1 - t0);
    libraryTime += times.simulationSeconds - libraryBefore;
    bareTime += Seconds(t2 - t1);
    steps += frameSteps;
    characters += battle->Players() + battle->Bots();
    enginePairs += times.pairs;
    barePairs += bare.Pairs();
    state.SetIterationTime(Seconds(t2 - t0));
  }
  double frames = static_cast<double>(state.iterations());
  Label(state, *battle);
  state.counters["characters"] = characters / frames;
  state.counters["engine_ms"] = engineTime / frames * 1e3;
  state.counters["library_ms"] = libraryTime / frames * 1e3;
  state.counters["own_ms"] = (engineTime - libraryTime) / frames * 1e3;
  state.counters["bare_ms"] = bareTime / frames * 1e3;
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0;
  state.counters["library_ratio"] = bareTime > 0 ? libraryTime / bareTime : 0;
  state.counters["us_per_character"] = engineTime / frames * 1e6 / n;
  state.counters["own_us_per_character"] = (engineTime - libraryTime) / frames * 1e6 / n;
  state.counters["bare_us_per_character"] = bareTime / frames * 1e6 / n;
  state.counters["engine_pairs"] = enginePairs / frames;
  state.counters["bare_pairs"] = barePairs / frames;
  state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
  state.counters["restarts"] = restarts;
  BattleStats& stats = battle->world().Statics<BattleStats>();
  state.counters["created_per_frame"] = (stats.playerCharacters + stats.botCharacters) / frames;
  state.counters["merges_per_frame"] = stats.merges / frames;
  state.counters["splits_per_frame"] = stats.splits / frames;
  state.counters["falls_per_frame"] = stats.falls / frames;
}

void BM_LiveAt60(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  constexpr double BUDGET_MS = 1000.0 / 60.0;
  constexpr int WARM_UP = 20;
  constexpr int MEASURED = 60;
  const int ladder[] = {250, 500, 700, 1000, 1400, 2000, 2800, 4000, 5600, 8000};
  double live = 0;
  for (auto _ : state) {
    double lastN = 0, lastMs = 0;
    live = 0;
    for (int n : ladder) {
      std::unique_ptr<Battle> battle;
      if (!EnsurePlaying(battle, state)) return;
      const int players = n * 7 / 10;
      const int bots = n - players;
      double total = 0;
      double count = 0;
      int measured = 0;
      for (int frame = 0; measured < MEASURED; ++frame) {
        if (!battle->Playing()) {
          battle.reset();
          if (!EnsurePlaying(battle, state)) return;
        }
        battle->TopUp(players, bots);
        Clock::time_point t0 = Clock::now();
        battle->world().Frame(FRAME);
        double ms = Seconds(Clock::now() - t0) * 1e3;
        if (frame < WARM_UP) continue;
        total += ms;
        count += battle->Players() + battle->Bots();
        ++measured;
      }
      double mean = total / MEASURED;
      double characters = count / MEASURED;
      if (mean > BUDGET_MS) {
        // Between the last rung within the budget and this one, on a straight line.
        live = lastMs > 0 ? lastN + (characters - lastN) * (BUDGET_MS - lastMs) / (mean - lastMs) : 0;
        break;
      }
      lastN = characters;
      lastMs = mean;
      live = characters;  // the whole ladder within the budget: at least this
    }
  }
  state.counters["live"] = live;
}

BENCHMARK(BM_BattleFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);
// {characters, merging}: merging as the game plays, and off (the same bodies as the bare world).
BENCHMARK(BM_Crowd)->Args({500, 0})->Args({500, 1})->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Args({2000, 0})->Args({2000, 1})->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crowd)->Args({10000, 0})->Args({10000, 1})->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveAt60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
