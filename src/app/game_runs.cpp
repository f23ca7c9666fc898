#include "app/game_runs.h"

#include <cstdio>

#include "app/autoplayer.h"
#include "app/dev_toggle_holder.h"
#include "app/game_session.h"
#include "app/level_summary.h"
#include "core/level_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/log.h"
#include "platform/window/game_window.h"

namespace app {
namespace {

// Game seconds a level may take before a headless run counts as stuck.
constexpr double MAX_SECONDS_PER_LEVEL = 600.0;

LevelSummary& AddPlayers(platform::World& world, const Options& options, bool autoplay, const Report& report) {
  platform::SceneObject& object = world.CreateObject("Autoplay");
  if (autoplay) object.AddComponent<Autoplayer>();
  if (options.holdDevToggles) object.AddComponent<DevToggleHolder>();
  auto& summary = object.AddComponent<LevelSummary>();
  summary.quitAfter = options.levels;
  if (options.summary) {
    summary.report = report;
  } else {
    summary.report = [report](const std::string& json) { report("level completed: " + json); };
  }
  return summary;
}

// After the last write: true when everything the run changed is on disk;
// otherwise says so plainly.
bool ProgressSaved(GameSession& session) {
  platform::PreferenceStore& prefs = session.Preferences();
  if (prefs.IsMemoryOnly() || !prefs.HasPendingChanges()) return true;
  platform::Log::Error("Progress could not be saved to '" + prefs.Path().string() + "' (" + prefs.LastWriteError() +
                       "): the changes of this run are lost");
  return false;
}

}  // namespace

int RunHeadless(const Options& options, const Report& report) {
  Options o = options;
  if (o.levels == 0) o.levels = 1;
  GameSession session(o, false);
  std::string error;
  platform::AudioSystem& audio = platform::AudioSystem::Current();
  if (!o.audioOutPath.empty() && !audio.WriteToFile(o.audioOutPath, error)) {
    platform::Log::Error(error);
    return 1;
  }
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
  if (!audio.CloseFile(&error)) {
    platform::Log::Error(error);
    return 1;
  }
  if (!finished) {
    platform::Log::Error("the headless run did not finish its levels within " +
                         std::to_string(static_cast<int>(MAX_SECONDS_PER_LEVEL)) + " game seconds each");
    return 1;
  }
  return ProgressSaved(session) ? 0 : 1;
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
  // Without a sound card the game plays on in silence, exactly as it would with one.
  if (!platform::AudioSystem::Current().OpenDevice(error)) platform::Log::Info(error + "; playing without sound");
  if (options.autoplay || options.summary || options.levels > 0 || options.holdDevToggles) {
    AddPlayers(world, options, options.autoplay, report);
  }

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
  return ProgressSaved(session) ? 0 : 1;
}

}  // namespace app
