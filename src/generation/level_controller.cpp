/*
 * Connects the level manager's events to the level generator. On level init the provider supplies
 * the template and the generator builds from it; on level complete the generator destroys what it
 * built. The generation manager is looked up afresh in each handler, so it may appear or vanish
 * between levels, while the level manager is remembered from enable to disable.
 */
#include "generation/level_controller.h"

#include "core/score_manager.h"
#include "generation/level_generation_manager.h"
#include "platform/log.h"

void LevelController::OnEnabled() {
  LevelManager* manager = LevelManager::Instance();
  // Stored before the null check, so with no manager the handle is empty and OnDisabled returns
  // early.
  levelManager = manager;
  if (!manager) return;
  manager->OnLevelInit.Subscribe(this, &LevelController::OnLevelInit);
  manager->OnLevelAwake.Subscribe(this, &LevelController::OnLevelAwake);
  manager->OnLevelStart.Subscribe(this, &LevelController::OnLevelStart);
  manager->OnLevelWin.Subscribe(this, &LevelController::OnLevelWin);
  manager->OnLevelLose.Subscribe(this, &LevelController::OnLevelLose);
  manager->OnLevelComplete.Subscribe(this, &LevelController::OnLevelComplete);
}

void LevelController::OnDisabled() {
  LevelManager* manager = levelManager.Get();
  if (!manager) return;
  manager->OnLevelInit.Unsubscribe(this, &LevelController::OnLevelInit);
  manager->OnLevelAwake.Unsubscribe(this, &LevelController::OnLevelAwake);
  manager->OnLevelStart.Unsubscribe(this, &LevelController::OnLevelStart);
  manager->OnLevelWin.Unsubscribe(this, &LevelController::OnLevelWin);
  manager->OnLevelLose.Unsubscribe(this, &LevelController::OnLevelLose);
  manager->OnLevelComplete.Unsubscribe(this, &LevelController::OnLevelComplete);
  levelManager = nullptr;
}

void LevelController::OnLevelInit() {
  // Progress returns to zero even when the level cannot be built below.
  levelManager->SetProgress(0);
  LevelGenerationManager* generation = LevelGenerationManager::Instance();
  if (!generation || !generation->Provider() || !generation->Generator()) {
    platform::Log::Error(Owner().Path() + ": LevelController finds no level generation manager to build the level",
                         this);
    return;
  }
  generation->Generator()->Generate(generation->Provider()->Provide());
}

void LevelController::OnLevelComplete() {
  // Only a lost level zeroes the score; after any other state it carries over.
  if (levelManager->LevelState() == LevelManager::LevelStateType::Lost) {
    if (ScoreManager* score = ScoreManager::Instance()) score->SetScore(0);
  }
  if (LevelGenerationManager* generation = LevelGenerationManager::Instance()) {
    // The generator keeps its last interval through this, so the next level is still placed after
    // the cleared one.
    if (generation->Generator()) generation->Generator()->Clear();
  }
}
