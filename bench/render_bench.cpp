// What one frame in the window costs during a full battle.
//
// BM_RenderFrame: the game as it ships on the busiest catalogue level, the
// crowds kept full at 50 players and 21 bots (topped up between frames,
// outside the timing), drawn in a 540 x 960 window (no density scaling, no
// shrinking to the display, vsync off, no pacing) under a private Xvfb with
// software OpenGL. Each whole window frame is timed on its own: the events,
// World::Frame(1/60) with its drawing, and the swap, which on software GL
// returns only once the frame's GL work is done (a glFinish after it finds
// nothing left to wait for). The counters give the median and the 99th
// percentile in milliseconds (goal: median <= 16.7 ms), the characters and
// mesh instances drawn per frame, and the crowd.
//
//   cmake --preset bench && cmake --build --preset bench && ./build/bench/bench/render_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "platform/window/game_window.h"
#include "support/xvfb.h"

namespace {

using bench::Battle;
using bench::Clock;

constexpr int WIDTH = 540;   // pixels
constexpr int HEIGHT = 960;  // pixels
constexpr int PLAYERS = 50;
constexpr int BOTS = 21;
// Untimed frames after the window meets a battle: shaders, textures and the
// characters' first draws settle in.
constexpr int WARM_UP_FRAMES = 30;

// Opens the window; `renderer` gets the GL renderer and version it reports.
bool OpenWindow(platform::GameWindow& window, std::string& renderer, std::string& error) {
  platform::WindowSettings settings;
  settings.title = "Logjam render bench";
  settings.width = WIDTH;
  settings.height = HEIGHT;
  settings.resizable = false;
  settings.highDpi = false;
  settings.vsync = false;
  settings.fitToDisplay = false;
  // The window names its renderer in an information line.
  platform::Log::SetConsoleEnabled(false);
  platform::Log::SetMinimumLevel(platform::LogLevel::Info);
  bool open = false;
  {
    platform::LogCapture log;
    open = window.Open(settings, error);
    const std::string marker = " pixels, ";
    for (const platform::LogEntry& entry : log.Entries()) {
      std::size_t at = entry.message.find(marker);
      if (entry.message.rfind("window open:", 0) == 0 && at != std::string::npos) {
        renderer = entry.message.substr(at + marker.size());
      }
    }
  }
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  platform::Log::SetConsoleEnabled(true);
  return open;
}

class WindowedBattle {
 public:
  explicit WindowedBattle(platform::GameWindow& window) : window_(window) {}
  ~WindowedBattle() { window_.Detach(); }
  WindowedBattle(const WindowedBattle&) = delete;
  WindowedBattle& operator=(const WindowedBattle&) = delete;

  Battle& battle() { return *battle_; }
  int Starts() const { return starts_; }

  // A battle in play in the window, started (again) when there is none.
  bool EnsurePlaying(benchmark::State& state) {
    if (battle_ && battle_->Playing()) return true;
    // The window lets go of the old world before it goes.
    window_.Detach();
    battle_.reset();
    if (!bench::EnsurePlaying(battle_, state, true)) return false;
    ++starts_;
    window_.Attach(battle_->world());
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    return true;
  }

  // One whole window frame after topping up the crowds; its milliseconds.
  double Frame() {
    battle_->TopUp(PLAYERS, BOTS);
    platform::World& world = battle_->world();
    // The level sets its rate at its first frame: nothing may sleep here.
    world.SetTargetFrameRate(0);
    Clock::time_point t0 = Clock::now();
    window_.PumpEvents();
    world.Frame(bench::FRAME);
    window_.SwapAndPace();
    return bench::Seconds(Clock::now() - t0) * 1e3;
  }

 private:
  platform::GameWindow& window_;
  std::unique_ptr<Battle> battle_;
  int starts_ = 0;
};

void BM_RenderFrame(benchmark::State& state) {
  platform::Log::SetMinimumLevel(platform::LogLevel::Error);
  bench::Chosen();  // the level search runs headless, before any window
  test_support::PrivateXServer x;
  if (!x.Running()) {
    state.SkipWithError("no private X server: /usr/bin/Xvfb is missing or did not start");
    return;
  }
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  platform::GameWindow window;
  std::string renderer, error;
  if (!OpenWindow(window, renderer, error)) {
    state.SkipWithError(("cannot open the window under Xvfb: " + error).c_str());
    return;
  }
  glm::ivec2 drawable = window.DrawableSize();
  std::string size = std::to_string(drawable.x) + "x" + std::to_string(drawable.y);
  if (drawable != glm::ivec2(WIDTH, HEIGHT)) {
    state.SkipWithError(("the drawable is " + size + " pixels, not 540x960").c_str());
    return;
  }

  WindowedBattle play(window);
  if (!play.EnsurePlaying(state)) return;
  std::vector<double> times;
  double characters = 0, meshInstances = 0, crowd = 0;
  for (auto _ : state) {
    if (!play.EnsurePlaying(state)) return;
    double ms = play.Frame();
    times.push_back(ms);
    state.SetIterationTime(ms / 1e3);
    characters += window.Stats().characters;
    meshInstances += window.Stats().meshInstances;
    crowd += play.battle().Players() + play.battle().Bots();
  }
  double frames = static_cast<double>(std::max<std::size_t>(1, times.size()));
  state.SetLabel(size + " " + window.VideoDriver() + ", " + renderer + "; " + bench::LevelLabel(play.battle()));
  state.counters["median_ms"] = bench::Percentile(times, 0.5);
  state.counters["p99_ms"] = bench::Percentile(times, 0.99);
  state.counters["characters"] = characters / frames;
  state.counters["mesh_instances"] = meshInstances / frames;
  state.counters["crowd"] = crowd / frames;
  state.counters["restarts"] = play.Starts() - 1;
}

}  // namespace

BENCHMARK(BM_RenderFrame)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
