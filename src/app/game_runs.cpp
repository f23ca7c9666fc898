#include "app/game_runs.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "app/autoplayer.h"
#include "app/game_session.h"
#include "app/level_summary.h"
#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/window/game_window.h"

namespace app {
namespace {

// Game seconds a level may take before a headless run counts as stuck.
constexpr double MAX_SECONDS_PER_LEVEL = 600.0;

LevelSummary& AddPlayers(platform::World& world, const Options& options, bool autoplay, const Report& report,
                         platform::AdOverlay* ad = nullptr) {
  platform::SceneObject& object = world.CreateObject("Autoplay");
  if (autoplay) object.AddComponent<Autoplayer>().adOverlay = ad;
  auto& summary = object.AddComponent<LevelSummary>();
  summary.quitAfter = options.levels;
  if (options.summary) {
    summary.report = report;
  } else {
    summary.report = [report](const std::string& json) { report("level completed: " + json); };
  }
  return summary;
}

}  // namespace

FrameClock::FrameClock(int frameRate, double jitter, std::uint32_t seed)
    : period_(1.0 / (frameRate > 0 ? frameRate : DEFAULT_FRAME_RATE)),
      jitter_(jitter),
      generator_(seed ^ 0x9e3779b9u) {}

float FrameClock::Next() {
  if (jitter_ <= 0) return static_cast<float>(period_);
  // Drawn from the raw generator output: the same on every standard library.
  double u = static_cast<double>(generator_()) / 4294967295.0 * 2.0 - 1.0;
  return static_cast<float>(period_ * std::exp2(jitter_ * u));
}

int RunHeadless(const Options& options, const Report& report) {
  Options o = options;
  if (o.levels == 0) o.levels = 1;
  GameSession session(o, false);
  std::string error;
  if (!session.Start(error)) {
    platform::Log::Error(error);
    return 1;
  }
  platform::World& world = session.World();
  LevelSummary& summary = AddPlayers(world, o, true, report);
  platform::Handle<LevelSummary> alive(&summary);

  FrameClock clock(o.frameRate, o.frameJitter, o.seed);
  const double maxSeconds = MAX_SECONDS_PER_LEVEL * o.levels;
  while (!world.QuitRequested() && world.GameTime() < maxSeconds) world.Frame(clock.Next());
  bool finished = world.QuitRequested();
  world.Quit();
  if (!finished) {
    platform::Log::Error("the headless run did not finish its levels within " +
                         std::to_string(static_cast<int>(MAX_SECONDS_PER_LEVEL)) + " game seconds each");
    return 1;
  }
  if (!session.Preferences().IsMemoryOnly() && session.Preferences().HasPendingChanges()) return 1;
  return 0;
}

int RunWindowed(const Options& options, const Report& report) {
  GameSession session(options, true);
  std::string error;
  if (!session.Start(error)) {
    platform::Log::Error(error);
    return 1;
  }
  platform::GameWindow window;
  if (!window.Open(platform::WindowSettings{}, error)) {
    if (error.rfind(platform::NO_DISPLAY_ERROR, 0) == 0) {
      platform::Log::Error(error + ". Play without a window with --headless (the built-in player plays), or "
                           "start a display first (for instance xvfb-run -a logjam ...).");
    } else {
      platform::Log::Error("cannot open the window: " + error);
    }
    return 1;
  }
  platform::World& world = session.World();
  window.Attach(world);
  if (options.autoplay || options.summary || options.levels > 0) {
    AddPlayers(world, options, options.autoplay, report, &window.Ad());
  }

  platform::WindowLoopOptions loop;
  loop.screenshotPath = options.screenshotPath;
  loop.frameRate = options.frameRate;
  if (!options.screenshotPath.empty()) {
    loop.frames = options.frames;
    loop.screenshotFrame = options.frames;
  }
  bool ok = platform::RunWindowLoop(world, window, loop, error);
  world.Quit();
  window.Close();
  if (!ok) {
    platform::Log::Error(error);
    return 1;
  }
  return 0;
}

}  // namespace app
