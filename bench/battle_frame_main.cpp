// The battle frame of BM_BattleFrame as a plain program, built both natively
// and for WebAssembly (run by node) so that scripts/bench compares the two in
// one run: the busiest catalogue level, crowds kept at 50 players and 21
// bots, each World::Frame(1/60) timed alone after 300 untimed ones (for
// both builds alike). Prints one JSON line:
// {"median_ms": ..., "p99_ms": ..., "frames": ...}.
//
//   battle_frame [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle_fixture.h"
#include "platform/log.h"
#include "platform/scene/world.h"

constexpr int WARM_UP_FRAMES = 300;

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  if (frames < 1 || frames > 100000) {
    std::fprintf(stderr, "battle_frame: FRAMES should be from 1 to 100000\n");
    return 2;
  }
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  std::unique_ptr<bench::Battle> battle;
  std::vector<double> times;
  int restarts = 0;
  // Untimed frames first: a wasm engine compiles hot code again, optimised, after it has run a while.
  int warmUp = WARM_UP_FRAMES;
  while (static_cast<int>(times.size()) < frames) {
    if (!battle || !battle->Playing()) {
      if (battle) ++restarts;
      battle = std::make_unique<bench::Battle>(bench::Chosen().number);
      if (!battle->Error().empty()) {
        std::fprintf(stderr, "battle_frame: %s\n", battle->Error().c_str());
        return 1;
      }
      continue;
    }
    battle->TopUp(50, 21);
    bench::Clock::time_point t0 = bench::Clock::now();
    battle->world().Frame(bench::FRAME);
    if (warmUp > 0) {
      --warmUp;
      continue;
    }
    times.push_back(bench::Seconds(bench::Clock::now() - t0) * 1e3);
  }
  std::printf("{\"median_ms\": %.4f, \"p99_ms\": %.4f, \"frames\": %d, \"restarts\": %d}\n",
              bench::Percentile(times, 0.5), bench::Percentile(times, 0.99), frames, restarts);
  return 0;
}
