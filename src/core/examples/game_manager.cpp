/*
 * Connects a game controller to the input panel and the level manager for as long as it is
 * enabled. Enabling adds its handlers to the input and level events, and disabling removes the
 * same pairs, so the two lists must mirror each other. Input subscriptions pass through
 * InputManager to the panel, while level subscriptions go straight onto the events LevelManager
 * exposes. A manager that isn't found is skipped.
 */
#include "core/examples/game_manager.h"

#include "core/input_manager.h"
#include "core/level_manager.h"

namespace Hypercasual::Examples {

void GameManager::OnEnabled() {
  SceneSingleton::OnEnabled();
  // InputManager forwards each subscription to the panel and does nothing without one, so the
  // panel has to be registered before this runs.
  if (InputManager* input = InputManager::Instance()) {
    // The handlers are virtual, so a pointer to the GameManager member still reaches a derived
    // class's override.
    input->SubscribeOnTap(this, &GameManager::OnTap);
    input->SubscribeOnInputStart(this, &GameManager::OnInputStart);
    input->SubscribeOnInputEnd(this, &GameManager::OnInputEnd);
    input->SubscribeOnInputMove(this, &GameManager::OnInputMove);
    input->SubscribeOnInputMovePosition(this, &GameManager::OnInputMovePosition);
    input->SubscribeOnSwipeLeft(this, &GameManager::OnSwipeLeft);
    input->SubscribeOnSwipeRight(this, &GameManager::OnSwipeRight);
    input->SubscribeOnSwipeUp(this, &GameManager::OnSwipeUp);
    input->SubscribeOnSwipeDown(this, &GameManager::OnSwipeDown);
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    // These two events belong to the level tracker, hence the accessor calls. When completing a
    // level advances the number, OnLevelChange arrives between OnLevelComplete and OnLevelInit.
    levels->OnLevelChange().Subscribe(this, &GameManager::OnLevelChange);
    levels->OnProgressChange().Subscribe(this, &GameManager::OnProgressChange);
    levels->OnLevelInit.Subscribe(this, &GameManager::OnLevelInit);
    levels->OnLevelAwake.Subscribe(this, &GameManager::OnLevelAwake);
    levels->OnLevelStart.Subscribe(this, &GameManager::OnLevelStart);
    levels->OnLevelPause.Subscribe(this, &GameManager::OnLevelPause);
    levels->OnLevelResume.Subscribe(this, &GameManager::OnLevelResume);
    levels->OnLevelWin.Subscribe(this, &GameManager::OnLevelWin);
    levels->OnLevelLose.Subscribe(this, &GameManager::OnLevelLose);
    levels->OnLevelComplete.Subscribe(this, &GameManager::OnLevelComplete);
  }
}

void GameManager::OnDisabled() {
  SceneSingleton::OnDisabled();
  InputManager* input = InputManager::Instance();
  // Without a panel each call below would repeat the lookup and then do nothing, so one check
  // skips them all.
  if (input && input->InputPanel()) {
    input->UnsubscribeOnTap(this, &GameManager::OnTap);
    input->UnsubscribeOnInputStart(this, &GameManager::OnInputStart);
    input->UnsubscribeOnInputEnd(this, &GameManager::OnInputEnd);
    input->UnsubscribeOnInputMove(this, &GameManager::OnInputMove);
    input->UnsubscribeOnInputMovePosition(this, &GameManager::OnInputMovePosition);
    input->UnsubscribeOnSwipeLeft(this, &GameManager::OnSwipeLeft);
    input->UnsubscribeOnSwipeRight(this, &GameManager::OnSwipeRight);
    input->UnsubscribeOnSwipeUp(this, &GameManager::OnSwipeUp);
    input->UnsubscribeOnSwipeDown(this, &GameManager::OnSwipeDown);
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->OnLevelChange().Unsubscribe(this, &GameManager::OnLevelChange);
    levels->OnProgressChange().Unsubscribe(this, &GameManager::OnProgressChange);
    levels->OnLevelInit.Unsubscribe(this, &GameManager::OnLevelInit);
    levels->OnLevelAwake.Unsubscribe(this, &GameManager::OnLevelAwake);
    levels->OnLevelStart.Unsubscribe(this, &GameManager::OnLevelStart);
    levels->OnLevelPause.Unsubscribe(this, &GameManager::OnLevelPause);
    levels->OnLevelResume.Unsubscribe(this, &GameManager::OnLevelResume);
    levels->OnLevelWin.Unsubscribe(this, &GameManager::OnLevelWin);
    levels->OnLevelLose.Unsubscribe(this, &GameManager::OnLevelLose);
    levels->OnLevelComplete.Unsubscribe(this, &GameManager::OnLevelComplete);
  }
}

}  // namespace Hypercasual::Examples
