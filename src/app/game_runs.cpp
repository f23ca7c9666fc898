#include "app/game_runs.h"

#include <cstdio>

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

LevelSummary& AddPlayers(platform::World& world, const Options& options, bool autoplay, const Report& report) {
  platform::SceneObject& object = world.CreateObject("Autoplay");
  if (autoplay) {
    auto& player = object.AddComponent<Autoplayer>();
    if (!options.player.empty()) player.profileName = options.player;
    player.profileSeed = options.seed;
  }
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

  const float frameTime = 1.0f / 60.0f;
  const double maxSeconds = MAX_SECONDS_PER_LEVEL * o.levels;
  while (!world.QuitRequested() && world.GameTime() < maxSeconds) world.Frame(frameTime);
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
    platform::Log::Error("cannot open the window: " + error);
    return 1;
  }
  platform::World& world = session.World();
  window.Attach(world);
  if (options.autoplay || options.summary || options.levels > 0) AddPlayers(world, options, options.autoplay, report);

  platform::WindowLoopOptions loop;
  loop.screenshotPath = options.screenshotPath;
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
