/*
 * Plays levels in a chain driven by the level manager's OnLevelInit. Each event either starts a
 * PlayOneLevel routine or, once enough levels are completed, quits the application.
 */
#include "app/level_loop_player.h"

#include "core/level_manager.h"
#include "platform/time.h"

namespace app {

void LevelLoopPlayer::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelInit.Subscribe(this, &LevelLoopPlayer::HandleLevelInit);
    subscribed = true;
  }
}

void LevelLoopPlayer::OnDisabled() {
  if (!subscribed) return;
  subscribed = false;
  if (LevelManager* manager = LevelManager::Instance()) {
    manager->OnLevelInit.Unsubscribe(this, &LevelLoopPlayer::HandleLevelInit);
  }
}

void LevelLoopPlayer::HandleLevelInit() {
  // With levels = 2, the events seen at completed 0 and 1 start a level and the next one quits.
  if (completed >= levels) {
    platform::Application::Quit();
    return;
  }
  StartRoutine(PlayOneLevel());
}

platform::Routine LevelLoopPlayer::PlayOneLevel() {
  co_await platform::NextFrame{};
  LevelManager* manager = LevelManager::Instance();
  if (!manager) co_return;
  int level = manager->Level();
  manager->StartLevel();
  Say("level " + std::to_string(level) + " started");
  co_await platform::WaitSeconds{playSeconds};
  manager->WinLevel();
  Say("level " + std::to_string(level) + " won");
  co_await platform::WaitSeconds{resultSeconds};
  // Counted before CompleteLevel, so an OnLevelInit raised within that call already sees the new
  // total and no extra level is started.
  ++completed;
  manager->CompleteLevel();
  Say("level " + std::to_string(level) + " completed; next level " + std::to_string(manager->Level()));
}

void LevelLoopPlayer::Say(const std::string& line) {
  if (report) report(line);
}

}  // namespace app
