/*
 * Connects one set of virtual handlers to the input and level managers while the component is
 * enabled. All the connections share one subscription list, so disabling drops them together.
 * Either manager may be absent, and the other's events are still connected.
 */
#include "core/examples/game_manager.h"

#include "core/input_manager.h"
#include "core/level_manager.h"

namespace Hypercasual::Examples {

void GameManager::OnEnabled() {
  // This override replaces the base version, so the singleton's own enabling step runs only
  // through this call.
  SceneSingleton::OnEnabled();
  if (InputManager* input = InputManager::Instance()) {
    // A pointer to a virtual member dispatches at call time, so a derived game's override is
    // reached without connecting it again. The same holds for every handler below.
    subscriptions_.Add(input->ConnectOnTap(this, &GameManager::OnTap));
    subscriptions_.Add(input->ConnectOnInputStart(this, &GameManager::OnInputStart));
    subscriptions_.Add(input->ConnectOnInputEnd(this, &GameManager::OnInputEnd));
    subscriptions_.Add(input->ConnectOnInputMove(this, &GameManager::OnInputMove));
    subscriptions_.Add(input->ConnectOnInputMovePosition(this, &GameManager::OnInputMovePosition));
    subscriptions_.Add(input->ConnectOnSwipeLeft(this, &GameManager::OnSwipeLeft));
    subscriptions_.Add(input->ConnectOnSwipeRight(this, &GameManager::OnSwipeRight));
    subscriptions_.Add(input->ConnectOnSwipeUp(this, &GameManager::OnSwipeUp));
    subscriptions_.Add(input->ConnectOnSwipeDown(this, &GameManager::OnSwipeDown));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    subscriptions_.Add(levels->OnLevelChange().Connect(this, &GameManager::OnLevelChange));
    subscriptions_.Add(levels->OnProgressChange().Connect(this, &GameManager::OnProgressChange));
    subscriptions_.Add(levels->OnLevelInit.Connect(this, &GameManager::OnLevelInit));
    subscriptions_.Add(levels->OnLevelAwake.Connect(this, &GameManager::OnLevelAwake));
    subscriptions_.Add(levels->OnLevelStart.Connect(this, &GameManager::OnLevelStart));
    subscriptions_.Add(levels->OnLevelPause.Connect(this, &GameManager::OnLevelPause));
    subscriptions_.Add(levels->OnLevelResume.Connect(this, &GameManager::OnLevelResume));
    subscriptions_.Add(levels->OnLevelWin.Connect(this, &GameManager::OnLevelWin));
    subscriptions_.Add(levels->OnLevelLose.Connect(this, &GameManager::OnLevelLose));
    subscriptions_.Add(levels->OnLevelComplete.Connect(this, &GameManager::OnLevelComplete));
  }
}

void GameManager::OnDisabled() {
  SceneSingleton::OnDisabled();
  // Clearing here keeps events from reaching a disabled manager and stops a later OnEnabled from
  // doubling the connections.
  subscriptions_.Clear();
}

}  // namespace Hypercasual::Examples
