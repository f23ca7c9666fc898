/*
 * Passes physics steps and the log's trigger crossings to a subclass only while inGame holds. A
 * win or a loss clears it through LevelEnd, and nothing here sets it again.
 */
#include "battle/level_obstacle_behaviour.h"

#include "core/level_manager.h"

void LevelObstacleBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    // Without a level manager at this moment nothing is subscribed, and LevelEnd has to be called
    // directly.
    subscriptions_ = {manager->OnLevelWin.Connect(this, &LevelObstacleBehaviour::LevelEnd),
                      manager->OnLevelLose.Connect(this, &LevelObstacleBehaviour::LevelEnd)};
  }
}

void LevelObstacleBehaviour::OnDisabled() { subscriptions_.Clear(); }

void LevelObstacleBehaviour::OnPhysicsStep() {
  if (inGame) StepMotion();
}

// After the level's end the obstacle stays where it is.
void LevelObstacleBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (inGame && other.CompareTag(logTag)) OnLogEntered(other);
}

void LevelObstacleBehaviour::OnTriggerExited(platform::SceneObject& other) {
  if (inGame && other.CompareTag(logTag)) OnLogExited(other);
}

void LevelObstacleBehaviour::LevelEnd() {
  inGame = false;
  StopMotion();
}
