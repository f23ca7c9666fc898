#include "battle/spike_behaviour.h"

#include "core/level_manager.h"
#include "platform/time.h"
#include "platform/tween/tweens.h"

void SpikeBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "spike", spike);
  platform::VisitField(visitor, "waitTime", waitTime);
  platform::VisitField(visitor, "speed", speed);
}

void SpikeBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelWin.Connect(this, &SpikeBehaviour::LevelEnd),
                      manager->OnLevelLose.Connect(this, &SpikeBehaviour::LevelEnd)};
  }
}

void SpikeBehaviour::OnDisabled() { subscriptions_.Clear(); }

void SpikeBehaviour::OnFirstFrame() {
  pauseLeft_ = -1;
  nextPause_ = 0;
  moving_ = false;
}

void SpikeBehaviour::OnPhysicsStep() {
  if (!inGame) return;
  // The pause counts from the end of the move (or from its interruption by the log).
  if (moving_) {
    if (tweener.IsActive()) return;
    moving_ = false;
  }
  if (pauseLeft_ < 0) {
    if (!canMoveTopDown) return;
    pauseLeft_ = nextPause_;
  }
  pauseLeft_ -= platform::Time::DeltaTime();
  if (pauseLeft_ > TIMER_SLACK) return;
  pauseLeft_ = -1;
  // The log may have come over the spikes during the pause: the sink stands,
  // and a whole pause starts again once the log has gone.
  if (!canMoveTopDown) return;
  if (spike) {
    tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), currNeedY, speed).SetUpdateInPhysicsSteps());
    moving_ = true;
  }
  currNeedY = curDirTopDown ? topY : downY;
  curDirTopDown = !curDirTopDown;
  nextPause_ = waitTime;
}

// After the level's end the spikes stay where they are.
void SpikeBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canMoveTopDown = false;
  curDirTopDown = true;
  currNeedY = downY;
  if (spike) tweener.Start(platform::Tweens::MoveY(spike->GetTransform(), downY, speed).SetUpdateInPhysicsSteps());
}

void SpikeBehaviour::OnTriggerExited(platform::SceneObject& other) {
  if (!inGame || !other.CompareTag(logTag)) return;
  canMoveTopDown = true;
  currNeedY = topY;
}

void SpikeBehaviour::LevelEnd() {
  inGame = false;
  tweener.Kill();
}
