/*
 * Runs a whole game in one blocking call and turns the outcome into an exit code. A
 * LevelLoopPlayer added to the started session plays the levels and asks to quit, while the loop
 * here steps the world.
 */
#include "app/headless_run.h"

#include "app/game_session.h"
#include "app/level_loop_player.h"
#include "core/level_manager.h"
#include "platform/log.h"

namespace app {

int RunHeadless(const Options& options, const std::function<void(const std::string&)>& report) {
  GameSession session(options, false);
  std::string error;
  if (!session.Start(error)) {
    platform::Log::Error(error);
    return 1;
  }
  platform::World& world = session.World();
  const int levels = options.levels > 0 ? options.levels : 1;
  // Added after Start because the player, when enabled, subscribes only to a level manager that
  // already exists.
  auto& player = world.CreateObject("LevelLoopPlayer").AddComponent<LevelLoopPlayer>();
  player.levels = levels;
  player.report = report;
  if (LevelManager* manager = LevelManager::Instance()) {
    report("starting at level " + std::to_string(manager->Level()));
  }

  const float frameTime = 1.0f / 60.0f;
  // Each level takes under two seconds of game time; the cap only stops a run that went wrong.
  const long long maxFrames = 600LL * levels + 600;
  long long frames = 0;
  // For 3 levels the cap is 600 x 3 + 600 = 2400 frames, or 40 s of game time.
  while (!world.QuitRequested() && frames < maxFrames) {
    world.Frame(frameTime);
    ++frames;
  }
  bool finished = world.QuitRequested();
  world.Quit();
  if (!finished) {
    platform::Log::Error("the headless run did not finish its levels");
    return 1;
  }
  // Changes still pending for a file did not reach it, so the run counts as failed.
  if (!session.Preferences().IsMemoryOnly() && session.Preferences().HasPendingChanges()) return 1;
  return 0;
}

}  // namespace app
