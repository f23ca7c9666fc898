/*
 * Turns level events into building and clearing the level. On init it zeroes the progress and
 * passes the provider's input to the level generator; on complete it has that generator clear its
 * results. The handlers rely on levelManager, which is set before they are connected.
 */
#include "generation/level_controller.h"

#include "core/score_manager.h"
#include "generation/level_generation_manager.h"
#include "platform/log.h"

void LevelController::OnEnabled() {
  LevelManager* manager = LevelManager::Instance();
  levelManager = manager;
  if (!manager) return;
  subscriptions_ = {manager->OnLevelInit.Connect(this, &LevelController::OnLevelInit),
                    manager->OnLevelAwake.Connect(this, &LevelController::OnLevelAwake),
                    manager->OnLevelStart.Connect(this, &LevelController::OnLevelStart),
                    manager->OnLevelWin.Connect(this, &LevelController::OnLevelWin),
                    manager->OnLevelLose.Connect(this, &LevelController::OnLevelLose),
                    manager->OnLevelComplete.Connect(this, &LevelController::OnLevelComplete)};
}

void LevelController::OnDisabled() {
  // Disconnected before the handle is nulled, since the handlers dereference it.
  subscriptions_.Clear();
  levelManager = nullptr;
}

void LevelController::OnLevelInit() {
  levelManager->SetProgress(0);
  LevelGenerationManager* generation = LevelGenerationManager::Instance();
  // Progress is already 0 here, so a failed lookup leaves a reset level with nothing built.
  if (!generation || !generation->Provider() || !generation->Generator()) {
    platform::Log::Error(Owner().Path() + ": LevelController finds no level generation manager to build the level",
                         this);
    return;
  }
  generation->Generator()->Generate(generation->Provider()->Provide());
}

void LevelController::OnLevelComplete() {
  // Only a lost level costs the score; after other outcomes it carries over. The clearing below
  // happens either way.
  if (levelManager->LevelState() == LevelManager::LevelStateType::Lost) {
    if (ScoreManager* score = ScoreManager::Instance()) score->SetScore(0);
  }
  if (LevelGenerationManager* generation = LevelGenerationManager::Instance()) {
    if (generation->Generator()) generation->Generator()->Clear();
  }
}
